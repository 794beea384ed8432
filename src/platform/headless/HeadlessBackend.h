#pragma once
// Deterministic backend: fixed 1/60 s frames, scripted input, no display. The draw list is built and
// kept only when asked for (keepDrawList: tests that inspect it, screenshots); otherwise the scene builds
// none, which is most of a headless frame's cost.
#include <deque>
#include <functional>
#include <vector>

#include "platform/Backend.h"

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int w = 1080, int h = 1920);
    double BeginFrame(FrameInput& input, BackendEvents& events) override;
    bool wantsDrawList() const override { return keepDrawList; }
    void Present(const DrawList& list) override { last = list; ++presented; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    void Resize(int w, int h);

    // Scripted input, consumed one event per frame in order. Screen pixels, origin bottom-left.
    void Press(Vector2 screen);
    void MoveTo(Vector2 screen);
    void Release();
    void Release(Vector2 screen);
    void Back();
    void PressKey(Key k);
    void Wheel(float steps);
    void GoBackground();
    void GoForeground();
    void Quit();
    bool pendingInput() const { return !queue_.empty(); }

    double frameTime = 1.0 / 60.0;
    bool mouse = false;  // the scripted pointer is a mouse; by default a finger
    bool keepDrawList = false;
    DrawList last;  // the last presented draw list (with keepDrawList)
    long presented = 0;

private:
    struct Ev { enum K { Press, Move, Release, Back, Bg, Fg, Quit, KeyDown, Wheel } k; Vector2 p; bool hasPos; };
    std::deque<Ev> queue_;
    Vector2 pointer_;
    bool held_ = false;
    int w_, h_;
};
