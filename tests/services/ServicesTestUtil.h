#pragma once
// Helpers of the service tests: remote-configuration documents, frames stepped against real time (a
// loopback transfer needs a little of it); FreshDir, ReadAll and ChildProcess from tests/support/.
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
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace ServicesTest {
using ::FreshDir;
using ::ReadAll;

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

}  // namespace ServicesTest
