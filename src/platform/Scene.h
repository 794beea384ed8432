#pragma once
// The scene: owner of every object, and the frame.
//
// Scene::Step runs one frame in this order:
//   1. clock         unscaled dt from the backend; scaled = dt * Time::timeScale
//   2. input         the frame's pointer and back key (Input)
//   3. main queue    MainThread posts (web and SDK completions), pending scene loads
//   4. update        pending OnEnable / Start, then Update of every active component in creation order
//   5. routines      those that waited a frame, and those whose wait has run out
//   6. tweens        tweens and delayed calls
//   7. draw list     built from sprites, meshes, world text and the UI, handed to the backend by the caller
// Preferences changed during the frame are written at its end.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Assets;
class Tweens;
class EventSystem;
class Renderer2D;

using Prefab = std::function<GameObject*(Scene&)>;

struct AsyncOperation {
    std::string scene;
    bool allowSceneActivation = true;
    bool isDone = false;
    float progress = 0;  // 0.9 while activation is held back, 1 when done
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    static Scene* Current() { return s_current; }  // the scene whose Step or build is running

    // Objects. A created object is active; its components wake at the end of the build that made it.
    // An object's pointer stays valid until the scene load after its Destroy (or the scene's end).
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);  // builds, then wakes
    // At once, for go and its children: inactive, OnDestroy, routines and tweens stopped. The object is
    // kept (destroyed() true) until the next scene load, so pointers held elsewhere never dangle.
    void Destroy(GameObject* go);
    void DontDestroyOnLoad(GameObject* go);
    GameObject* Find(const std::string& name) const;  // first active object of that name
    size_t ObjectCount() const { return objects_.size(); }

    // Named scenes: builders registered once, loaded whole (objects not kept across loads are destroyed).
    static void RegisterScene(const std::string& name, std::function<void(Scene&)> builder);
    void LoadScene(const std::string& name);                     // at once
    AsyncOperation* LoadSceneAsync(const std::string& name);     // replaced at a later frame; valid while the scene lives
    const std::string& activeSceneName() const { return sceneName_; }  // changes at the next load

    // Runs builder as one batch: all objects exist before any component wakes.
    void Build(const std::function<void(Scene&)>& builder);
    void WakePending();  // Awake then OnEnable for components added since the last wake

    void Step(double unscaledDt, const FrameInput& input);
    // Time slept between frames while nothing moved: the clocks and the timers of delayed calls and
    // hidden tweens move on by it, so what fell due in it runs in the coming frame, whose own step stays
    // one frame long (an animation that this frame starts does not leap).
    void PassTime(double unscaledSeconds);
    void ApplicationPause(bool paused);  // OnApplicationPause on every component, then preferences saved
    void ApplicationQuit();              // OnApplicationQuit, preferences saved
    bool paused() const { return paused_; }  // the last ApplicationPause said true
    bool wrotePrefs() const { return wrotePrefs_; }  // the last Step wrote the preferences

    // Valid until the next Step() or BuildDrawList(), which build the next list in its place.
    const DrawList& drawList() const { return drawList_; }
    void BuildDrawList();  // phase 7 alone (benchmarks, screenshots)
    bool drawEnabled = true;

    // Whether the picture needs showing and when the next frame is due, for a host that sleeps between
    // changes. pictureChanged: the last draw list differs from the one before it (items, or the pixels
    // of a texture it draws). NextWake: real seconds until a frame is due (0 = the next frame: something
    // moves, waits a frame, starts or was asked for), infinity when nothing is.
    bool pictureChanged() const { return pictureChanged_; }
    double NextWake() const;
    // Asks for the next frame although nothing on the picture moves (work polled once a frame).
    static void RequestNextFrame() { if (s_current) s_current->frameRequested_ = true; }

    // Routines (normally through Component::StartRoutine).
    RoutineRef StartRoutine(GameObject* host, Routine r);
    void StopRoutine(RoutineRef& ref);
    void StopRoutinesOf(GameObject* host);  // host and its descendants that went inactive
    bool IsRunning(RoutineRef ref) const;
    size_t RoutineCount() const;

    // Textures and sprites made for this scene; they outlive every object of it.
    Assets& assets() { return *assets_; }
    Tweens& tweens() { return *tweens_; }
    EventSystem& events() { return *events_; }
    uint32_t NextOrder() { return ++orderCounter_; }

    // Every component in creation order (destroyed ones excluded at the end of a frame). Creating a
    // component may grow the vector: a loop that calls out indexes it and holds no reference across calls.
    const std::vector<Component*>& allComponents() const { return components_; }

private:
    friend class GameObject;
    friend class Component;
    struct Task {
        uint64_t id;
        GameObject* host;
        Routine::Handle root;
        bool stopped = false;
    };
    void ResumeRoutines();
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);
    void RegisterComponent(Component* c);
    void DeliverEnable(Component* c);
    void DeliverDisable(Component* c);
    void CollectGarbage();
    void DoLoad(const std::string& name);

    std::unique_ptr<Assets> assets_;  // first: freed after the objects that draw them
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> updaters_;  // started components but those whose class has no Update, in creation order
    std::vector<Component*> pendingWake_;
    std::vector<Component*> pendingStart_;
    std::vector<Task> tasks_;
    uint64_t nextTaskId_ = 1;
    int batchDepth_ = 0;
    bool anyDestroyed_ = false;
    bool paused_ = false;
    bool wrotePrefs_ = false;
    uint32_t orderCounter_ = 0;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<Renderer2D> renderer_;
    DrawList drawList_;
    DrawList lastDrawList_;                  // the one before: the pair is swapped at each build
    std::vector<uint32_t> textureVersions_;  // of drawList_'s quads, in order (0 = untextured)
    bool pictureChanged_ = true;
    bool frameRequested_ = false;
    std::string sceneName_;
    std::unique_ptr<AsyncOperation> pendingLoad_;
    std::vector<std::unique_ptr<AsyncOperation>> finishedLoads_;
    static inline Scene* s_current = nullptr;
    static std::map<std::string, std::function<void(Scene&)>>& Registry();
};
