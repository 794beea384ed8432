#pragma once
// Helpers of the screen tests: taps on named controls, and the state and panels of the screen root.
#include <gtest/gtest.h>

#include <string>

#include "TestGame.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "state/Quelm_MainState.h"
#include "support/TestFiles.h"

using St = Quelm_MainState::State;

inline St State() { return Quelm_MainState::state; }
inline bool InTutorial() { return Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Tutorial; }

// The screen point at the centre of a UI object.
inline Vector2 CentreOf(GameObject* go) {
    RectTransform* r = go->rect();
    Rect rc = r->rect();
    return r->ScreenMatrix().Apply({rc.x + rc.width / 2, rc.y + rc.height / 2});
}

// Frames after a tap's release until a button's action has run: it runs once the button has grown
// (0.05 s of unscaled time, counted from the release frame).
inline constexpr int kTapActionFrames = 3;

// Presses and releases on the active control of that name, as a finger would, then waits for the
// button's action (five frames in all).
inline void Tap(TestGame& game, const std::string& name) {
    GameObject* go = game.scene().Find(name);
    ASSERT_NE(go, nullptr) << "no active control named " << name;
    Vector2 at = CentreOf(go);
    game.PressAtScreen(at);
    game.ReleaseAtScreen(at);
    game.Step(kTapActionFrames);
}

inline bool Shown(TestGame& game, const std::string& name) { return game.scene().Find(name) != nullptr; }
