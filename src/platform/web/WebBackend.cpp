// Browser backend.
//   Page side · Start-up · Frames and visibility · The pointer · Drawing · Text
#include "platform/web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/TextLines.h"
#include "platform/Time.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebStorage.h"

// ---- Page side (nubra_web.js)
extern "C" {
int nubra_gl_init();
int nubra_gl_generation();
void nubra_gl_texture(int id, int w, int h, const void* rgba, int smooth);
void nubra_gl_free(int id);
void nubra_canvas_fit(double* out);
void nubra_gl_draw(int w, int h, float r, float g, float b, const void* verts, int quads, const void* batches,
                   int nbatches);
int nubra_text_line(int id, const char* text, int px, int bold, int* out);
int nubra_open_url(const char* url);
int nubra_share_text(const char* text);
void nubra_keep_awake(int on);
void nubra_history_arm();
int nubra_history_backs();
void nubra_page_ready();
void nubra_leave_page();
}

namespace {
constexpr double kMaxFrameTime = 0.1;     // a stall must not make the game jump
constexpr double kStillFrame = 1.0 / 60;  // the step of the first frame after the loop stood still
constexpr double kMouseAfterTouch = 800;  // ms: mouse events a touch screen makes up are ignored
constexpr long kEvictEvery = 600;         // frames between sweeps of GPU state not drawn lately
constexpr long kTextureIdle = 1200, kLineIdle = 300;
constexpr size_t kMaxLines = 600;

WebBackend* s_backend = nullptr;
double s_lastTouch = -1e9;
bool s_touching = false;
long s_touchId = 0;
double s_canvasLeft = 0, s_canvasTop = 0;

double NowSeconds() { return emscripten_get_now() / 1000.0; }

uint8_t ToByte(float v) { return (uint8_t)std::lround(std::clamp(v, 0.f, 1.f) * 255.f); }

// One finger is the pointer; a second one wins nothing. Returning true keeps the browser from making
// mouse events, scrolling or zooming out of the touch.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!s_backend) return EM_FALSE;
    s_lastTouch = emscripten_get_now();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        double x = t.clientX - s_canvasLeft, y = t.clientY - s_canvasTop;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (s_touching) continue;
            s_touching = true;
            s_touchId = t.identifier;
            s_backend->PointerPress(x, y, false);
        } else if (!s_touching || t.identifier != s_touchId) {
            continue;
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            s_backend->PointerMove(x, y);
        } else {
            s_touching = false;
            if (type == EMSCRIPTEN_EVENT_TOUCHEND) s_backend->PointerRelease(x, y);
            else s_backend->PointerCancel();
        }
    }
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!s_backend || s_touching || emscripten_get_now() - s_lastTouch < kMouseAfterTouch) return EM_FALSE;
    double x = e->clientX - s_canvasLeft, y = e->clientY - s_canvasTop;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (e->button != 0) return EM_FALSE;
        s_backend->PointerPress(x, y, true);
        return EM_TRUE;  // no text selection by dragging
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (e->button == 0) s_backend->PointerRelease(x, y);
        return EM_FALSE;
    }
    s_backend->PointerMove(x, y);
    return EM_FALSE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!s_backend || e->repeat) return EM_FALSE;
    if (std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "GoBack") == 0 ||
        std::strcmp(e->key, "BrowserBack") == 0) {
        s_backend->BackPressed();
        return EM_TRUE;
    }
    // The game's keys; taken from the page, so that Tab does not move the browser's focus nor the
    // arrows and Space scroll.
    struct Name { const char* key; Key k; };
    static const Name kKeys[] = {{"Tab", Key::Tab},       {"ArrowUp", Key::Up},      {"ArrowDown", Key::Down},
                                 {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"Enter", Key::Enter},
                                 {" ", Key::Space},        {"1", Key::Digit1},        {"2", Key::Digit2},
                                 {"3", Key::Digit3},       {"F3", Key::F3}};
    if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;  // the browser's own shortcuts
    for (const Name& n : kKeys) {
        if (std::strcmp(e->key, n.key) != 0) continue;
        s_backend->KeyPressed(n.k == Key::Tab && e->shiftKey ? Key::BackTab : n.k);
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (s_backend) s_backend->VisibilityChanged(e->hidden);
    return EM_FALSE;
}

EM_BOOL OnAnimationFrame(double, void*) {
    if (s_backend) s_backend->AnimationFrame();
    return EM_FALSE;  // the loop asks for each frame itself
}

void OnWakeTimer(void*) {
    if (s_backend) s_backend->WakeTimer();
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    if (s_backend) s_backend->Wake();
    return EM_FALSE;
}

}  // namespace

// The game's own files (file:// inside the built-in folder, already checked by Application::OpenURL)
// are served next to the page under their plain names.
bool WebBackend::OpenUrl(const std::string& url) {
    if (url.rfind("file://", 0) == 0) {
        std::string name = url.substr(url.find_last_of('/') + 1);
        return nubra_open_url(name.c_str()) != 0;
    }
    return nubra_open_url(url.c_str()) != 0;
}

bool WebBackend::ShareText(const std::string& text) { return nubra_share_text(text.c_str()) != 0; }

Backend::RealClock WebBackend::realClock() const { return &NowSeconds; }
AudioDevice* WebBackend::audioDevice() { return audio_.get(); }
void WebBackend::SyncStorage() { WebStorage::Sync(); }

// ---- Start-up
WebBackend::WebBackend() {
    s_backend = this;
    glOk_ = nubra_gl_init() != 0;
    if (!glOk_) Log::Error("web: no WebGL context; nothing will be shown");
    glGeneration_ = nubra_gl_generation();
    RefreshSize();

    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    // Moves and the release are followed outside the canvas too, so a drag never stays stuck.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    EmscriptenVisibilityChangeEvent vis;
    if (emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = vis.hidden;
    nubra_history_arm();

    audio_ = std::make_unique<WebAudioDevice>();
    lastNow_ = NowSeconds();
}

WebBackend::~WebBackend() {
    if (wakeTimer_) emscripten_clear_timeout(wakeTimer_);
    if (s_backend == this) s_backend = nullptr;
}

void WebBackend::RefreshSize() {
    double fit[6] = {1, 1, 1, 1, 0, 0};
    nubra_canvas_fit(fit);
    drawW_ = std::max(1, (int)fit[0]);
    drawH_ = std::max(1, (int)fit[1]);
    cssW_ = std::max(1.0, fit[2]);
    cssH_ = std::max(1.0, fit[3]);
    s_canvasLeft = fit[4];
    s_canvasTop = fit[5];
    // A phone's screen density, from the CSS pixel (1/96 inch) and the backing store's scale.
    density_ = (float)(96.0 * drawW_ / cssW_);
    Screen::Set(drawW_, drawH_, density_);  // also at once, for a read before the next frame
}

// ---- Frames and visibility
// A still picture costs nothing: no animation frame is asked for until something is due (a page timer
// then asks for one) or something from outside wakes the loop.
void WebBackend::RunAnimationFrames(std::function<double()> frame) {
    frame_fn_ = std::move(frame);
    running_ = true;
    RequestFrame();
}

void WebBackend::RequestFrame() {
    if (!running_ || framePending_) return;
    if (wakeTimer_) {
        emscripten_clear_timeout(wakeTimer_);
        wakeTimer_ = 0;
    }
    framePending_ = true;
    emscripten_request_animation_frame(OnAnimationFrame, nullptr);
}

void WebBackend::Wake() { RequestFrame(); }

void WebBackend::AnimationFrame() {
    framePending_ = false;
    if (!running_ || !frame_fn_) return;
    Schedule(frame_fn_());
}

void WebBackend::WakeTimer() {
    wakeTimer_ = 0;
    RequestFrame();
}

void WebBackend::Schedule(double wakeIn) {
    if (!running_) return;
    if (!(wakeIn > 0)) {
        RequestFrame();
        return;
    }
    if (framePending_) return;  // woken meanwhile
    slept_ = true;
    if (wakeTimer_) emscripten_clear_timeout(wakeTimer_);
    wakeTimer_ = 0;
    // Page timers hold at most about 24 days; a longer wait is no wait at all for a page.
    if (std::isfinite(wakeIn) && wakeIn < 2e6) wakeTimer_ = emscripten_set_timeout(OnWakeTimer, wakeIn * 1000.0, nullptr);
}

void WebBackend::VisibilityChanged(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        reportBackground_ = true;
        reportForeground_ = false;
        // A drag must not stay stuck while the page is away.
        if (held_) PointerCancel();
        s_touching = false;
        // No animation frame comes while hidden, and the tab may be closed: one frame now saves.
        if (running_ && frame_fn_) Schedule(frame_fn_());
    } else {
        reportForeground_ = true;
        reportBackground_ = false;
        lastNow_ = NowSeconds();  // the time away is not a frame
        slept_ = false;
        Wake();
    }
}

double WebBackend::BeginFrame(FrameInput& input, BackendEvents& events) {
    events = {};
    double now = NowSeconds();
    double dt = now - lastNow_;
    lastNow_ = now;
    // The time the loop stood still passed, but is no frame: the step is one frame long.
    if (slept_) {
        slept_ = false;
        events.slept = std::max(0.0, dt - kStillFrame);
        dt = std::min(dt, kStillFrame);
    }
    if (reportBackground_) events.background = true;
    if (reportForeground_) events.foreground = true;
    reportBackground_ = reportForeground_ = false;
    if (nubra_history_backs() > 0) input_.back = true;
    // A resized canvas is cleared by the browser, and a restored context has drawn nothing yet: either
    // way the picture is drawn again even when nothing in it moved.
    const int oldW = drawW_, oldH = drawH_;
    RefreshSize();
    if (drawW_ != oldW || drawH_ != oldH) events.redraw = true;
    if (glGeneration_ != nubra_gl_generation()) {
        DropGpuState();
        glGeneration_ = nubra_gl_generation();
        events.redraw = true;
        Log::Warn("web: the WebGL context was lost and came back; textures uploaded again");
    }
    input_.pointerHeld = held_;
    input = input_;
    input_.pointerDown = input_.pointerUp = input_.back = false;
    input_.keysDown = 0;
    return std::clamp(dt, 0.0, kMaxFrameTime);
}

void WebBackend::HandOver(bool save) {
    if (!running_) return;
    if (save) {
        VisibilityChanged(true);  // the game's own pause: it saves, a drag is let go
        Prefs::Save();
        SyncStorage();
    }
    WebStorage::Stop();
    KeepAwake(false);
    running_ = false;
    Log::Info(save ? "web: the game went to another tab" : "web: another tab took the game; nothing more is stored here");
}

// The page calls this when something it hears of may change the picture (the back gesture, a restored
// WebGL context, an answer to a web request).
extern "C" EMSCRIPTEN_KEEPALIVE void nubra_wake() {
    if (s_backend) s_backend->Wake();
}

// The page calls this when another tab of the game asks for it (save 1) or has taken it (save 0).
extern "C" EMSCRIPTEN_KEEPALIVE void nubra_hand_over(int save) {
    if (s_backend) s_backend->HandOver(save != 0);
}

void WebBackend::KeepAwake(bool on) {
    if (on == keepAwake_) return;
    keepAwake_ = on;
    nubra_keep_awake(on ? 1 : 0);
}

void WebBackend::LeavePage() { nubra_leave_page(); }

// ---- The pointer (CSS pixels from the canvas' top-left corner -> drawable pixels, origin bottom-left)
namespace {
Vector2 ToScreen(double x, double y, double cssW, double cssH, int w, int h) {
    return {(float)(x * w / cssW), (float)(h - y * h / cssH)};
}
}  // namespace

void WebBackend::PointerPress(double x, double y, bool mouse) {
    Wake();
    input_.pointer = ToScreen(x, y, cssW_, cssH_, drawW_, drawH_);
    input_.mouse = mouse;
    input_.pointerDown = true;
    held_ = true;
}

void WebBackend::PointerMove(double x, double y) {
    if (!held_) return;  // a hovering mouse is no pointer on a phone-made game
    Wake();
    input_.pointer = ToScreen(x, y, cssW_, cssH_, drawW_, drawH_);
}

void WebBackend::PointerRelease(double x, double y) {
    if (!held_) return;
    Wake();
    input_.pointer = ToScreen(x, y, cssW_, cssH_, drawW_, drawH_);
    held_ = false;
    input_.pointerUp = true;  // with a press in the same frame both are set
}

void WebBackend::PointerCancel() {
    if (!held_) return;
    Wake();
    held_ = false;
    input_.pointerUp = true;
}

// ---- Drawing
void WebBackend::DropGpuState() {
    textures_.clear();
    lines_.clear();
}

int WebBackend::TextureId(const Texture* t) {
    t->EnsurePainted();  // a panel is painted when first drawn
    if (t->width <= 0 || t->height <= 0 || t->pixels.size() < (size_t)t->width * t->height) return -1;
    GpuTexture& g = textures_[t];
    g.lastUsed = frame_;
    bool fresh = g.id && g.version == t->version && g.data == t->pixels.data() && g.w == t->width &&
                 g.h == t->height && g.smooth == t->smooth;
    if (!fresh) {
        if (!g.id) g.id = nextId_++;
        nubra_gl_texture(g.id, t->width, t->height, t->pixels.data(), t->smooth ? 1 : 0);
        g.version = t->version;
        g.data = t->pixels.data();
        g.w = t->width;
        g.h = t->height;
        g.smooth = t->smooth;
    }
    return g.id;
}

void WebBackend::AddQuad(int texture, float grey, const Vector2 corner[4], const Vector2 uv[4], const Color color[4]) {
    int quad = (int)(verts_.size() / 4);
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().grey != grey)
        batches_.push_back({texture, grey, quad, 0});
    ++batches_.back().quads;
    for (int i = 0; i < 4; ++i)
        verts_.push_back({corner[i].x, corner[i].y, uv[i].x, uv[i].y, ToByte(color[i].r), ToByte(color[i].g),
                          ToByte(color[i].b), ToByte(color[i].a)});
}

void WebBackend::Present(const DrawList& list) {
    ++frame_;
    verts_.clear();
    batches_.clear();
    const float grey = std::clamp(list.grayscale, 0.f, 1.f);
    for (const DrawItem& item : list.items) {
        float g = item.ui ? 0.f : grey;
        if (item.kind == DrawItem::Kind::Text) {
            AddText(item.text, g);
            continue;
        }
        const DrawQuad& q = item.quad;
        int id = 0;
        if (q.texture) {
            id = TextureId(q.texture);
            if (id < 0) continue;
        }
        AddQuad(id, g, q.corner, q.uv, q.color);
    }
    const Color& cc = list.clearColor;
    nubra_gl_draw(drawW_, drawH_, cc.r, cc.g, cc.b, verts_.data(), (int)(verts_.size() / 4), batches_.data(),
                  (int)batches_.size());
    if (frame_ == 1) nubra_page_ready();
    if (frame_ % kEvictEvery == 0) Evict();
}

// GPU memory for what has not been drawn for a while goes back; the CPU pixels stay, so a texture
// that is drawn again is simply uploaded again.
void WebBackend::Evict() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kTextureIdle) {
            nubra_gl_free(it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > kLineIdle) {
            if (it->second.id) nubra_gl_free(it->second.id);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Text: lines rendered white by the page's canvas 2D and kept as textures; the run's colour is the
// quads' vertex colour, so a fading text costs no new rendering.
const WebBackend::TextLine* WebBackend::Line(const std::string& text, int size, bool bold) {
    std::string key = TextLines::Key(text, size, bold);
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (lines_.size() >= kMaxLines) Evict();
    TextLine line;
    line.lastUsed = frame_;
    line.h = (int)std::ceil(size * 1.17);
    if (!text.empty()) {
        line.id = nextId_++;
        int wh[2] = {0, 0};
        nubra_text_line(line.id, text.c_str(), size, bold ? 1 : 0, wh);
        line.w = wh[0];
        line.h = wh[1];
    }
    return &lines_.emplace(key, line).first->second;
}

void WebBackend::AddText(const DrawText& t, float grey) {
    if (t.text.empty() || t.color.a <= 0 || t.pixelSize <= 0.5f) return;
    const auto [size, scale] = TextLines::RenderSizeOf(t.pixelSize);
    std::vector<std::string> lines = TextLines::Split(t.text);
    std::vector<const TextLine*> made;
    std::vector<Vector2> sizes;
    made.reserve(lines.size());
    sizes.reserve(lines.size());
    for (auto& s : lines) {
        const TextLine* l = Line(s, size, t.bold);
        made.push_back(l);
        sizes.push_back({l->w * scale, l->h * scale});
    }
    const std::vector<Rect> at = TextLines::Place(t, sizes);
    const Vector2 centre{t.box.x + t.box.width * 0.5f, t.box.y + t.box.height * 0.5f};
    const float rad = t.rotation * 3.14159265f / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Color color[4] = {t.color, t.color, t.color, t.color};
    for (size_t i = 0; i < made.size(); ++i) {
        if (!made[i]->id) continue;  // an empty line only takes its height
        const Rect& r = at[i];
        Vector2 c[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        if (t.rotation != 0) {
            // Clockwise on screen (y down), as the desktop backend turns text.
            for (auto& p : c) {
                float dx = p.x - centre.x, dy = p.y - centre.y;
                p = {centre.x + dx * cs - dy * sn, centre.y + dx * sn + dy * cs};
            }
        }
        AddQuad(made[i]->id, grey, c, uv, color);
    }
}
