#pragma once
// The UI model: a screen-space canvas with a reference resolution, rectangles anchored in their
// parent, groups with alpha, images, texts, buttons and pointer events.
// Canvas units: the reference resolution (1080 x 1920 portrait) scaled to fit the screen; y up.
#include <functional>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Input.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Statics.h"

class Canvas : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 = fit width, 1 = fit height, between: logarithmic blend
    int sortingOrder = 0;
    bool ignoresBottomInset = false;  // covers the whole screen, the banner strip included
    float height() const;             // screen pixels the canvas covers, from the top
    float scaleFactor() const;        // screen pixels per canvas unit
    Vector2 size() const;             // canvas size in canvas units
    void Awake() override;
    static const std::vector<Canvas*>& All() { return s_all; }
    static void ResetAll() { s_all.clear(); }
    NUBRA_STATIC_RESET(ResetAll)
    void OnDestroy() override;

private:
    static inline std::vector<Canvas*> s_all;
};

// Every UI object carries one; added by UI::CreateElement. Anchoring:
// rect size = (anchorMax - anchorMin) * parentSize + sizeDelta; pivot placed at the anchor reference point
// plus anchoredPosition.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    void Awake() override;
    Rect rect() const;                    // relative to its own pivot, canvas units
    Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }
    Affine2 LocalMatrix() const;          // own space -> parent's own space
    Affine2 CanvasMatrix() const;         // own space -> canvas units
    Affine2 ScreenMatrix() const;         // own space -> screen pixels (origin bottom-left)
    bool ContainsScreenPoint(Vector2 screen) const;
    Canvas* canvas() const;
    // Stretch to fill the parent.
    void Fill() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {0, 0}; anchoredPosition = {0, 0}; }
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    enum class Type { Simple, FilledHorizontal, FilledRadial };
    Sprite* sprite = nullptr;  // null: a plain rectangle in color
    Type type = Type::Simple;
    float fillAmount = 1;
    bool preserveAspect = false;
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48;  // canvas units
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
};

// Lays its active children out in a grid of equal cells from the upper-left corner, row by row, each
// frame (children added later take their place too). constraintCount > 0 fixes the number of columns;
// 0 fits as many as the rectangle's width allows.
class GridLayoutGroup : public Component {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    float paddingLeft = 0, paddingTop = 0;
    int constraintCount = 0;
    void Start() override { Layout(); }
    void Update() override { Layout(); }
    void Layout();
    int columns() const;
};

struct PointerEventData {
    Vector2 position;  // screen pixels, origin bottom-left
};

// Components that want pointer events derive from this as well.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    float pressedScale = 0.94f;  // visual feedback while held
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { onClick.clear(); }
    void Click();  // as if tapped
    std::vector<std::function<void()>> onClick;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

private:
    Vector3 restScale_{1, 1, 1};
    bool held_ = false;
};

// Routes the frame's pointer to UI handlers: a press goes to the handler above the topmost raycast
// target under the pointer; the release goes to the same handler, and a click when released over it.
class EventSystem {
public:
    explicit EventSystem(Scene& s) : scene_(s) {}
    void Process(const FrameInput& in);
    bool IsPointerOverGameObject() const;  // this frame, at the pointer (computed on first ask)
    static EventSystem* current() { return s_current; }
    GameObject* RaycastTop(Vector2 screen) const;             // topmost raycast target, or null
    void Forget(GameObject* go);
    // Every control (object with a pointer handler) that a tap on its centre would reach now, in
    // reading order: rows from the top, left to right. What covers a control hides it from the keys too.
    std::vector<GameObject*> Controls() const;
    // A tap on the control as the keys give it: press, release and click, at its centre.
    void Press(GameObject* control);
    static Rect ScreenRect(GameObject* go);  // bounds of a UI object on screen, pixels

private:
    friend class Scene;
    Scene& scene_;
    GameObject* pressed_ = nullptr;
    Vector2 pointer_;
    mutable int overFrame_ = -1;
    mutable bool overUI_ = false;
    static inline EventSystem* s_current = nullptr;
};

namespace UI {
// A UI object with a RectTransform under parent (a canvas or another UI object).
GameObject* CreateElement(Scene& s, const std::string& name, Transform* parent);
Image* CreateImage(Scene& s, const std::string& name, Transform* parent, Sprite* sprite, Color color = {1, 1, 1, 1});
Text* CreateText(Scene& s, const std::string& name, Transform* parent, const std::string& text, float fontSize,
                 Color color = {1, 1, 1, 1});
// Positions a rect: anchors both at anchor, given size and position.
void Place(RectTransform* r, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
// Size factor of every UI text and world text when drawn (the player's larger-text switch); 1 at start.
// Boxes keep their size: a layout that is to take the larger size leaves room for it.
void SetTextScale(float scale);
float TextScale();
}  // namespace UI
