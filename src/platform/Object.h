#pragma once
// Objects, their transform and their components.
//   Scene owns every GameObject; a GameObject owns its Components. Pointers between objects live as
//   long as the scene. Lifecycle of a component: Awake at creation (after the whole prefab or scene was
//   built), OnEnable when it becomes active, Start before its first Update, Update every frame while
//   active and enabled, OnApplicationPause, OnDisable, OnDestroy.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

class GameObject;
class Scene;
class Component;
class RectTransform;
class Canvas;

class Transform {
public:
    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles;  // degrees; drawing uses z only

    GameObject* gameObject = nullptr;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* p, bool worldPositionStays = false);
    int childCount() const { return (int)children_.size(); }
    Transform* GetChild(int i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }  // changed by any SetParent
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(int index);

    Vector3 position() const;  // world position
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;  // local -> world (x, y)
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformPoint(Vector3 local) const;

private:
    friend class GameObject;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class Component {
public:
    virtual ~Component() = default;
    GameObject* gameObject = nullptr;
    Transform* transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;
    uint32_t creationOrder() const { return order_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { updates_ = false; }  // nothing to do: the scene stops calling it
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Routines hosted on this component's object.
    RoutineRef StartRoutine(Routine r);
    void StopRoutine(RoutineRef& ref);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;

private:
    friend class GameObject;
    friend class Scene;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool updates_ = true;         // false once the base Update ran: the class has none of its own
    uint32_t order_ = 0;          // creation order within the scene
};

class GameObject {
public:
    std::string name;
    Transform transform;
    Scene* scene = nullptr;
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    bool destroyed() const { return destroyed_; }
    void SetActive(bool active);

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        // Layout asks every frame, up every parent chain: the canvas is looked up once, when added.
        if constexpr (std::is_same_v<T, Canvas>) {
            return canvas_;
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : transform.children())
            if (auto* t = ch->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : transform.children()) ch->gameObject->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform.parent() ? g->transform.parent()->gameObject : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    RectTransform* rect() const { return rect_; }  // the UI rectangle, when this is a UI object

private:
    friend class Scene;
    friend class Transform;
    friend class RectTransform;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;  // survives scene loads
    int routines_ = 0;         // started routines hosted here, to skip scans
    RectTransform* rect_ = nullptr;
    Canvas* canvas_ = nullptr;  // the first Canvas component, if any
    uint32_t order_ = 0;
};

inline Transform* Component::transform() const { return &gameObject->transform; }
template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
