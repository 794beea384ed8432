#pragma once
// Pictures of a test game for looking at, through the offscreen SDL backend. Rendering is slow, so the
// tests that take them run only when NUBRA_SHOTS names an output folder:
//   if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
// Header only: the support library builds without SDL, these need it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestGame.h"
#include "platform/sdl/SdlBackend.h"

// The output folder, or null when pictures are not wanted.
inline const char* ShotsDir() { return std::getenv("NUBRA_SHOTS"); }

// Writes what the game shows now, at its screen's size, to ShotsDir()/name.png.
inline void Shot(TestGame& game, const std::string& name) {
    game.scene().BuildDrawList();
    SdlBackend::Config cfg;
    cfg.width = game.backend().width();
    cfg.height = game.backend().height();
    cfg.offscreen = true;
    cfg.audio = false;
    SdlBackend sdl(cfg);
    ASSERT_TRUE(sdl.ok());
    FrameInput in;
    BackendEvents ev;
    sdl.BeginFrame(in, ev);
    sdl.Present(game.scene().drawList());
    EXPECT_TRUE(sdl.SaveScreenshot(std::string(ShotsDir()) + "/" + name + ".png"));
}
