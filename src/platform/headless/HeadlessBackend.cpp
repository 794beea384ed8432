/*
 * Plays queued input and application events in place of a real device. The methods at the end
 * append events, and BeginFrame takes at most one per call, so a press and its release land in
 * separate frames. The pointer position and held state last between frames, while the rest of the
 * input starts afresh.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/Application.h"

HeadlessBackend::HeadlessBackend(int w, int h) : w_(w), h_(h) { Screen::Set(w, h); }

void HeadlessBackend::Resize(int w, int h) {
    w_ = w;
    h_ = h;
    Screen::Set(w, h);
}

double HeadlessBackend::BeginFrame(FrameInput& input, BackendEvents& events) {
    // Clearing the input makes pointerDown, pointerUp and the other one-frame signals last exactly
    // one frame.
    input = FrameInput{};
    if (!queue_.empty()) {
        Ev e = queue_.front();
        queue_.pop_front();
        switch (e.k) {
            case Ev::Press: pointer_ = e.p; held_ = true; input.pointerDown = true; break;
            case Ev::Move: pointer_ = e.p; break;
            case Ev::Release:
                // A release without a position happens wherever the pointer was last.
                if (e.hasPos) pointer_ = e.p;
                held_ = false;
                input.pointerUp = true;
                break;
            case Ev::Back: input.back = true; break;
            case Ev::Bg: events.background = true; break;
            case Ev::Fg: events.foreground = true; break;
            case Ev::Quit: events.quit = true; break;
            // The key code travels in the x coordinate of the event's point, as PressKey stored
            // it.
            case Ev::KeyDown: input.PressKey((Key)e.p.x); break;
            case Ev::Wheel: input.wheel = e.p.x; break;
        }
    }
    input.pointer = pointer_;
    input.pointerHeld = held_;
    input.mouse = mouse;
    // The frame length comes from frameTime rather than a clock, so runs can be repeated exactly.
    return frameTime;
}

void HeadlessBackend::Press(Vector2 p) { queue_.push_back({Ev::Press, p, true}); }
void HeadlessBackend::MoveTo(Vector2 p) { queue_.push_back({Ev::Move, p, true}); }
void HeadlessBackend::Release() { queue_.push_back({Ev::Release, {}, false}); }
void HeadlessBackend::Release(Vector2 p) { queue_.push_back({Ev::Release, p, true}); }
void HeadlessBackend::Back() { queue_.push_back({Ev::Back, {}, false}); }
void HeadlessBackend::PressKey(Key k) { queue_.push_back({Ev::KeyDown, {(float)k, 0}, false}); }
void HeadlessBackend::Wheel(float steps) { queue_.push_back({Ev::Wheel, {steps, 0}, false}); }
void HeadlessBackend::GoBackground() { queue_.push_back({Ev::Bg, {}, false}); }
void HeadlessBackend::GoForeground() { queue_.push_back({Ev::Fg, {}, false}); }
void HeadlessBackend::Quit() { queue_.push_back({Ev::Quit, {}, false}); }
