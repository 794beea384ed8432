#pragma once
// Small helpers for engine tests: a fresh scene with reset clocks, stepped at 1/60 s.
#include <filesystem>
#include <string>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"

struct EngineScene {
    Scene scene;
    EngineScene() {
        Time::Reset();
        Time::SetRealClock(nullptr);
        Screen::Set(1080, 1920);
        Log::SetEcho(false);
    }
    void Step(int frames = 1, FrameInput in = {}) {
        for (int i = 0; i < frames; ++i) scene.Step(1.0 / 60.0, in);
    }
};

inline std::string FreshDir(const std::string& tag) {
    auto d = std::filesystem::temp_directory_path() /
             ("nubra-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}
