// The scene: objects, lifecycle delivery, routines and the frame.
//   Objects and batches · Lifecycle · Routines · Scene loading · The frame
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Assert.h"
#include "platform/GUI.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Renderer2D.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"

// Members are built in the order the header declares them, so the EventSystem receives this scene
// before renderer_ and the draw lists exist.
Scene::Scene() : assets_(std::make_unique<Assets>()), tweens_(std::make_unique<Tweens>()), events_(std::make_unique<EventSystem>(*this)),
                 renderer_(std::make_unique<Renderer2D>()) {
    s_current = this;
    EventSystem::s_current = events_.get();
}

// Tasks hold bare coroutine handles, which free nothing by themselves, so the frames are destroyed
// here while the objects still exist. The statics are cleared only if they still point here,
// because a scene created later takes them over.
Scene::~Scene() {
    for (auto& t : tasks_)
        if (t.root) t.root.destroy();
    tasks_.clear();
    if (s_current == this) s_current = nullptr;
    if (EventSystem::s_current == events_.get()) EventSystem::s_current = nullptr;
    Camera::ResetMain();
    Canvas::ResetAll();
    GUI::ResetStatics();
}

// ---- Objects and batches
GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>();
    go->name = name;
    go->scene = this;
    go->transform.gameObject = go.get();
    go->order_ = NextOrder();
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    if (parent) raw->transform.SetParent(parent);
    return raw;
}

// The parent is set before the batch closes, so Awake already sees it. Inside a Build the depth
// goes 1, 2, 1 and nothing wakes here; the Build reaches 0 and wakes everything together.
GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    NUBRA_ASSERT(prefab && "Instantiate needs a template that builds an object");
    Scene* prev = s_current;
    s_current = this;
    ++batchDepth_;
    GameObject* go = prefab(*this);
    if (go && parent) go->transform.SetParent(parent);
    --batchDepth_;
    if (batchDepth_ == 0) WakePending();
    s_current = prev ? prev : this;
    return go;
}

void Scene::Build(const std::function<void(Scene&)>& builder) {
    NUBRA_ASSERT(builder && "Build needs a scene builder");
    Scene* prev = s_current;
    s_current = this;
    ++batchDepth_;
    builder(*this);
    --batchDepth_;
    if (batchDepth_ == 0) WakePending();
    s_current = prev ? prev : this;
}

// Needs a fully constructed component with its gameObject set: during construction dynamic_cast
// would not find the Renderer. Outside a batch, Awake runs before this call returns.
void Scene::RegisterComponent(Component* c) {
    c->order_ = NextOrder();
    components_.push_back(c);
    if (auto* r = dynamic_cast<Renderer*>(c)) renderer_->Add(r);
    pendingWake_.push_back(c);
    if (batchDepth_ == 0) WakePending();
}

// Every Awake of a batch runs before its first OnEnable. Components added meanwhile land in the
// emptied pendingWake_ and form the next round of the loop. Awake also reaches components on
// inactive objects; their OnEnable has to wait until the object is active.
void Scene::WakePending() {
    ++batchDepth_;  // components made during Awake wake with this batch
    while (!pendingWake_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingWake_);
        for (Component* c : batch) {
            if (c->gameObject->destroyed()) continue;
            c->awoken_ = true;
            c->Awake();
        }
        for (Component* c : batch)
            if (c->awoken_ && c->enabled_ && !c->enabledCalled_ && c->gameObject->activeInHierarchy())
                DeliverEnable(c);
    }
    --batchDepth_;
}

// Children go first, depth first. destroyed_ is set before OnDestroy, so a handler that destroys
// the same object again returns at the first line. Routines are stopped after OnDestroy, which
// covers those it started itself.
void Scene::Destroy(GameObject* go) {
    if (!go || go->destroyed_) return;
    for (size_t i = 0; i < go->transform.children().size(); ++i) Destroy(go->transform.children()[i]->gameObject);
    go->SetActive(false);
    go->destroyed_ = true;
    go->activeInHierarchy_ = false;
    for (auto& c : go->components_) c->OnDestroy();
    StopRoutinesOf(go);
    tweens_->KillOwner(go);
    events_->Forget(go);
    anyDestroyed_ = true;
}

void Scene::DontDestroyOnLoad(GameObject* go) {
    NUBRA_ASSERT(go && "DontDestroyOnLoad needs an object");
    // DoLoad picks only root objects to destroy and takes their children along, so an object left
    // under a parent would go with it.
    if (go->transform.parent()) go->transform.SetParent(nullptr, true);
    go->persistent_ = true;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

// ---- Lifecycle
void Scene::DeliverEnable(Component* c) {
    // Set before the call, so WakePending does not deliver a second OnEnable to a component that
    // was enabled during its Awake.
    c->enabledCalled_ = true;
    c->OnEnable();
    // Enabling, disabling and enabling again before the first Start queues the component twice;
    // Step drops the second entry because started_ is set by then.
    if (!c->started_) pendingStart_.push_back(c);
}

void Scene::DeliverDisable(Component* c) {
    c->enabledCalled_ = false;
    c->OnDisable();
}

// Routines are ended, not paused: activating the object again does not bring them back. The
// counter spares a walk through tasks_ for objects that host none.
void Scene::OnDeactivated(GameObject* go) {
    if (go->routines_ > 0) StopRoutinesOf(go);
    events_->Forget(go);
}

// ---- Routines
RoutineRef Scene::StartRoutine(GameObject* host, Routine r) {
    NUBRA_ASSERT(host && "StartRoutine needs a host object");
    if (r.done()) return {};
    // Ownership leaves r here, so its destructor no longer frees the frame; from now on this
    // function, then tasks_, must destroy it.
    Routine::Handle h = r.Release();
    h.resume();  // the first step, inside this call
    if (h.done()) {  // finished inside its first step
        h.destroy();
        return {};
    }
    // The id is taken after the first step. If that step starts another routine, the inner one
    // gets id 1 and the outer id 2, and the inner one also stands first in tasks_.
    Task t{nextTaskId_++, host, h};
    // The first step may have deactivated the host while this task was not yet in tasks_, where
    // StopRoutinesOf could not mark it.
    if (!host->activeInHierarchy()) t.stopped = true;  // an inactive host runs nothing further
    host->routines_++;
    tasks_.push_back(t);
    return RoutineRef{t.id};
}

// Only marks the task, since a routine may be stopping itself and a running frame must not be
// destroyed. ResumeRoutines frees it after its loop. An id that has already ended matches nothing.
void Scene::StopRoutine(RoutineRef& ref) {
    if (!ref) return;
    for (auto& t : tasks_)
        if (t.id == ref.id) t.stopped = true;
    ref = {};
}

void Scene::StopRoutinesOf(GameObject* host) {
    for (auto& t : tasks_)
        if (t.host == host) t.stopped = true;
}

bool Scene::IsRunning(RoutineRef ref) const {
    for (auto& t : tasks_)
        if (t.id == ref.id) return !t.stopped;
    return false;
}

size_t Scene::RoutineCount() const {
    size_t n = 0;
    for (auto& t : tasks_) n += !t.stopped;
    return n;
}

void Scene::ResumeRoutines() {
    const int frame = Time::frameCount();
    const double now = Time::timeD();
    const double real = Time::realtimeSinceStartup();
    // Routines started during this phase are appended; they wait at least until the next frame.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (tasks_[i].stopped) continue;
        // Only the innermost awaited routine holds the current wait. When it finishes, its final
        // awaiter resumes the one awaiting it, so a single resume can carry on up the chain.
        Routine::Handle leaf = tasks_[i].root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        auto& p = leaf.promise();
        // A wait begun in frame 10 is passed over in frame 10 and can end in frame 11 at the
        // earliest.
        if (p.waitFrame >= frame) continue;
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::Frame: ready = true; break;
            // The small margin absorbs rounding in the clock: with until at 2.0, a time of
            // 1.9999995 already counts.
            case Routine::Wait::Seconds: ready = now + 1e-6 >= p.until; break;
            case Routine::Wait::RealSeconds: ready = real + 1e-6 >= p.until; break;
            case Routine::Wait::None: ready = false; break;
        }
        if (!ready) continue;
        // Cleared before resuming, because the routine may record its next wait in this same
        // promise and clearing later would erase it. After the resume p may refer to a freed
        // frame.
        p.wait = Routine::Wait::None;
        leaf.resume();
        if (tasks_[i].root.done()) tasks_[i].stopped = true;
    }
    // Free what ended or was stopped; nothing is running now.
    size_t w = 0;
    // Survivors move down in order and the rest is cut off. Tasks started during the phase are
    // included, as one may already be stopped.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].stopped) {
            tasks_[i].host->routines_--;
            tasks_[i].root.destroy();
        } else {
            tasks_[w++] = tasks_[i];
        }
    }
    tasks_.resize(w);
}

// ---- Scene loading
std::map<std::string, std::function<void(Scene&)>>& Scene::Registry() {
    static std::map<std::string, std::function<void(Scene&)>> r;
    return r;
}
void Scene::RegisterScene(const std::string& name, std::function<void(Scene&)> builder) {
    NUBRA_ASSERT(!name.empty() && builder && "RegisterScene needs a name and a builder");
    Registry()[name] = std::move(builder);
}

void Scene::LoadScene(const std::string& name) { DoLoad(name); }

AsyncOperation* Scene::LoadSceneAsync(const std::string& name) {
    pendingLoad_ = std::make_unique<AsyncOperation>();
    pendingLoad_->scene = name;
    pendingLoad_->allowSceneActivation = false;
    pendingLoad_->progress = 0.9f;
    return pendingLoad_.get();
}

// An unknown name leaves the current scene as it is. Otherwise the order matters: destroy the
// roots, drop raw pointers to them, free their routines, free the objects, then build. The map
// iterator stays valid even if a handler registers another scene meanwhile.
void Scene::DoLoad(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("no scene named " + name);
        return;
    }
    // OnDestroy may create objects: index the list.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->persistent_ && !objects_[i]->transform.parent()) Destroy(objects_[i].get());
    // Must run before the objects are erased, because its tests read each component's gameObject.
    CollectGarbage();
    // Objects of the old scene are gone: free them.
    for (auto& t : tasks_)
        if (t.host->destroyed_) t.stopped = true;
    size_t w = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i].stopped) tasks_[i].root.destroy();
        else tasks_[w++] = tasks_[i];
    }
    tasks_.resize(w);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                   objects_.end());
    // Set before the build, so builders and Awake read the new name.
    sceneName_ = name;
    Build(it->second);
}

// Drops pointers to destroyed objects from the working lists but frees nothing; the objects
// themselves stay in objects_ until DoLoad.
void Scene::CollectGarbage() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return c->gameObject->destroyed(); }),
                      components_.end());
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), [](Component* c) { return c->gameObject->destroyed(); }),
                    updaters_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->gameObject->destroyed(); }),
                        pendingStart_.end());
    renderer_->RemoveDestroyed();
}

// ---- The frame
void Scene::Step(double unscaledDt, const FrameInput& input) {
    s_current = this;
    // Cleared at the start, so a request made during this frame is still there when NextWake is
    // asked.
    frameRequested_ = false;
    // 1. clock
    Time::Advance(unscaledDt);
    // 2. input
    Input::SetFrame(input);
    events_->Process(input);
    // 3. main queue (web transfers move on first, so a finished one completes in this frame)
    Services::BeginFrame();
    MainThread::Drain();
    // Comes after the queue, so a completion that allows activation gets its load in this frame,
    // before the update and routine loops begin.
    if (pendingLoad_ && pendingLoad_->allowSceneActivation) {
        // Whoever asked for the load may still hold the operation: it lives as long as the scene.
        finishedLoads_.push_back(std::move(pendingLoad_));
        AsyncOperation* op = finishedLoads_.back().get();
        DoLoad(op->scene);
        op->isDone = true;
        op->progress = 1;
    }
    // 4. update (Start first for components enabled since the last frame)
    if (!pendingStart_.empty()) {
        // Swapped out because Start may enable other components; those join the fresh
        // pendingStart_ and start in the next frame.
        std::vector<Component*> starting;
        starting.swap(pendingStart_);
        for (size_t i = 0; i < starting.size(); ++i) {
            Component* c = starting[i];
            if (!c->started_ && c->isActiveAndEnabled()) {
                c->started_ = true;
                // Into the update pass, at its place in creation order (most start in that order).
                auto at = std::upper_bound(updaters_.begin(), updaters_.end(), c,
                                           [](const Component* a, const Component* b) { return a->order_ < b->order_; });
                // With orders 3, 7, 9 in the list, order 5 goes between 3 and 7. Being in the list
                // now, it can get its first Update in this same frame.
                updaters_.insert(at, c);
                c->Start();
            } else if (!c->started_) {
                pendingStart_.push_back(c);  // starts when it is next enabled
            }
        }
    }
    // Only started components whose class has an Update of its own are visited (the first call of the
    // base one takes a component off the list), in creation order; panels never opened cost nothing.
    bool idle = false;
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (!c->started_ || !c->enabled_ || !c->gameObject->activeInHierarchy_) continue;
        c->Update();
        // Removal waits until the loop is over: erasing here would move the next component into
        // slot i and skip its Update.
        idle = idle || !c->updates_;
    }
    if (idle)
        updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), [](Component* c) { return !c->updates_; }),
                        updaters_.end());
    // 5. routines
    ResumeRoutines();
    // 6. tweens
    tweens_->Advance(Time::deltaTime(), Time::unscaledDeltaTime());
    CollectGarbage();
    // 7. draw list
    if (drawEnabled) BuildDrawList();
    // Read before saving: a write is reported only when there were changes and none remain
    // afterwards.
    const bool dirty = Prefs::dirty();
    Prefs::SaveIfDirty(Time::realtimeSinceStartup());  // after a failed write, only when its retry is due
    wrotePrefs_ = dirty && !Prefs::dirty();
    Services::EndFrame();
}

void Scene::BuildDrawList() {
    std::swap(drawList_, lastDrawList_);
    renderer_->Build(drawList_);
    const auto& now = drawList_.items;
    const auto& before = lastDrawList_.items;
    bool same = now.size() == before.size() && drawList_.clearColor == lastDrawList_.clearColor &&
                drawList_.grayscale == lastDrawList_.grayscale && drawList_.width == lastDrawList_.width &&
                drawList_.height == lastDrawList_.height;
    for (size_t i = 0; same && i < now.size(); ++i) same = now[i].SameAs(before[i]);
    // A texture whose pixels changed in place shows a new picture through the same items.
    std::vector<uint32_t> versions;
    // One entry per item keeps positions comparable: a quad at version 4 followed by an untextured
    // one gives 4, 0, and repainting the texture gives 5, 0.
    versions.reserve(now.size());
    for (const DrawItem& it : now)
        versions.push_back(it.kind == DrawItem::Kind::Quad && it.quad.texture ? it.quad.texture->version : 0);
    same = same && versions == textureVersions_;
    textureVersions_ = std::move(versions);
    pictureChanged_ = !same;
}

void Scene::PassTime(double seconds) {
    if (seconds <= 0) return;
    s_current = this;
    Time::Pass(seconds);
    // Two seconds at a time scale of 0.5 pass as 1 scaled and 2 unscaled seconds.
    tweens_->Advance((float)(seconds * Time::timeScale), (float)seconds);
}

double Scene::NextWake() const {
    if (pictureChanged_ || frameRequested_ || !pendingWake_.empty() ||
        (pendingLoad_ && pendingLoad_->allowSceneActivation) || MainThread::Pending() || Services::Busy())
        return 0;
    // Components waiting on an inactive object start when it is enabled, which a frame will show.
    for (const Component* c : pendingStart_)
        if (!c->started_ && c->isActiveAndEnabled()) return 0;
    const double now = Time::timeD(), real = Time::realtimeSinceStartup();
    const float scale = Time::timeScale;
    double next = tweens_->NextDeadline(scale);
    for (const auto& t : tasks_) {
        if (t.stopped) continue;
        // The same walk as in ResumeRoutines, so the deadline comes from the wait that will be
        // tested there.
        Routine::Handle leaf = t.root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        const auto& p = leaf.promise();
        switch (p.wait) {
            case Routine::Wait::Frame:
            case Routine::Wait::None: return 0;
            case Routine::Wait::Seconds:
                // Turns game time into real time: until 12, now 10 and scale 0.5 give 4 seconds.
                // At scale 0 game time stands still, so the wait sets no deadline.
                if (scale > 0) next = std::min(next, std::max(0.0, (p.until - now) / scale));
                break;
            case Routine::Wait::RealSeconds: next = std::min(next, std::max(0.0, p.until - real)); break;
        }
    }
    return next;
}

void Scene::ApplicationPause(bool paused) {
    s_current = this;
    paused_ = paused;
    // Indexed because a handler may create components and grow the vector. Saving comes last, so
    // preferences the handlers change are included.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && c->gameObject->activeInHierarchy_ && c->enabled_) c->OnApplicationPause(paused);
    }
    Prefs::Save();
}

void Scene::ApplicationQuit() {
    s_current = this;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // Unlike the pause, this also reaches disabled components and inactive objects.
        if (c->awoken_ && !c->gameObject->destroyed_) c->OnApplicationQuit();
    }
    Prefs::Save();
}
