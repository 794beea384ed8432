// Transform hierarchy, activation and component attachment.
#include <algorithm>
#include <cmath>

#include "platform/Assert.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/UI.h"

// ---- Transform
void Transform::SetParent(Transform* p, bool worldPositionStays) {
    // Setting the same parent again changes nothing, not even the place among the siblings.
    if (p == parent_) return;
    // Read before parent_ changes, because position() walks the current parent chain.
    Vector3 world = position();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (worldPositionStays) SetPosition(world);
    // Comes last because it can run enable and disable hooks, which should find the new links in
    // place. A root counts as having an active parent.
    gameObject->RefreshActive(p ? p->gameObject->activeInHierarchy() : true);
}
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return (int)(std::find(s.begin(), s.end(), this) - s.begin());
}
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the other siblings only: with three children,
    // index 5 becomes 2, the last place.
    index = std::clamp(index, 0, (int)s.size());
    s.insert(s.begin() + index, this);
}
// Relies on the clamp in SetSiblingIndex to turn the huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Affine2 Transform::LocalMatrix() const {
    // A turn about x or y is seen edge-on by the orthographic view: it narrows the object.
    float sx = localScale.x, sy = localScale.y;
    // At 60 degrees the cosine is 0.5 and the width halves; at 180 it is -1 and the object is
    // mirrored.
    if (localEulerAngles.y != 0) sx *= std::cos(localEulerAngles.y * Mathf::PI / 180.f);
    if (localEulerAngles.x != 0) sy *= std::cos(localEulerAngles.x * Mathf::PI / 180.f);
    return Affine2::TRS({localPosition.x, localPosition.y}, localEulerAngles.z, {sx, sy});
}
Affine2 Transform::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    // Each parent goes on the left, so a point passes through the innermost transform first.
    for (Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}
Vector3 Transform::position() const {
    if (!parent_) return localPosition;
    Vector2 p = parent_->WorldMatrix().Apply({localPosition.x, localPosition.y});
    float z = localPosition.z;
    // Depth stays outside the matrices: z offsets simply add up, untouched by scale or rotation.
    for (Transform* q = parent_; q; q = q->parent_) z += q->localPosition.z;
    return {p.x, p.y, z};
}
void Transform::SetPosition(Vector3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Undoes position(): the parent chain's inverse gives local x and y, and the parents' z
    // offsets are subtracted.
    Vector2 l = parent_->WorldMatrix().Inverse().Apply({world.x, world.y});
    float z = world.z;
    for (Transform* q = parent_; q; q = q->parent_) z -= q->localPosition.z;
    localPosition = {l.x, l.y, z};
}
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    // Multiplies the scales axis by axis and ignores rotation, unlike WorldMatrix.
    for (Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 p = WorldMatrix().Apply({local.x, local.y});
    return {p.x, p.y, position().z + local.z};
}
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector2 p = WorldMatrix().Inverse().Apply({world.x, world.y});
    return {p.x, p.y, world.z - position().z};
}

// ---- Component
void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    Scene* s = gameObject->scene;
    // Before Awake or on an inactive object only the flag changes; RefreshActive reads it when the
    // object becomes active.
    if (!awoken_ || !gameObject->activeInHierarchy()) return;
    if (e) s->DeliverEnable(this);
    else s->DeliverDisable(this);
}
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject->activeInHierarchy(); }

RoutineRef Component::StartRoutine(Routine r) {
    NUBRA_ASSERT(gameObject && gameObject->scene && "StartRoutine needs a component on a scene object");
    return gameObject->scene->StartRoutine(gameObject, std::move(r));
}
void Component::StopRoutine(RoutineRef& ref) { gameObject->scene->StopRoutine(ref); }
// Passes the object, not this component, so routines started through its other components are
// meant too.
void Component::StopAllRoutines() { gameObject->scene->StopRoutinesOf(gameObject); }

// ---- GameObject
void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject = this;
    // A later RectTransform replaces the cached one, whereas the first Canvas is kept.
    if (auto* r = dynamic_cast<RectTransform*>(c.get())) rect_ = r;
    if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && !canvas_) canvas_ = cv;
    // Taken before the move, which leaves c empty.
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene->RegisterComponent(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    Transform* p = transform.parent();
    RefreshActive(p ? p->gameObject->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    // Children depend on this object only through this state, so if it is unchanged the whole
    // subtree can be skipped.
    if (now == activeInHierarchy_) return;
    // Set before the hooks run, so that they see the new state and a nested call compares against
    // it.
    activeInHierarchy_ = now;
    if (now) {
        // Indexed because a hook may add components, and growing the vector would invalidate
        // iterators.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->awoken_ && c->enabled_ && !c->enabledCalled_) scene->DeliverEnable(c);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Tests the delivered OnEnable rather than enabled_, so each OnDisable answers an
            // earlier OnEnable.
            if (c->enabledCalled_) scene->DeliverDisable(c);
        }
        scene->OnDeactivated(this);
    }
    // Children may change the list through callbacks: index it.
    for (size_t i = 0; i < transform.children().size(); ++i) transform.children()[i]->gameObject->RefreshActive(now);
}
