#pragma once
// Small helpers for engine tests: a fresh scene with reset clocks, stepped at 1/60 s; FreshDir and ReadAll.
#include <filesystem>
#include <string>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "support/TestFiles.h"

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
