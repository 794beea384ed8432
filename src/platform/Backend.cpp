#include "platform/Backend.h"

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/QuitSignals.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
Backend* s_bound = nullptr;
}

Backend::~Backend() {
    if (s_bound == this) BindBackend(nullptr);
}

// ---- Binding a backend's services
void BindBackend(Backend* backend) {
    s_bound = backend;
    Time::SetRealClock(backend ? backend->realClock() : nullptr);
    AudioDevice* device = backend ? backend->audioDevice() : nullptr;
    Audio::SetDevice(device);
    if (device) device->SetMasterVolume(AudioListener::volume());
    ImageDecoder::Set(backend ? backend->imageDecoder() : nullptr);
    ImageDecoder::SetAsync(backend ? backend->imageDecoderAsync() : nullptr);
    if (backend) Application::SetUrlOpener([backend](const std::string& url) { return backend->OpenUrl(url); });
    else Application::SetUrlOpener(nullptr);
    if (backend) Application::SetSharer([backend](const std::string& text) { return backend->ShareText(text); });
    else Application::SetSharer(nullptr);
}

Backend* BoundBackend() { return s_bound; }

// ---- The frame step
FrameResult RunFrame(Backend& backend, Scene& scene, int steps, const std::function<bool()>& enough) {
    FrameResult r;
    FrameInput in;
    BackendEvents ev;
    double dt = backend.BeginFrame(in, ev);
    Screen::Set(backend.width(), backend.height(), backend.density());
    bool wrote = false;
    if (ev.background && !scene.paused()) {
        scene.ApplicationPause(true);
        wrote = true;
    }
    if (ev.foreground && scene.paused()) {
        scene.ApplicationPause(false);
        wrote = true;
    }
    r.background = scene.paused();
    // A quit signal (SIGTERM, SIGINT, SIGHUP) ends the run here, for every host, as closing the window does.
    if (ev.quit || Application::quitRequested() || QuitSignals::Pending()) {
        r.quit = true;
    } else if (!r.background) {  // a phone does not run frames in the background
        const bool wasDrawing = scene.drawEnabled;
        scene.PassTime(ev.slept);
        FrameInput later = in;
        later.pointerDown = later.pointerUp = later.back = false;
        const int n = steps < 1 ? 1 : steps;
        for (int i = 0; i < n && !Application::quitRequested() && !QuitSignals::Pending(); ++i) {
            scene.drawEnabled = i == n - 1 && backend.wantsDrawList();  // only the picture shown is drawn
            scene.Step(dt, i == 0 ? in : later);
            ++r.steps;
            wrote = wrote || scene.wrotePrefs();
            if (i < n - 1 && enough && enough()) {
                if (backend.wantsDrawList()) scene.BuildDrawList();
                scene.drawEnabled = backend.wantsDrawList();
                break;
            }
        }
        r.stepped = true;
        // The backend keeps showing the last picture: an unchanged one is not drawn again.
        if (scene.drawEnabled && (scene.pictureChanged() || ev.redraw || ev.foreground || !wasDrawing)) {
            backend.Present(scene.drawList());
            r.presented = true;
        }
        r.wakeIn = r.presented ? 0.0 : scene.NextWake();
    }
    if (wrote) backend.SyncStorage();
    return r;
}

void EndRun(Backend& backend, Scene& scene) {
    if (!scene.paused()) scene.ApplicationPause(true);
    backend.SyncStorage();
}

// ---- Drivers
long RunFrames(Backend& backend, Scene& scene, long maxFrames) {
    long n = 0, iterations = 0;
    // A run that continues after an earlier one ended is a return to the foreground.
    if (scene.paused()) scene.ApplicationPause(false);
    while (maxFrames <= 0 || iterations++ < maxFrames) {
        FrameResult r = RunFrame(backend, scene);
        if (r.quit) break;
        n += r.stepped;
        if (r.stepped && r.wakeIn > 0) backend.WaitForChange(r.wakeIn);
    }
    EndRun(backend, scene);
    return n;
}
