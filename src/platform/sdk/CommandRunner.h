#pragma once
// Programs run without a shell: argv[0] is the program's absolute path and every other element reaches
// it as one argument, exactly as given; nothing in them is ever read as shell syntax.
//   One command at a time: Start, then Poll once per frame (or Wait) until it reports the end.
#include <string>
#include <vector>

class CommandRunner {
public:
    struct Result {
        int status = -1;  // exit status; -1 when it could not start, was ended or died of a signal
        std::string out;  // what it wrote to its standard output (the first 64 KiB)
    };
    virtual ~CommandRunner() = default;
    // Starts argv; false when it could not be started (nothing is running then).
    virtual bool Start(const std::vector<std::string>& argv) = 0;
    // True once the started command has ended, with its result; false while it runs or when none was started.
    virtual bool Poll(Result& result) = 0;
    // Waits for the started command, at most `seconds`, then ends it.
    virtual Result Wait(double seconds) = 0;
    virtual bool Running() const = 0;
};

// The real one: posix_spawn with standard input from /dev/null, standard output into a pipe, standard
// error to /dev/null, the environment of the game.
class ProcessRunner : public CommandRunner {
public:
    ~ProcessRunner() override;
    bool Start(const std::vector<std::string>& argv) override;
    bool Poll(Result& result) override;
    Result Wait(double seconds) override;
    bool Running() const override { return pid_ > 0; }

private:
    void Drain();
    bool Reap(bool block, Result& result);
    int pid_ = -1;
    int outFd_ = -1;
    std::string out_;
};

// The program's absolute path: name itself when it holds a '/', else the first executable regular file
// of that name in the folders of PATH (absolute folders only); "" when there is none.
std::string FindProgram(const std::string& name, const char* path);
