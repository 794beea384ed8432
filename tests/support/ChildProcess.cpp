/*
 * Starts a program with posix_spawnp, giving it a filtered copy of this process's environment and
 * two output files, and collects its status with waitpid. The constructor does the whole start;
 * Wait blocks, reaps the child and keeps the result for later calls, and the destructor kills a
 * child still running and reaps it through the same Wait. Output goes to files rather than pipes,
 * so a child that writes a lot cannot stall on an unread pipe.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestFiles.h"

extern char** environ;

namespace {
// Left out of the inherited environment: a display, the game's own switches, and whatever extraEnv sets
// (the first of two equal names would win, so an inherited one would hide the test's).
bool LeftOut(const std::string& v, const std::vector<std::string>& extraEnv) {
    for (const char* prefix : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "NUBRA_"})
        if (v.rfind(prefix, 0) == 0) return true;
    for (const std::string& e : extraEnv) {
        size_t eq = e.find('=');
        // The comparison includes the '=': an extraEnv entry "HOME=/x" drops an inherited
        // "HOME=/root" but keeps "HOMEPAGE=1".
        if (eq != std::string::npos && v.compare(0, eq + 1, e, 0, eq + 1) == 0) return true;
    }
    return v.rfind("SDL_AUDIODRIVER=", 0) == 0;
}
}  // namespace

std::string ChildProcess::NubraExe() {
#ifdef NUBRA_EXE
    return NUBRA_EXE;
#else
    return "";
#endif
}

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::string& outFile,
                           const std::string& errFile, const std::vector<std::string>& extraEnv,
                           const std::string& program)
    : out_(outFile), err_(errFile) {
    std::vector<std::string> argvS{program};
    argvS.insert(argvS.end(), args.begin(), args.end());
    // These pointers lead into argvS, so it must not grow or go away before the spawn; the same
    // holds for envp and envS below.
    std::vector<char*> argv;
    for (auto& a : argvS) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envS;
    for (char** e = environ; *e; ++e)
        if (!LeftOut(*e, extraEnv)) envS.push_back(*e);
    envS.push_back("SDL_AUDIODRIVER=dummy");
    envS.insert(envS.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : envS) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A bare name ("openssl") is looked up on PATH; a path is used as it stands.
    if (posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
}

ChildProcess::~ChildProcess() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        Wait();
    }
}

int ChildProcess::Wait() {
    // Also keeps waitpid from being called with -1, which would wait for any child of this
    // process.
    if (pid <= 0) return status_;
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    // The sign tells the two endings apart: exit(3) gives 3, death by SIGKILL gives -9.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return status_;
}

std::string ChildProcess::Stdout() const { return ReadAll(out_); }
std::string ChildProcess::Stderr() const { return ReadAll(err_); }

int RunNubra(const std::vector<std::string>& args, const std::string& errFile,
             const std::vector<std::string>& extraEnv, const std::string& outFile) {
    ChildProcess child(args, outFile, errFile, extraEnv);
    return child.Wait();
}
