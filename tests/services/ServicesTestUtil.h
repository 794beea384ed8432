#pragma once
// Helpers of the service tests: remote-configuration documents, frames stepped against real time (a
// loopback transfer needs a little of it), and the built executable as a child process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestGame.h"
#include "platform/Application.h"
#include "platform/Http.h"
#include "platform/Analytics.h"
#include "platform/RemoteConfig.h"
#include "platform/Services.h"
#include "platform/Social.h"

extern char** environ;

namespace ServicesTest {

// {"parameters": {key: {"defaultValue": {"value": text}}}}
inline std::string Doc(const std::map<std::string, std::string>& values) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [k, v] : values) params[k] = {{"defaultValue", {{"value", v}}}};
    return nlohmann::json{{"parameters", params}}.dump();
}

// Steps frames (a millisecond of real time between them) until pred holds or seconds of real time pass.
template <class Pred> bool StepUntilReal(TestGame& game, Pred pred, double seconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        game.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Without a scene: moves transfers on and runs their completions until pred holds.
template <class Pred> bool PumpUntil(Pred pred, double seconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Services::BeginFrame();
        MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline std::string FreshDir(const std::string& tag) {
    static int n = 0;
    auto d = std::filesystem::temp_directory_path() /
             ("nubra-svc-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The built game as a child: no display, stdout and stderr into files.
struct Child {
    pid_t pid = -1;
    Child(const std::vector<std::string>& args, const std::string& outFile, const std::string& errFile,
          const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> argvS{NUBRA_EXE};
        argvS.insert(argvS.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argvS) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envS;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("NUBRA_", 0) == 0) continue;
            envS.push_back(v);
        }
        envS.push_back("SDL_AUDIODRIVER=dummy");
        envS.insert(envS.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp;
        for (auto& e : envS) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, NUBRA_EXE, &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    int Wait() {
        if (pid < 0) return -1000;
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Wait();
        }
    }
};

}  // namespace ServicesTest
