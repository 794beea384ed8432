#pragma once
// What a backend does for the engine, and the one frame every host runs.
//   Duties of a backend · Binding a backend's services · The frame step · Drivers
// Only main.cpp and tests pick a backend; the web host calls RunFrame from its animation-frame callback.
#include <functional>
#include <string>

#include "platform/DrawList.h"
#include "platform/ImageDecoder.h"
#include "platform/Input.h"

class AudioDevice;
class Scene;

struct BackendEvents {
    bool quit = false;        // window closed / process asked to end
    bool background = false;  // went to the background this frame (minimised)
    bool foreground = false;  // came back this frame
    bool redraw = false;      // the shown picture was lost or resized (expose, resize, return): show it again
    double slept = 0;         // seconds slept in WaitForChange before this frame (not part of its step)
};

// ---- Duties of a backend
// Every duty is a member here; making a backend installs nothing. BindBackend hands the services
// (clock, audio device, image decoder, address opener) to the engine, RunFrame drives the rest.
class Backend {
public:
    using RealClock = double (*)();  // seconds on a monotonic clock
    virtual ~Backend();

    // Frame input: the frame's pointer, back key and events; returns the unscaled duration of the last
    // frame (a deterministic backend returns a fixed step). May wait for the frame's slot.
    virtual double BeginFrame(FrameInput& input, BackendEvents& events) = 0;
    // Drawable size in pixels, read after BeginFrame (a window may have been resized).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Screen density in dots per inch of the drawable (a phone's ~400, a desktop's ~96-160); RunFrame hands
    // it to Screen with the size every frame, so nothing else needs to write it.
    virtual float density() const { return 160; }

    // Clocks: the real clock behind Time::realtimeSinceStartup; null keeps it deterministic (the sum of
    // unscaled frame times).
    virtual RealClock realClock() const { return nullptr; }

    // Presenting: draws the draw list (quads, then text runs with the backend's own fonts, in list
    // order) and shows it. A backend that shows nothing says so, and the scene then builds no draw list.
    virtual bool wantsDrawList() const { return true; }
    virtual void Present(const DrawList& list) = 0;
    // Sleeping between changes: called when nothing on the picture moves, waits until input or a window
    // event comes or seconds (infinity: no deadline) have passed; the next BeginFrame reports the time
    // slept in its events and a step of one frame. A backend whose frames run back to back (headless,
    // offscreen) returns at once.
    virtual void WaitForChange(double seconds) {}
    // The last presented picture as a PNG; false where nothing is kept.
    virtual bool SaveScreenshot(const std::string& pngPath) { return false; }

    // Audio device: plays the clips of AudioSource; null = the engine's recording device.
    virtual AudioDevice* audioDevice() { return nullptr; }

    // Image decoding: the decoder of downloaded pictures; null = none in this build (Decode says so).
    virtual ImageDecoder::Fn imageDecoder() const { return nullptr; }
    // A decoder that answers later (the browser's), used when imageDecoder() gives none.
    virtual ImageDecoder::AsyncFn imageDecoderAsync() const { return nullptr; }

    // Storage sync: called after a frame or a pause that wrote the preferences (a browser copies its
    // in-memory files to lasting storage here; on a real file system the write is already durable).
    virtual void SyncStorage() {}

    // Opening addresses: shows an address that Application::OpenURL has already checked. Without a
    // system to hand it to (headless, offscreen), the address is only recorded and counts as opened.
    virtual bool OpenUrl(const std::string& url) { return true; }

    // Sharing a short text: the desktop puts it on the clipboard, the browser offers its share sheet (or
    // the clipboard where it has none). Without a system to hand it to, the text is only recorded and
    // counts as shared.
    virtual bool ShareText(const std::string& text) { return true; }
};

// ---- Binding a backend's services
// Hands the backend's clock, audio device, image decoder and address opener to the engine; null takes
// them back (the deterministic clock, the recording device, no decoder, no opener). A backend that is destroyed while bound
// unbinds itself.
void BindBackend(Backend* backend);
Backend* BoundBackend();

// ---- The frame step
struct FrameResult {
    bool quit = false;        // the backend or Application::Quit() asked to end: the host stops calling
    bool stepped = false;     // Scene::Step ran (false in the background and on quit)
    int steps = 0;            // how many times it ran
    bool presented = false;   // the draw list went to the backend
    bool background = false;  // the application is in the background after this frame
    // Real seconds until the next frame is due: 0 while something moves (the next paced frame), the
    // time to the next timer, routine or tween otherwise, infinity when nothing is due.
    double wakeIn = 0;
};

// Runs exactly one frame: the backend's frame input, Screen size, background / foreground (the scene
// paused and resumed: Scene::paused() is the host's background state), then Scene::Step, the draw list
// presented when the picture changed (or the backend lost it), and the storage synced after a write. No
// frame runs in the background or on quit.
// With steps > 1 the scene is stepped that many times, each over the backend's frame time, before the
// one picture is presented: a run sped up this way plays exactly as at normal speed, only more of it
// per picture (a longer frame time instead would change what the game's timers see). The frame's
// presses and releases go to the first step; the later ones see the pointer held where it was.
// enough, when given, is asked after each step: true presents the frame as it stands (a host whose
// goal was reached mid-frame shows that moment, not the steps after it).
FrameResult RunFrame(Backend& backend, Scene& scene, int steps = 1, const std::function<bool()>& enough = nullptr);
// Ends a run: reported as going to the background first (unless already there), so what a pause saves
// is kept.
void EndRun(Backend& backend, Scene& scene);

// ---- Drivers
// Runs frames until quit, a frame limit (maxFrames > 0, background frames included, so a limited run
// always ends) or Application::Quit(); a scene paused by an earlier run comes back to the foreground
// first. Between changes it sleeps in WaitForChange until the next deadline. Ends with EndRun. Returns
// the number of frames stepped.
long RunFrames(Backend& backend, Scene& scene, long maxFrames);
