// SDL2 backend.
//   Start-up and shut-down · Frame pacing and events · The pointer · Drawing · Frames kept for screenshots
#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <thread>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ImageDecoder.h"
#include "platform/sdl/JpegCodec.h"
#include "platform/sdl/PngCodec.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlTextRenderer.h"
#include "platform/sdl/SdlX11.h"
#include "platform/sdl/XdgUrlOpener.h"

namespace {
constexpr double kMaxFrameTime = 0.1;  // a stall must not make the game jump
constexpr double kSpin = 0.0002;        // the end of a frame wait that is spun rather than slept
constexpr double kMaxIdleSleep = 0.5;   // longest sleep between frames while nothing changes
constexpr long kEvictEvery = 600;       // presented frames between sweeps of GPU copies not drawn lately
constexpr long kTextureIdle = 1200;
constexpr uint32_t kSettledFrames = 45;  // frames an item stays the same before it is drawn once for all

double PerformanceSeconds() {
    static const double freq = (double)SDL_GetPerformanceFrequency();
    return (double)SDL_GetPerformanceCounter() / freq;
}

Uint8 ToByte(float v) { return (Uint8)std::lround(std::clamp(v, 0.f, 1.f) * 255.f); }

Color Greyed(Color c, float g) {
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {c.r + (l - c.r) * g, c.g + (l - c.g) * g, c.b + (l - c.b) * g, c.a};
}
}  // namespace

// ---- Start-up and shut-down
SdlBackend::SdlBackend() : SdlBackend(Config{}) {}

SdlBackend::SdlBackend(const Config& config) : config_(config) {
    keepFrames_ = config_.offscreen;
    if (!Init()) Log::Error("SDL backend unavailable; nothing will be shown");
}

bool SdlBackend::Init() {
    if (config_.offscreen) {
        // Overrides SDL_VIDEODRIVER from the environment: offscreen means no display, whatever is set.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // We read touch ourselves; synthesised mouse events would double every tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
        return false;
    }
    videoInit_ = true;
    // A driver without a display has no GPU either: a GL renderer there only loads a software GL stack
    // (slow to start, heavy in memory). Draw in software straight into the window surface.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool noDisplay = config_.offscreen || (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"));
    noDisplay_ = noDisplay;
    if (noDisplay) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int w = std::max(config_.width, 1), h = std::max(config_.height, 1);
    Uint32 flags = config_.offscreen ? 0 : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!config_.offscreen) {
        // A 960-high window does not fit every laptop screen: shrink it to 90 % of the usable area at most,
        // keeping its shape.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 100 && usable.h > 100) {
            double k = std::min({1.0, usable.w * 0.9 / w, usable.h * 0.9 / h});
            if (k < 1) {
                int nw = std::max(1, (int)std::lround(w * k)), nh = std::max(1, (int)std::lround(h * k));
                if (config_.sizeGiven)
                    Log::Warn("--size " + std::to_string(w) + "x" + std::to_string(h) + " does not fit the screen (" +
                              std::to_string(usable.w) + "x" + std::to_string(usable.h) + " usable, 90 % of it at most); the window is " +
                              std::to_string(nw) + "x" + std::to_string(nh));
                w = nw;
                h = nh;
            }
        }
    }
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        Log::Error(std::string("SDL window could not be made: ") + SDL_GetError());
        return false;
    }
    if (!config_.offscreen) SDL_SetWindowMinimumSize(window_, 180, 320);

    if (noDisplay) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) {
            Log::Warn(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer_) {
        Log::Error(std::string("SDL renderer could not be made: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The settled part of a frame is drawn in the window's own pixel format, so copying it back is a
    // plain copy and blending onto it gives what blending onto the window gives.
    bakeSupported_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    bakeFormat_ = noDisplay ? SDL_GetWindowPixelFormat(window_) : (uint32_t)SDL_PIXELFORMAT_ARGB8888;
    if (bakeFormat_ == SDL_PIXELFORMAT_UNKNOWN) bakeFormat_ = SDL_PIXELFORMAT_ARGB8888;
    RefreshSize();

    text_ = std::make_unique<SdlTextRenderer>(renderer_);
    if (config_.audio && !config_.offscreen) {
        // Opens at the first sound; until then (and if it cannot) nothing waits for the sound server.
        audio_ = std::make_unique<SdlAudioDevice>();
    }
    return true;
}

Backend::RealClock SdlBackend::realClock() const { return renderer_ ? &PerformanceSeconds : nullptr; }

ImageDecoder::Fn SdlBackend::imageDecoder() const { return &ImageCodecs::Decode; }

AudioDevice* SdlBackend::audioDevice() { return audio_.get(); }

bool SdlBackend::OpenUrl(const std::string& url) {
    if (config_.offscreen || !window_) return true;  // nobody to show it to: recorded only
    return OpenUrlWithXdgOpen(url);
}

bool SdlBackend::ShareText(const std::string& text) {
    if (config_.offscreen || !window_) return true;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warn(std::string("the text could not be put on the clipboard (") + SDL_GetError() + ")");
        return false;
    }
    return true;
}

SdlBackend::~SdlBackend() {
    if (BoundBackend() == this) BindBackend(nullptr);  // before the device it handed out goes
    audio_.reset();
    text_.reset();
    for (auto& [t, c] : textures_) {
        if (c.tex) SDL_DestroyTexture(c.tex);
        if (c.grey) SDL_DestroyTexture(c.grey);
    }
    textures_.clear();
    if (bake_) SDL_DestroyTexture(bake_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (config_.offscreen) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // the last user frees SDL's own state
}

void SdlBackend::RefreshSize() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &winW_, &winH_);
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &drawW_, &drawH_) != 0) {
        drawW_ = winW_;
        drawH_ = winH_;
    }
    float ddpi = 0;
    density_ = 160;
    if (!config_.offscreen && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        density_ = ddpi;
    // Also at once, for a caller that reads the screen between a resize and the next frame.
    Screen::Set(drawW_, drawH_, density_);
}

void SdlBackend::ToggleFullscreen() {
    if (!window_ || config_.offscreen) return;
    if (ownFullscreen_) {  // back to the place and size the window had
        ownFullscreen_ = false;
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        RefreshSize();
        return;
    }
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full && SdlX11WithoutWindowManager(window_)) {
        // Nobody would resize the window: it covers the screen itself, which without a manager is all
        // that full screen means.
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
            ownFullscreen_ = true;
            RefreshSize();
            return;
        }
    }
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warn(std::string("fullscreen switch failed: ") + SDL_GetError());
    RefreshSize();
}

bool SdlBackend::fullscreen() const {
    return window_ && (ownFullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void SdlBackend::SetIcon(const Texture& icon) {
    if (!window_ || config_.offscreen || icon.width <= 0 || icon.pixels.size() < (size_t)icon.width * icon.height) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(icon.pixels.data()), icon.width, icon.height,
                                                        32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);  // SDL copies the pixels
    SDL_FreeSurface(s);
}

// ---- Frame pacing and events
// Frames follow a schedule of exact 1/rate steps, so over any stretch the rate stays at most the target.
// A frame may start up to a small slack early when vsync is on: the present has then already waited for
// the display, and timer jitter must not add a second wait (or a missed refresh) on a 60 Hz screen.
// The wait is a sleep: the scheduler wakes a thread within a fraction of a millisecond, so only the last
// kSpin of it is spun, for an exact start.
void SdlBackend::WaitForFrameSlot() {
    int fps = Application::targetFrameRate;
    if (fps <= 0 || fps > 60) fps = 60;
    const double target = 1.0 / fps, slack = vsync_ ? 0.002 : 0.0;
    double now = PerformanceSeconds();
    if (nextFrame_ == 0 || now > nextFrame_ + target) {  // this frame's slot has passed
        nextFrame_ = now;  // first frame, or late: a stall is not made up by a burst of quick frames
        return;
    }
    nextFrame_ += target;
    double left = nextFrame_ - slack - now;
    if (left > kSpin) std::this_thread::sleep_for(std::chrono::duration<double>(left - kSpin));
    while (nextFrame_ - slack - PerformanceSeconds() > 0) {
    }
}

void SdlBackend::WaitForChange(double seconds) {
    if (config_.offscreen || !window_) return;  // nobody watches: frames run back to back
    // Quit signals and retries of background work are looked at at least this often.
    double s = std::min(seconds, kMaxIdleSleep);
    int ms = (int)std::ceil(s * 1000);
    double from = PerformanceSeconds();
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
    slept_ += PerformanceSeconds() - from;
    idleWoke_ = true;
}

double SdlBackend::BeginFrame(FrameInput& input, BackendEvents& events) {
    events = {};
    double dt = 1.0 / 60;
    bool afterIdle = idleWoke_;
    idleWoke_ = false;
    if (config_.offscreen) {
        // Nobody watches an offscreen run: no pacing, and fixed frames so a seeded screenshot repeats.
    } else {
        if (background_) SDL_WaitEventTimeout(nullptr, 250);  // nothing to draw: sleep until something happens
        else if (afterIdle) nextFrame_ = PerformanceSeconds();  // the sleep was the wait; the schedule restarts
        else WaitForFrameSlot();
        uint64_t now = SDL_GetPerformanceCounter();
        if (lastFrameStart_) dt = (double)(now - lastFrameStart_) / (double)SDL_GetPerformanceFrequency();
        lastFrameStart_ = now;
        // The sleep is time that passed, not a long frame.
        events.slept = std::min(slept_, dt);
        dt -= events.slept;
        slept_ = 0;
    }
    input_.pointerDown = input_.pointerUp = input_.back = false;
    input_.keysDown = 0;
    input_.wheel = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, events);
    input_.pointerHeld = held_;
    input = input_;
    return std::clamp(dt, 0.0, kMaxFrameTime);
}

void SdlBackend::GoBackground(BackendEvents& events) {
    if (background_) return;
    background_ = true;
    events.background = true;
    // A phone cancels touches when the app leaves; a drag must not stay stuck.
    if (held_) {
        held_ = false;
        fingerDown_ = false;
        input_.pointerUp = true;
    }
}

void SdlBackend::GoForeground(BackendEvents& events) {
    if (!background_) return;
    background_ = false;
    events.foreground = true;
    lastFrameStart_ = SDL_GetPerformanceCounter();  // the time away is not a frame
    nextFrame_ = 0;
}

namespace {
std::optional<Key> GameKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_F3: return Key::F3;
        case SDLK_TAB: return Key::Tab;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_1:
        case SDLK_KP_1: return Key::Digit1;
        case SDLK_2:
        case SDLK_KP_2: return Key::Digit2;
        case SDLK_3:
        case SDLK_KP_3: return Key::Digit3;
        default: return std::nullopt;
    }
}
}  // namespace

void SdlBackend::HandleEvent(const SDL_Event& e, BackendEvents& events) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: events.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: GoBackground(events); break;
        case SDL_APP_DIDENTERFOREGROUND: GoForeground(events); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: GoBackground(events); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:  // a minimised window may come back maximised
                    GoForeground(events);
                    events.redraw = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshSize();
                    events.redraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN: events.redraw = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input_.back = true;
            else if (k == SDLK_F11) ToggleFullscreen();
            else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) ToggleFullscreen();
            else if (k == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT)) input_.PressKey(Key::BackTab);
            else if (auto key = GameKey(k)) input_.PressKey(*key);
            break;
        }
        case SDL_MOUSEWHEEL:
            input_.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -(float)e.wheel.y : (float)e.wheel.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
            input_.mouse = true;
            PointerPress(e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
            PointerRelease(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
            PointerMove(e.motion.x, e.motion.y);
            break;
        // Touch coordinates are fractions of the window; the window maps to the drawable exactly.
        case SDL_FINGERDOWN:
            if (held_ || fingerDown_) break;  // one pointer: a second finger or a held mouse wins nothing
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            input_.mouse = false;
            PointerPress(e.tfinger.x * winW_, e.tfinger.y * winH_);
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_) PointerMove(e.tfinger.x * winW_, e.tfinger.y * winH_);
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
            PointerRelease(e.tfinger.x * winW_, e.tfinger.y * winH_);
            fingerDown_ = false;
            break;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture of the renderer is gone; they upload again from their CPU pixels.
            for (auto& [t, c] : textures_) {
                if (c.tex) SDL_DestroyTexture(c.tex);
                if (c.grey) SDL_DestroyTexture(c.grey);
            }
            textures_.clear();
            if (bake_) SDL_DestroyTexture(bake_);
            bake_ = nullptr;
            bakedItems_ = 0;
            text_ = std::make_unique<SdlTextRenderer>(renderer_);
            break;
        case SDL_RENDER_TARGETS_RESET: bakedItems_ = 0; break;  // the settled picture is lost
        default: break;
    }
}

// ---- The pointer (screen pixels of the drawable, origin bottom-left, y up)
Vector2 SdlBackend::WindowToScreen(float wx, float wy) const {
    float sx = winW_ > 0 ? (float)drawW_ / winW_ : 1.f;
    float sy = winH_ > 0 ? (float)drawH_ / winH_ : 1.f;
    return {wx * sx, drawH_ - wy * sy};
}

void SdlBackend::PointerPress(float x, float y) {
    input_.pointer = WindowToScreen(x, y);
    input_.pointerDown = true;
    held_ = true;
}

void SdlBackend::PointerMove(float x, float y) { input_.pointer = WindowToScreen(x, y); }

void SdlBackend::PointerRelease(float x, float y) {
    input_.pointer = WindowToScreen(x, y);
    if (!held_) return;
    held_ = false;
    input_.pointerUp = true;  // with a press in the same frame both are set
}

// ---- Drawing
SDL_Texture* SdlBackend::Upload(const Texture* t, bool grey) {
    t->EnsurePainted();
    if (t->width <= 0 || t->height <= 0 || t->pixels.size() < (size_t)t->width * t->height) return nullptr;
    CachedTexture& c = textures_[t];
    c.lastUsed = frame_;
    bool fresh = c.tex && c.version == t->version && c.data == t->pixels.data() && c.w == t->width &&
                 c.h == t->height;
    if (!fresh) {
        if (c.tex && (c.w != t->width || c.h != t->height)) {
            SDL_DestroyTexture(c.tex);
            c.tex = nullptr;
            if (c.grey) SDL_DestroyTexture(c.grey);
            c.grey = nullptr;
        }
        if (!c.tex) {
            // RGBA32 names the byte order r, g, b, a in memory, which is how Color32 is laid out.
            c.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
            if (!c.tex) {
                Log::Warn(std::string("texture upload failed (") + t->name + "): " + SDL_GetError());
                textures_.erase(t);
                return nullptr;
            }
            SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
            c.smooth = !t->smooth;  // forces the scale mode below
        }
        SDL_UpdateTexture(c.tex, nullptr, t->pixels.data(), t->width * 4);
        c.version = t->version;
        c.data = t->pixels.data();
        c.w = t->width;
        c.h = t->height;
        c.greyVersion = 0;
    }
    if (c.smooth != t->smooth) {
        c.smooth = t->smooth;
        SDL_SetTextureScaleMode(c.tex, t->smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (c.grey) SDL_SetTextureScaleMode(c.grey, t->smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (!grey) return c.tex;
    if (!c.grey || c.greyVersion != c.version) {
        if (!c.grey) {
            c.grey = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
            if (!c.grey) return c.tex;
            SDL_SetTextureBlendMode(c.grey, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(c.grey, t->smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        std::vector<Color32> px(t->pixels.begin(), t->pixels.begin() + (size_t)t->width * t->height);
        for (auto& p : px) {
            auto l = (uint8_t)std::lround(0.299f * p.r + 0.587f * p.g + 0.114f * p.b);
            p.r = p.g = p.b = l;
        }
        SDL_UpdateTexture(c.grey, nullptr, px.data(), t->width * 4);
        c.greyVersion = c.version;
    }
    return c.grey;
}

// The CPU pixels stay, so a texture drawn again after a long pause is simply uploaded again.
void SdlBackend::Evict() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kTextureIdle) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            if (it->second.grey) SDL_DestroyTexture(it->second.grey);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = opacity_.begin(); it != opacity_.end();)
        it = frame_ - it->second.lastUsed > kTextureIdle ? opacity_.erase(it) : std::next(it);
}

bool SdlBackend::OffScreen(const DrawItem& item) const {
    float x0, y0, x1, y1;
    if (item.kind == DrawItem::Kind::Quad) {
        const DrawQuad& q = item.quad;
        x0 = x1 = q.corner[0].x;
        y0 = y1 = q.corner[0].y;
        for (const Vector2& c : q.corner) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
    } else {
        // Text may be rotated about its box centre and overflow its box: keep a margin of the box's size.
        const Rect& b = item.text.box;
        float m = std::max(b.width, b.height) + item.text.pixelSize;
        x0 = b.x - m, y0 = b.y - m, x1 = b.x + b.width + m, y1 = b.y + b.height + m;
    }
    return x1 < 0 || y1 < 0 || x0 > drawW_ || y0 > drawH_;
}

// True when every texel of t is opaque; worked out once per version of its pixels.
bool SdlBackend::Opaque(const Texture* t) {
    t->EnsurePainted();
    OpacityMemo& m = opacity_[t];
    m.lastUsed = frame_;
    if (m.known && m.version == t->version && m.data == t->pixels.data()) return m.opaque;
    m.known = true;
    m.version = t->version;
    m.data = t->pixels.data();
    m.opaque = !t->pixels.empty() &&
               std::all_of(t->pixels.begin(), t->pixels.end(), [](const Color32& p) { return p.a == 255; });
    return m.opaque;
}

size_t SdlBackend::FirstVisibleItem(const DrawList& list) {
    const float tol = 0.49f;  // pixel centres lie half a pixel in: a quad this close to the edge still covers it
    for (size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& item = list.items[i];
        if (item.kind != DrawItem::Kind::Quad) continue;
        const DrawQuad& q = item.quad;
        // Axis-aligned, corners in draw order, covering the whole drawable.
        bool aligned = q.corner[0].y == q.corner[1].y && q.corner[2].y == q.corner[3].y &&
                       q.corner[0].x == q.corner[3].x && q.corner[1].x == q.corner[2].x;
        if (!aligned) continue;
        float x0 = std::min(q.corner[0].x, q.corner[1].x), x1 = std::max(q.corner[0].x, q.corner[1].x);
        float y0 = std::min(q.corner[0].y, q.corner[3].y), y1 = std::max(q.corner[0].y, q.corner[3].y);
        if (x0 > tol || y0 > tol || x1 < drawW_ - tol || y1 < drawH_ - tol) continue;
        bool opaque = true;
        for (const Color& c : q.color) opaque = opaque && ToByte(c.a) == 255;
        if (opaque && q.texture) {
            for (const Vector2& uv : q.uv) opaque = opaque && uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1;
            opaque = opaque && Opaque(q.texture);
        }
        if (opaque) return i;
    }
    return 0;
}

void SdlBackend::FlushQuads(SDL_Texture* tex) {
    if (verts_.empty()) return;
    SDL_RenderGeometry(renderer_, tex, verts_.data(), (int)verts_.size(), indices_.data(), (int)indices_.size());
    verts_.clear();
    indices_.clear();
}

// The grey-out is done without shaders: a world quad mixes its tint toward grey, and a textured one is
// drawn with a grey copy of its texture laid over the original at the grey-out's strength (the
// original alone at 0, the copy alone at 1).
void SdlBackend::DrawItems(const DrawList& list, size_t from, size_t to) {
    const float grey = std::clamp(list.grayscale, 0.f, 1.f);
    SDL_Texture* batch = nullptr;
    auto addQuad = [&](SDL_Texture* tex, const DrawQuad& q, float greyTint, float alphaScale) {
        if (!verts_.empty() && tex != batch) FlushQuads(batch);
        batch = tex;
        int base = (int)verts_.size();
        for (int i = 0; i < 4; ++i) {
            Color c = greyTint > 0 ? Greyed(q.color[i], greyTint) : q.color[i];
            SDL_Vertex v;
            v.position = {q.corner[i].x, q.corner[i].y};
            v.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alphaScale)};
            v.tex_coord = {q.uv[i].x, q.uv[i].y};
            verts_.push_back(v);
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        for (int i : idx) indices_.push_back(base + i);
    };

    for (size_t i = from; i < to; ++i) {
        const DrawItem& item = list.items[i];
        if (OffScreen(item)) continue;
        bool world = !item.ui;
        float g = world ? grey : 0.f;
        if (item.kind == DrawItem::Kind::Quad) {
            const DrawQuad& q = item.quad;
            if (!q.texture) {
                DrawQuad rect;
                if (software_ && i + 1 < to && list.items[i + 1].ui == item.ui &&
                    GradientHalves(q, list.items[i + 1], rect)) {
                    FlushQuads(batch);
                    FillGradient(rect, g);
                    ++i;  // both halves drawn
                    continue;
                }
                addQuad(nullptr, q, g, 1.f);
                continue;
            }
            if (g < 1.f) {
                SDL_Texture* tex = Upload(q.texture, false);
                if (!tex) continue;
                addQuad(tex, q, g, 1.f);
            }
            if (g > 0.f) {
                SDL_Texture* gt = Upload(q.texture, true);
                if (!gt) continue;
                addQuad(gt, q, g, g < 1.f ? g : 1.f);
            }
        } else {
            FlushQuads(batch);
            if (!text_) continue;
            if (g > 0) {
                DrawText t = item.text;
                t.color = Greyed(t.color, g);
                text_->Draw(t);
            } else {
                text_->Draw(item.text);
            }
        }
    }
    FlushQuads(batch);
}

// Two triangles of a mesh (each a quad whose last corner repeats its third) that make one opaque,
// upright rectangle whose colour changes from its top edge to its bottom edge only: a backdrop. The
// software renderer would work out each of its pixels' colour; it is drawn as bands of rows of one
// colour instead (rect: the rectangle's corners and colours in draw-list order).
bool SdlBackend::GradientHalves(const DrawQuad& a, const DrawItem& next, DrawQuad& rect) {
    if (next.kind != DrawItem::Kind::Quad || next.quad.texture) return false;
    const DrawQuad& b = next.quad;
    if (!(a.corner[2] == a.corner[3]) || !(b.corner[2] == b.corner[3])) return false;
    float x0 = a.corner[0].x, x1 = x0, y0 = a.corner[0].y, y1 = y0;
    for (const DrawQuad* t : {&a, &b})
        for (int k = 0; k < 3; ++k) {
            x0 = std::min(x0, t->corner[k].x), x1 = std::max(x1, t->corner[k].x);
            y0 = std::min(y0, t->corner[k].y), y1 = std::max(y1, t->corner[k].y);
        }
    if (!(x0 < x1) || !(y0 < y1) || x0 < 0 || y0 < 0) return false;
    // Every point a corner of the rectangle, each triangle on three different ones, the two sharing a
    // diagonal (not an edge, which would make them overlap); one colour along the top, one along the bottom.
    unsigned masks[2] = {0, 0};  // corners each triangle is on: bit (right ? 1 : 0) + (bottom ? 2 : 0)
    Color top{}, bottom{};
    bool haveTop = false, haveBottom = false;
    for (int h = 0; h < 2; ++h) {
        const DrawQuad& t = h == 0 ? a : b;
        for (int k = 0; k < 3; ++k) {
            const Vector2 p = t.corner[k];
            if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
            masks[h] |= 1u << ((p.x == x1 ? 1 : 0) + (p.y == y1 ? 2 : 0));
            const Color& c = t.color[k];
            if (ToByte(c.a) != 255) return false;
            Color& edge = p.y == y0 ? top : bottom;
            bool& have = p.y == y0 ? haveTop : haveBottom;
            if (have && !(edge == c)) return false;
            edge = c, have = true;
        }
    }
    const unsigned shared = masks[0] & masks[1];
    if (std::popcount(masks[0]) != 3 || std::popcount(masks[1]) != 3 || (masks[0] | masks[1]) != 15u ||
        (shared != 0b1001u && shared != 0b0110u))
        return false;
    rect.texture = nullptr;
    rect.corner[0] = {x0, y0}, rect.corner[1] = {x1, y0}, rect.corner[2] = {x1, y1}, rect.corner[3] = {x0, y1};
    rect.color[0] = rect.color[1] = top;
    rect.color[2] = rect.color[3] = bottom;
    return true;
}

void SdlBackend::FillGradient(const DrawQuad& q, float greyTint) {
    const Color top = greyTint > 0 ? Greyed(q.color[0], greyTint) : q.color[0];
    const Color bottom = greyTint > 0 ? Greyed(q.color[3], greyTint) : q.color[3];
    // The rasteriser takes the corners at whole pixels (GradientHalves admits none left of or above the
    // drawable, where rounding down and toward zero part) and the pixels whose centres lie inside.
    const double x0 = std::floor(q.corner[0].x), x1 = std::floor(q.corner[1].x);
    const double y0 = std::floor(q.corner[0].y), y1 = std::floor(q.corner[3].y);
    const int px0 = (int)x0, px1 = std::min(drawW_, (int)x1), py0 = (int)y0, py1 = std::min(drawH_, (int)y1);
    if (px0 >= px1 || py0 >= py1) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // As the rasteriser mixes its vertices' byte colours: weighted, then rounded down.
    const int tr = ToByte(top.r), tg = ToByte(top.g), tb = ToByte(top.b);
    const int br = ToByte(bottom.r), bg = ToByte(bottom.g), bb = ToByte(bottom.b);
    auto colourAt = [&](int y) {
        double t = std::clamp((y + 0.5 - y0) / (y1 - y0), 0.0, 1.0);
        auto mix = [t](int a, int b) { return (Uint8)(a + (int)std::floor((b - a) * t + 1e-9)); };
        return SDL_Color{mix(tr, br), mix(tg, bg), mix(tb, bb), 255};
    };
    int from = py0;
    SDL_Color band = colourAt(py0);
    for (int y = py0 + 1; y <= py1; ++y) {
        SDL_Color c = y < py1 ? colourAt(y) : SDL_Color{};
        if (y < py1 && c.r == band.r && c.g == band.g && c.b == band.b) continue;
        SDL_SetRenderDrawColor(renderer_, band.r, band.g, band.b, 255);
        SDL_Rect rows{px0, from, px1 - px0, y - from};
        SDL_RenderFillRect(renderer_, &rows);
        from = y;
        band = c;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Items [first, to) onto the current target, cleared first when nothing before them hides the clear.
void SdlBackend::DrawFrom(const DrawList& list, size_t first, size_t to) {
    if (first == 0) {
        const Color& cc = list.clearColor;
        SDL_SetRenderDrawColor(renderer_, ToByte(cc.r), ToByte(cc.g), ToByte(cc.b), 255);
        SDL_RenderClear(renderer_);
    }
    DrawItems(list, first, to);
}

// How many leading items are the same as in the last presented frame (the same textures' pixels too),
// and for how many frames each of them has stayed so.
void SdlBackend::AgeItems(const DrawList& list) {
    const size_t n = list.items.size();
    size_t same = 0;
    if (list.grayscale == last_.grayscale && list.clearColor == last_.clearColor && drawW_ == lastW_ && drawH_ == lastH_) {
        const size_t m = std::min(n, last_.items.size());
        while (same < m && list.items[same].SameAs(last_.items[same]) &&
               TextureVersion(list.items[same]) == lastVersions_[same])
            ++same;
    }
    ages_.resize(n);
    for (size_t i = 0; i < n; ++i) ages_[i] = i < same ? ages_[i] + 1 : 0;
    if (bakedItems_ > same) bakedItems_ = 0;  // something the baked picture holds has changed
    last_.grayscale = list.grayscale;
    last_.clearColor = list.clearColor;
    lastW_ = drawW_, lastH_ = drawH_;
    last_.items.resize(n);
    lastVersions_.resize(n);
    for (size_t i = same; i < n; ++i) {
        last_.items[i] = list.items[i];
        lastVersions_[i] = TextureVersion(list.items[i]);
    }
}

uint32_t SdlBackend::TextureVersion(const DrawItem& item) {
    return item.kind == DrawItem::Kind::Quad && item.quad.texture ? item.quad.texture->version : 0;
}

// The leading items that have stayed the same for a while (the backdrop, the board's panel, squares
// and places in play) are drawn once into a picture of the whole drawable and copied from there each
// frame: one plain copy instead of tinted, scaled and vertex-coloured quads, which the software
// renderer draws pixel by pixel. The picture is drawn again when one of them changes (size, theme,
// greying) or once more of them have settled. Returns how many leading items it holds (0: none).
size_t SdlBackend::Bake(const DrawList& list, size_t first) {
    AgeItems(list);
    size_t settled = 0;
    while (settled < ages_.size() && ages_[settled] >= kSettledFrames) ++settled;
    if (settled <= first || !bakeSupported_) return 0;  // nothing settled shows
    if (bakedItems_ == settled && bakedFirst_ == first && bake_) return settled;
    if (bake_ && (bakeW_ != drawW_ || bakeH_ != drawH_)) {
        SDL_DestroyTexture(bake_);
        bake_ = nullptr;
    }
    if (!bake_) {
        bake_ = SDL_CreateTexture(renderer_, bakeFormat_, SDL_TEXTUREACCESS_TARGET, drawW_, drawH_);
        if (!bake_) {
            Log::Warn(std::string("no picture for the settled part of the frame (") + SDL_GetError() + "); drawn every frame");
            bakeSupported_ = false;
            return 0;
        }
        SDL_SetTextureBlendMode(bake_, SDL_BLENDMODE_NONE);
        bakeW_ = drawW_, bakeH_ = drawH_;
    }
    if (SDL_SetRenderTarget(renderer_, bake_) != 0) {
        bakedItems_ = 0;
        return 0;
    }
    DrawFrom(list, first, settled);
    SDL_SetRenderTarget(renderer_, nullptr);
    bakedItems_ = settled;
    bakedFirst_ = first;
    return settled;
}

// Only what can be seen is drawn: items wholly outside the drawable are skipped, and so is everything
// beneath the last opaque quad that covers the whole drawable (the clear included), so a full-screen
// backdrop or panel costs one layer of pixels, not one per layer stacked under it.
void SdlBackend::Present(const DrawList& list) {
    if (!renderer_) return;
    ++frame_;
    const size_t first = FirstVisibleItem(list);
    const size_t baked = Bake(list, first);
    if (baked > first) {
        SDL_RenderCopy(renderer_, bake_, nullptr, nullptr);
        DrawItems(list, baked, list.items.size());
    } else {
        DrawFrom(list, first, list.items.size());
    }

    // Read before presenting: after SDL_RenderPresent the back buffer's content is undefined.
    if (keepFrames_) {
        frameW_ = drawW_;
        frameH_ = drawH_;
        frameRgba_.resize((size_t)frameW_ * frameH_ * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frameRgba_.data(), frameW_ * 4) != 0) {
            Log::Warn(std::string("frame read-back failed: ") + SDL_GetError());
            frameW_ = frameH_ = 0;
            frameRgba_.clear();
        }
    }
    SDL_RenderPresent(renderer_);
    if (frame_ % kEvictEvery == 0) Evict();
    if (config_.printFirstFrame && !firstFramePrinted_) {
        firstFramePrinted_ = true;
        std::puts("first frame presented");
        std::fflush(stdout);
    }
}

// ---- Frames kept for screenshots
bool SdlBackend::ReadLastFrame(Texture& out) const {
    if (frameW_ <= 0 || frameH_ <= 0) return false;
    out.width = frameW_;
    out.height = frameH_;
    out.pixels.resize((size_t)frameW_ * frameH_);
    std::memcpy(out.pixels.data(), frameRgba_.data(), frameRgba_.size());
    out.Apply();
    return true;
}

bool SdlBackend::SaveScreenshot(const std::string& pngPath) {
    if (frameW_ <= 0 || frameH_ <= 0) {
        Log::Error("screenshot: no frame was kept to write to " + pngPath);
        return false;
    }
    std::string error;
    bool ok = PngCodec::Write(pngPath, frameW_, frameH_, frameRgba_.data(), error);
    if (!ok) Log::Error("screenshot: cannot write " + pngPath + ": " + error);
    return ok;
}
