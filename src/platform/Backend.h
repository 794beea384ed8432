#pragma once
// What a backend gives the frame loop. Only main.cpp and tests pick one.
#include <string>

#include "platform/DrawList.h"
#include "platform/Input.h"

struct BackendEvents {
    bool quit = false;        // window closed / process asked to end
    bool background = false;  // went to the background this frame (minimised)
    bool foreground = false;  // came back this frame
};

class Backend {
public:
    virtual ~Backend() = default;
    // Collects the frame's input and events; returns the unscaled duration of the last frame.
    virtual double BeginFrame(FrameInput& input, BackendEvents& events) = 0;
    virtual void Present(const DrawList& list) = 0;
    virtual int width() const = 0;   // drawable pixels
    virtual int height() const = 0;
    virtual bool SaveScreenshot(const std::string& pngPath) { return false; }
};

class Scene;
// Runs frames until quit, a frame limit (maxFrames > 0) or Application::Quit(). Pauses the scene when the
// backend goes to the background and resumes it on return; a quit is reported as going to the
// background first, so what a pause saves is kept. Returns the number of frames run.
long RunFrames(Backend& backend, Scene& scene, long maxFrames);
