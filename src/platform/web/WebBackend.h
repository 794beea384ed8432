#pragma once
// The browser backend (WebAssembly build): WebGL drawing, canvas-2D text, Web Audio, touch and mouse as
// the one pointer, the page's visibility as background and return, preferences mirrored into the
// browser's storage. The page-side half is nubra_web.js; this side knows the draw list, never the game.
//   Frames: one per requestAnimationFrame while the picture changes (RunAnimationFrames); while it is
//   still none at all, until input, a due timer, the page's return or a resize wakes the loop. A hidden
//   page runs no frames.
//   Drawing: quads batched by texture and grey factor; textures uploaded when first drawn or changed,
//   all of them again after a lost WebGL context comes back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"

struct Texture;
class WebAudioDevice;

class WebBackend : public Backend {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    bool ok() const { return glOk_; }  // false: no WebGL (the page says so)

    double BeginFrame(FrameInput& input, BackendEvents& events) override;
    void Present(const DrawList& list) override;
    int width() const override { return drawW_; }
    int height() const override { return drawH_; }
    float density() const override { return density_; }
    RealClock realClock() const override;
    AudioDevice* audioDevice() override;
    void SyncStorage() override;  // the data folder into the browser's storage (WebStorage)
    bool OpenUrl(const std::string& url) override;  // window.open; the game's own files next to the page
    bool ShareText(const std::string& text) override;  // the share sheet, else the clipboard
    ImageDecoder::AsyncFn imageDecoderAsync() const override;  // the browser's decoders (WebImageDecoder.cpp)

    // Calls frame (the host's RunFrame) on animation frames; frame returns the real seconds until the next
    // one is due (0: the next animation frame, infinity: nothing is due). Also calls it at once when the
    // page is hidden (its BeginFrame then reports the background), since a hidden page gets no frames and
    // may be closed without another word.
    void RunAnimationFrames(std::function<double()> frame);
    // Something from outside (input, the page's return, a resize, an answer from the browser) may change
    // the picture: the next animation frame runs.
    void Wake();
    // The animation frame and the wake timer asked for by the loop (page callbacks).
    void AnimationFrame();
    void WakeTimer();

    // Another tab of the game takes over: with save, the game is put to the background (which saves it)
    // and stored once more; without, the other tab has taken the storage already and nothing more is
    // written. Either way no frame runs again in this page.
    void HandOver(bool save);
    bool running() const { return running_; }

    // Holds a screen wake lock while on (asked again when the page comes back).
    void KeepAwake(bool on);
    // Goes back from the page in the browser's history (the game asked to quit); stays when there is
    // nothing to go back to.
    void LeavePage();

    // The pointer as the page reports it (CSS pixels of the canvas, origin top-left).
    void PointerPress(double x, double y, bool mouse);
    void PointerMove(double x, double y);
    void PointerRelease(double x, double y);
    void PointerCancel();
    void BackPressed() {
        input_.back = true;
        Wake();
    }
    void KeyPressed(Key k) {
        input_.PressKey(k);
        Wake();
    }
    void VisibilityChanged(bool hidden);

private:
    struct GpuTexture {
        int id = 0;
        uint32_t version = 0;
        const void* data = nullptr;  // pixel storage the upload came from (guards against reused addresses)
        int w = 0, h = 0;
        bool smooth = true;
        long lastUsed = 0;
    };
    struct TextLine {
        int id = 0;  // 0 for an empty line
        int w = 0, h = 0;
        long lastUsed = 0;
    };
    struct Batch {  // read by the page side as four 32-bit words
        int32_t texture;
        float grey;
        int32_t firstQuad;
        int32_t quads;
    };
    struct Vertex {  // 20 bytes: position in pixels, texture coordinates, colour bytes
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    void RefreshSize();
    void Schedule(double wakeIn);
    void RequestFrame();
    int TextureId(const Texture* t);
    const TextLine* Line(const std::string& text, int size, bool bold);
    void AddQuad(int texture, float grey, const Vector2 corner[4], const Vector2 uv[4], const Color color[4]);
    void AddText(const DrawText& t, float grey);
    void DropGpuState();
    void Evict();

    bool glOk_ = false;
    int glGeneration_ = 0;
    int drawW_ = 1, drawH_ = 1;
    float density_ = 160;
    double cssW_ = 1, cssH_ = 1;
    double lastNow_ = 0;
    long frame_ = 0;
    bool hidden_ = false;
    bool reportBackground_ = false, reportForeground_ = false;

    FrameInput input_;
    bool held_ = false;

    std::unique_ptr<WebAudioDevice> audio_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::unordered_map<std::string, TextLine> lines_;
    int nextId_ = 1;
    std::vector<Vertex> verts_;
    std::vector<Batch> batches_;
    std::function<double()> frame_fn_;
    bool running_ = false;
    bool framePending_ = false;  // an animation frame is asked for
    long wakeTimer_ = 0;         // a page timer for the next due frame while still (0: none)
    bool slept_ = false;         // the loop was still before this frame
    bool keepAwake_ = false;
};
