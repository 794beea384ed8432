#include "platform/Backend.h"

#include "platform/Application.h"
#include "platform/Scene.h"

long RunFrames(Backend& backend, Scene& scene, long maxFrames) {
    long n = 0, iterations = 0;
    bool background = false;
    // A run that continues after an earlier one ended is a return to the foreground.
    if (scene.paused()) scene.ApplicationPause(false);
    // Background iterations count toward the limit too, so a limited run always ends.
    while (maxFrames <= 0 || iterations++ < maxFrames) {
        FrameInput in;
        BackendEvents ev;
        double dt = backend.BeginFrame(in, ev);
        Screen::Set(backend.width(), backend.height());
        if (ev.background && !background) {
            background = true;
            scene.ApplicationPause(true);
        }
        if (ev.foreground && background) {
            background = false;
            scene.ApplicationPause(false);
        }
        if (ev.quit || Application::quitRequested()) break;
        if (background) continue;  // a phone does not run frames in the background
        scene.Step(dt, in);
        backend.Present(scene.drawList());
        ++n;
    }
    // Ending is reported as going to the background first, so what a pause saves is kept.
    if (!background) scene.ApplicationPause(true);
    return n;
}
