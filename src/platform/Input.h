#pragma once
#include <cstdint>

#include "platform/Math.h"

// Keys the game reads besides the back key (one bit each in FrameInput::keysDown). Escape is the back
// key (FrameInput::back); BackTab is Tab with Shift held.
enum class Key : uint8_t { F3, Tab, Up, Down, Left, Right, Enter, Space, Digit1, Digit2, Digit3, BackTab, Count };

// What the backend saw during one frame. Screen coordinates are pixels, origin bottom-left, y up.
struct FrameInput {
    bool pointerDown = false;   // pressed during this frame
    bool pointerUp = false;     // released during this frame
    bool pointerHeld = false;   // held at the end of the frame
    Vector2 pointer;            // last known position
    bool back = false;          // back key (Escape) pressed this frame
    bool mouse = false;         // the pointer is a mouse, not a finger (as far as the backend knows)
    uint32_t keysDown = 0;      // keys pressed during this frame, bit (1 << Key)
    float wheel = 0;            // mouse-wheel steps this frame, up positive
    void PressKey(Key k) { keysDown |= 1u << (unsigned)k; }
    bool KeyDown(Key k) const { return (keysDown >> (unsigned)k) & 1u; }
};

// The game's view of input for the current frame (one pointer: mouse and touch are the same).
class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && s_frame.pointerDown; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && s_frame.pointerUp; }
    static bool GetMouseButton(int button = 0) { return button == 0 && (s_frame.pointerHeld || s_frame.pointerDown); }
    static Vector3 mousePosition() { return {s_frame.pointer.x, s_frame.pointer.y, 0}; }
    static bool GetBackKeyDown() { return s_frame.back; }
    static bool pointerIsMouse() { return s_frame.mouse; }
    static bool GetKeyDown(Key k) { return s_frame.KeyDown(k); }
    static float mouseWheel() { return s_frame.wheel; }
    static const FrameInput& Frame() { return s_frame; }  // this frame's; overwritten by the next
    static void SetFrame(const FrameInput& f) { s_frame = f; }  // engine side, once per frame

private:
    static inline FrameInput s_frame;
};
