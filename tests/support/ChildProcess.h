#pragma once
// ChildProcess: a program (the built game unless told otherwise) started as the player's system would
// start it without a display: DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER and NUBRA_* are left out of the
// environment, SDL_AUDIODRIVER=dummy and then extraEnv are added (extraEnv wins over an inherited value of
// the same name); stdout and stderr go to the files named.
// A child still running when its ChildProcess goes is killed and reaped.
#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& args, const std::string& outFile, const std::string& errFile,
                 const std::vector<std::string>& extraEnv = {}, const std::string& program = NubraExe());
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Exit code, or minus the signal that ended it; -1000 if it never started.
    int Wait();
    std::string Stdout() const;  // what it wrote so far
    std::string Stderr() const;

    // The built game (NUBRA_EXE of the build); "" where the build has none.
    static std::string NubraExe();

    pid_t pid = -1;  // while it runs; -1 if the start failed, and after Wait()

private:
    std::string out_, err_;
    int status_ = -1000;
};

// Runs the built game to its end; returns what Wait() returns.
int RunNubra(const std::vector<std::string>& args, const std::string& errFile,
             const std::vector<std::string>& extraEnv = {}, const std::string& outFile = "/dev/null");
