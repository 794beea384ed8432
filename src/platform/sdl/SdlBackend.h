#pragma once
// The real backend: an SDL2 window and renderer, text through SdlTextRenderer, sound through
// SdlAudioDevice, mouse and touch as the one pointer.
//   Window mode: a resizable, high-DPI aware portrait window; width()/height() are drawable pixels.
//   Offscreen mode: SDL's "offscreen" video driver with the software renderer, no display needed; fixed
//   1/60 s frames without pacing; every presented frame is read back for SaveScreenshot and ReadLastFrame.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/Graphics.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_Vertex;
class SdlTextRenderer;
class SdlAudioDevice;

class SdlBackend : public Backend {
public:
    struct Config {
        int width = 540, height = 960;  // window size in window coordinates
        bool offscreen = false;
        bool audio = true;              // play sound (never in offscreen mode)
        std::string title = "Nubra";
        bool printFirstFrame = false;   // "first frame presented" on stdout once it is
        bool sizeGiven = false;         // the player asked for that size: a window that must shrink says so
    };
    SdlBackend();
    explicit SdlBackend(const Config& config);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when SDL, the window or the renderer could not be made (the reason was logged).
    bool ok() const { return renderer_ != nullptr; }

    double BeginFrame(FrameInput& input, BackendEvents& events) override;
    void Present(const DrawList& list) override;
    int width() const override { return drawW_; }
    int height() const override { return drawH_; }
    float density() const override { return density_; }
    bool SaveScreenshot(const std::string& pngPath) override;
    RealClock realClock() const override;     // the performance counter
    ImageDecoder::Fn imageDecoder() const override;  // PNG through libpng, JPEG through libjpeg-turbo
    AudioDevice* audioDevice() override;      // null when audio is off or the device did not open
    bool OpenUrl(const std::string& url) override;  // xdg-open in window mode; recorded only offscreen
    bool ShareText(const std::string& text) override;  // the clipboard in window mode; recorded only offscreen
    // Sleeps on the event queue until an event comes or seconds have passed (at most half a second);
    // the next frame then starts at once and reports the time slept. Offscreen: returns.
    void WaitForChange(double seconds) override;

    // The last presented frame (row 0 at the top); false before the first frame or when frames are
    // not kept (window mode without KeepFrames).
    bool ReadLastFrame(Texture& out) const;
    void KeepFrames(bool keep) { keepFrames_ = keep; }
    bool offscreen() const { return config_.offscreen; }
    // F11: full screen and back; the layout follows the size the window really has afterwards.
    void ToggleFullscreen();
    bool fullscreen() const;
    // The window's icon (title bar, task switcher); RGBA pixels, row 0 at the top.
    void SetIcon(const Texture& icon);
    // False offscreen and on a video driver without a display: nobody sees the window (nor its icon).
    bool showsWindow() const { return window_ && !noDisplay_; }

private:
    struct CachedTexture {
        SDL_Texture* tex = nullptr;
        SDL_Texture* grey = nullptr;  // made on demand for the grey-out
        uint32_t version = 0;
        uint32_t greyVersion = 0;
        int w = 0, h = 0;
        const void* data = nullptr;   // pixel storage the upload came from (guards against reused addresses)
        bool smooth = true;
        long lastUsed = 0;            // presented frame that last drew it
    };
    bool Init();
    void HandleEvent(const SDL_Event& e, BackendEvents& events);
    void PointerPress(float x, float y);
    void PointerMove(float x, float y);
    void PointerRelease(float x, float y);
    Vector2 WindowToScreen(float wx, float wy) const;
    void RefreshSize();
    void WaitForFrameSlot();
    bool idleWoke_ = false;  // the last wait was WaitForChange: the next frame starts at once
    double slept_ = 0;       // seconds slept in WaitForChange since the last frame began
    SDL_Texture* Upload(const Texture* t, bool grey);
    void FlushQuads(SDL_Texture* tex);
    void DrawItems(const DrawList& list, size_t from, size_t to);
    static bool GradientHalves(const DrawQuad& a, const DrawItem& next, DrawQuad& rect);
    void FillGradient(const DrawQuad& q, float greyTint);
    void DrawFrom(const DrawList& list, size_t first, size_t to);
    void AgeItems(const DrawList& list);
    size_t Bake(const DrawList& list, size_t first);
    static uint32_t TextureVersion(const DrawItem& item);
    bool OffScreen(const DrawItem& item) const;
    bool Opaque(const Texture* t);
    void Evict();  // GPU copies of textures not drawn for a while (freed ones among them)
    size_t FirstVisibleItem(const DrawList& list);  // index of the last item that hides all before it
    void GoBackground(BackendEvents& events);
    void GoForeground(BackendEvents& events);

    Config config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool noDisplay_ = false;
    bool software_ = false;  // SDL's software renderer
    bool videoInit_ = false;
    int drawW_ = 0, drawH_ = 0;  // drawable pixels
    float density_ = 160;        // dots per inch of the display the window is on
    int winW_ = 0, winH_ = 0;    // window coordinates (differ on high-DPI displays)
    bool ownFullscreen_ = false;  // full screen made by moving and sizing the window (no manager)
    struct { int x = 0, y = 0, w = 0, h = 0; } windowed_;  // the window before that

    std::unique_ptr<SdlTextRenderer> text_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::unordered_map<const Texture*, CachedTexture> textures_;
    struct OpacityMemo {
        bool known = false, opaque = false;
        uint32_t version = 0;
        const void* data = nullptr;
        long lastUsed = 0;
    };
    long frame_ = 0;  // frames presented
    std::unordered_map<const Texture*, OpacityMemo> opacity_;
    // The settled leading items drawn once (Bake): bakedItems_ of them, from bakedFirst_ on.
    SDL_Texture* bake_ = nullptr;
    uint32_t bakeFormat_ = 0;
    bool bakeSupported_ = false;
    int bakeW_ = 0, bakeH_ = 0;
    size_t bakedItems_ = 0, bakedFirst_ = 0;
    DrawList last_;                      // the last presented items, to tell which stayed the same
    std::vector<uint32_t> lastVersions_;  // their textures' versions
    std::vector<uint32_t> ages_;          // frames each leading item has stayed the same
    int lastW_ = 0, lastH_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;

    // Frame pacing (performance-counter ticks).
    uint64_t lastFrameStart_ = 0;
    double nextFrame_ = 0;  // scheduled start of the last frame (performance seconds); 0 = no schedule yet
    bool background_ = false;

    // The one pointer: mouse button 1, or the first finger while touch is in use.
    FrameInput input_;
    bool held_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;

    bool keepFrames_ = false;
    bool firstFramePrinted_ = false;
    int frameW_ = 0, frameH_ = 0;
    std::vector<uint8_t> frameRgba_;  // last presented frame, RGBA bytes, row 0 at the top
};
