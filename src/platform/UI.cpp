/*
 * Computes where UI rectangles lie on screen, routes the pointer to their handlers and lays out
 * grids. Rectangles are worked out on demand from anchors up through the parents, and a canvas
 * ends the climb as the root, centred on its own origin. EventSystem collects raycast targets in
 * tree order, tests them from the last to the first, and hands the hit to the nearest ancestor
 * with an enabled PointerHandler. That handler is kept in pressed_ from press to release, and the
 * click depends on it. Controls and Press offer the same targets without a pointer, using the
 * centre of each control.
 */
#include "platform/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/Time.h"

// ---- Canvas
void Canvas::Awake() { s_all.push_back(this); }
void Canvas::OnDestroy() { s_all.erase(std::remove(s_all.begin(), s_all.end(), this), s_all.end()); }
float Canvas::height() const { return (float)(ignoresBottomInset ? Screen::height() : Screen::safeHeight()); }
float Canvas::scaleFactor() const {
    float w = (float)Screen::width(), h = height();
    // Returning 1 for an empty screen keeps the logarithms finite and lets size() divide by the
    // result.
    if (w <= 0 || h <= 0) return 1;
    // Blending logarithms treats doubling and halving alike. With the reference 1080 x 1920, a
    // 2160 x 1920 screen gives lw = 1 and lh = 0, so a match of 0.5 yields 2^0.5, about 1.41.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}
Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {Screen::width() / s, height() / s};
}

// ---- RectTransform
void RectTransform::Awake() {}

Canvas* RectTransform::canvas() const { return gameObject->GetComponentInParent<Canvas>(); }

Rect RectTransform::rect() const {
    if (auto* c = gameObject->GetComponent<Canvas>()) {
        Vector2 s = c->size();
        return {-s.x / 2, -s.y / 2, s.x, s.y};
    }
    // A parent without a rectangle counts as size zero, which leaves sizeDelta as the whole size.
    Rect pr{};
    Transform* p = transform()->parent();
    if (p && p->gameObject->rect()) pr = p->gameObject->rect()->rect();
    // Stretched anchors make sizeDelta a difference from the parent: parent width 1000, anchors 0
    // to 1 and sizeDelta -40 give 960. With pivot 0.5 the rectangle then starts at x = -480.
    float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Affine2 RectTransform::LocalMatrix() const {
    if (gameObject->GetComponent<Canvas>()) return Affine2{};
    Transform* p = transform()->parent();
    RectTransform* prt = p ? p->gameObject->rect() : nullptr;
    Rect pr = prt ? prt->rect() : Rect{};
    // The parent's rectangle is measured from its pivot, so these anchor positions are already in
    // the parent's own space. For a parent from -500 to 500, both anchors at 1 and
    // anchoredPosition -20 put this pivot at x = 480.
    float ax0 = pr.x + pr.width * anchorMin.x, ax1 = pr.x + pr.width * anchorMax.x;
    float ay0 = pr.y + pr.height * anchorMin.y, ay1 = pr.y + pr.height * anchorMax.y;
    Vector2 pos{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x, ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
    const Transform& t = *transform();
    return Affine2::TRS(pos, t.localEulerAngles.z, {t.localScale.x, t.localScale.y});
}

Affine2 RectTransform::CanvasMatrix() const {
    if (gameObject->GetComponent<Canvas>()) return Affine2{};
    Transform* p = transform()->parent();
    RectTransform* prt = p ? p->gameObject->rect() : nullptr;
    return prt ? prt->CanvasMatrix() * LocalMatrix() : LocalMatrix();
}

Affine2 RectTransform::ScreenMatrix() const {
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.f;
    float h = c ? c->height() : (float)Screen::height();
    // Moves the canvas origin to the middle of the area it covers, which hangs from the top of the
    // screen. With a screen height of 2000 and a canvas height of 1800 the centre is at y = 1100,
    // and the lowest 200 pixels stay free.
    Affine2 root{s, 0, 0, s, Screen::width() * 0.5f, Screen::height() - h * 0.5f};
    return root * CanvasMatrix();
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // Testing in the element's own space makes the hit area follow its rotation and scale.
    Vector2 l = ScreenMatrix().Inverse().Apply(screen);
    return rect().Contains(l);
}

// ---- Button
void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    held_ = true;
    restScale_ = transform()->localScale;
    transform()->localScale = restScale_ * pressedScale;
}
void Button::OnPointerUp(const PointerEventData&) {
    // Restores only a scale saved by a press, so a button that was not interactable when pressed
    // keeps its current one. A button disabled while held is still restored.
    if (held_) transform()->localScale = restScale_;
    held_ = false;
}
void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) Click();
}
// Does not look at interactable; that check is in OnPointerClick, so a direct call runs the
// listeners regardless.
void Button::Click() {
    auto listeners = onClick;  // a listener may change the list
    for (auto& fn : listeners)
        if (fn) fn();
}

// ---- EventSystem
namespace {
// One CanvasGroup anywhere up to the root is enough to refuse; a group further down cannot allow
// it again.
bool GroupsAllow(GameObject* go) {
    for (GameObject* g = go; g; g = g->transform.parent() ? g->transform.parent()->gameObject : nullptr)
        if (auto* cg = g->GetComponent<CanvasGroup>())
            if (!cg->blocksRaycasts) return false;
    return true;
}
bool Interactable(GameObject* go) {
    for (GameObject* g = go; g; g = g->transform.parent() ? g->transform.parent()->gameObject : nullptr)
        if (auto* cg = g->GetComponent<CanvasGroup>())
            if (!cg->interactable) return false;
    return true;
}
// Lists parents before children and earlier siblings before later ones. An inactive object, one
// without a rectangle, or a group that does not block raycasts cuts off its whole subtree.
void CollectTargets(GameObject* go, std::vector<GameObject*>& out) {
    if (!go->activeInHierarchy() || !go->rect()) return;
    if (auto* cg = go->GetComponent<CanvasGroup>())
        if (!cg->blocksRaycasts) return;
    for (auto& c : go->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            if (g->enabled() && g->raycastTarget) {
                out.push_back(go);
                // One hit per object is enough, however many graphics it carries.
                break;
            }
    for (auto* ch : go->transform.children()) CollectTargets(ch->gameObject, out);
}
// Lets a graphic inside a button, such as its icon, pass the event up to the button itself.
GameObject* HandlerOf(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->transform.parent() ? g->transform.parent()->gameObject : nullptr)
        for (auto& c : g->components())
            if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return g;
    return nullptr;
}
template <class F> void SendTo(GameObject* g, F f) {
    // The size is read again on each turn because a handler may add components while the event is
    // being delivered.
    for (size_t i = 0; i < g->components().size(); ++i) {
        Component* c = g->components()[i].get();
        if (auto* h = dynamic_cast<PointerHandler*>(c))
            if (c->enabled()) f(h);
    }
}
}  // namespace

GameObject* EventSystem::RaycastTop(Vector2 screen) const {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    std::vector<GameObject*> targets;
    for (Canvas* c : canvases) {
        targets.clear();
        CollectTargets(c->gameObject, targets);
        // The last target in tree order is tested first, so a child wins over its parent and a
        // later sibling over an earlier one.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it)
            if ((*it)->rect()->ContainsScreenPoint(screen)) return *it;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    // The answer is cached for the frame, since a raycast walks every active canvas. Process sets
    // overFrame_ to -1 so that a new pointer position is tested afresh.
    if (overFrame_ != Time::frameCount()) {
        overFrame_ = Time::frameCount();
        overUI_ = RaycastTop(pointer_) != nullptr;
    }
    return overUI_;
}

void EventSystem::Process(const FrameInput& in) {
    pointer_ = in.pointer;
    overFrame_ = -1;
    if (!in.pointerDown && !in.pointerUp) return;  // nothing to route; hover is asked for lazily
    GameObject* top = RaycastTop(in.pointer);
    PointerEventData ev{in.pointer};
    // The press is handled before the release, so a frame that carries both still makes a complete
    // tap.
    if (in.pointerDown) {
        pressed_ = nullptr;
        GameObject* h = top ? HandlerOf(top) : nullptr;
        // If the handler is refused, the press is dropped rather than passed to something beneath
        // it, and the later release finds pressed_ null.
        if (h && GroupsAllow(h) && Interactable(h)) {
            pressed_ = h;
            SendTo(h, [&](PointerHandler* p) { p->OnPointerDown(ev); });
        }
    }
    if (in.pointerUp && pressed_) {
        GameObject* h = pressed_;
        pressed_ = nullptr;
        SendTo(h, [&](PointerHandler* p) { p->OnPointerUp(ev); });
        // The target is looked up again after OnPointerUp, which has put a pressed button back to
        // full size. A release near its edge thus still counts, though the shrunken button would
        // have missed it.
        GameObject* now = RaycastTop(in.pointer);
        if (now && HandlerOf(now) == h && h->activeInHierarchy())
            SendTo(h, [&](PointerHandler* p) { p->OnPointerClick(ev); });
    }
}

Rect EventSystem::ScreenRect(GameObject* go) {
    RectTransform* r = go->rect();
    Rect rc = r->rect();
    Affine2 m = r->ScreenMatrix();
    // All four corners are needed because a rotated element's extremes may lie at any of them.
    Vector2 a = m.Apply({rc.x, rc.y}), b = m.Apply({rc.xMax(), rc.yMax()});
    Vector2 c = m.Apply({rc.x, rc.yMax()}), d = m.Apply({rc.xMax(), rc.y});
    float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<GameObject*> EventSystem::Controls() const {
    std::vector<GameObject*> targets, out;
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled()) CollectTargets(c->gameObject, targets);
    const float w = (float)Screen::width(), h = (float)Screen::height();
    for (GameObject* t : targets) {
        GameObject* h0 = HandlerOf(t);
        // Several graphics can lead to one handler, so duplicates are dropped here.
        if (!h0 || !h0->rect() || std::find(out.begin(), out.end(), h0) != out.end()) continue;
        if (!GroupsAllow(h0) || !Interactable(h0)) continue;
        if (auto* b = h0->GetComponent<Button>(); b && !b->interactable) continue;
        Rect r = ScreenRect(h0);
        Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        if (centre.x < 0 || centre.y < 0 || centre.x > w || centre.y > h) continue;
        // A control covered at its centre by another handler's target, or by one with no handler,
        // is left out.
        GameObject* top = RaycastTop(centre);
        if (top && HandlerOf(top) == h0) out.push_back(h0);
    }
    // Rows from the top (centres within a third of the smaller height count as one row), then left to right.
    auto centreOf = [](GameObject* g) {
        Rect r = ScreenRect(g);
        return Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    std::stable_sort(out.begin(), out.end(), [&](GameObject* a, GameObject* b) {
        Vector2 ca = centreOf(a), cb = centreOf(b);
        float tol = std::min(ScreenRect(a).height, ScreenRect(b).height) / 3;
        if (std::fabs(ca.y - cb.y) > tol) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return out;
}

// Sends straight to the control without touching pressed_, so a pointer press in progress stays as
// it was. The second activity check skips the click if the press or release has hidden the
// control.
void EventSystem::Press(GameObject* control) {
    if (!control || !control->activeInHierarchy()) return;
    Rect r = ScreenRect(control);
    PointerEventData ev{{r.x + r.width / 2, r.y + r.height / 2}};
    SendTo(control, [&](PointerHandler* p) { p->OnPointerDown(ev); });
    SendTo(control, [&](PointerHandler* p) { p->OnPointerUp(ev); });
    if (control->activeInHierarchy()) SendTo(control, [&](PointerHandler* p) { p->OnPointerClick(ev); });
}

void EventSystem::Forget(GameObject* go) {
    // A later release then has no handler to go to, so go receives neither the release nor a
    // click.
    if (pressed_ == go) pressed_ = nullptr;
}

// ---- helpers
namespace UI {
namespace {
float s_textScale = 1;
void ResetTextScale() { s_textScale = 1; }
const bool s_textScaleReset = Statics::Register(&ResetTextScale);
}  // namespace

// Zero, negative and NaN scales fall back to 1.
void SetTextScale(float scale) { s_textScale = scale > 0 ? scale : 1; }
float TextScale() {
    (void)s_textScaleReset;
    return s_textScale;
}

GameObject* CreateElement(Scene& s, const std::string& name, Transform* parent) {
    GameObject* go = s.CreateObject(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}
Image* CreateImage(Scene& s, const std::string& name, Transform* parent, Sprite* sprite, Color color) {
    GameObject* go = CreateElement(s, name, parent);
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}
Text* CreateText(Scene& s, const std::string& name, Transform* parent, const std::string& text, float fontSize,
                 Color color) {
    GameObject* go = CreateElement(s, name, parent);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}
void Place(RectTransform* r, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot) {
    // With both anchors at one point the parent's size drops out, so sizeDelta is the actual size.
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    r->pivot = pivot;
}
}  // namespace UI

// ---- Grid layout
int GridLayoutGroup::columns() const {
    if (constraintCount > 0) return constraintCount;
    RectTransform* rt = gameObject->rect();
    float w = rt ? rt->size().x - paddingLeft : cellSize.x;
    // n cells have n - 1 gaps, so one spacing is added to the width before dividing: width 320,
    // cells of 100 and spacing 10 give 330 / 110 = 3. The lower bounds avoid a division by zero
    // here and in Layout.
    int n = (int)std::floor((w + spacing.x) / std::max(1.f, cellSize.x + spacing.x));
    return std::max(1, n);
}

void GridLayoutGroup::Layout() {
    RectTransform* rt = gameObject->rect();
    if (!rt) return;
    const int cols = columns();
    Rect r = rt->rect();
    // Children are anchored at the parent's pivot; place each cell from the rectangle's upper-left corner.
    Vector2 origin{r.x + paddingLeft, r.yMax() - paddingTop};
    int i = 0;
    for (Transform* ch : transform()->children()) {
        RectTransform* c = ch->gameObject->rect();
        if (!c || !ch->gameObject->activeSelf()) continue;
        int row = i / cols, col = i % cols;
        // Anchoring at the parent's pivot makes anchoredPosition use the same coordinates as r.
        // With r.x = -160, cells of 100 and spacing 10, column 1 is centred at -160 + 110 + 50 =
        // 0. Anchors, pivot and size set on a child elsewhere are overwritten.
        c->anchorMin = c->anchorMax = rt->pivot;
        c->pivot = {0.5f, 0.5f};
        c->sizeDelta = cellSize;
        c->anchoredPosition = {origin.x + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                               origin.y - row * (cellSize.y + spacing.y) - cellSize.y / 2};
        // Counts placed children only, so hidden ones leave no gap.
        ++i;
    }
}
