// The engine: scenes, objects, templates, clocks and the frame loop.
//
// One frame: systems' BeginFrame (input) -> fixed steps of FixedDeltaTime (FixedUpdate on
// every component, then each system's FixedStep: physics and its callbacks) -> Update ->
// resumed sequences -> LateUpdate -> systems' Draw -> end of frame: destroys, then a
// requested scene load.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace engine {

// A part of the platform driven by the frame loop (input, physics, drawing, audio).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Draw() {}
    // A scene is about to be destroyed (its objects still exist).
    virtual void SceneUnloading(Scene& /*scene*/) {}
};

using SceneBuilder = std::function<void(Scene& scene)>;

// A per-engine service (a registry of renderers, the audio mixer...), created on first use
// and destroyed with the engine.
class EngineService {
  public:
    virtual ~EngineService() = default;
};

struct EngineSettings {
    // The wall clock; a stepped clock starting now when none is given.
    std::unique_ptr<WallClock> clock;
    DeviceState device;
};

class Engine {
  public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return m_sceneBuilders.contains(name); }
    // Replaces the active scene at the end of the frame. An unknown name is logged and
    // changes nothing (returns false).
    bool LoadScene(const std::string& name);
    // Replaces the active scene at once; for start-up and tests.
    bool LoadSceneNow(const std::string& name);
    Scene& ActiveScene() { return *m_active; }
    Scene& PersistentScene() { return m_persistent; }
    // Moves a root object to the persistent scene so that it survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    // Moves a root object (and its tree) into another loaded scene, to live and die with it.
    void MoveGameObjectToScene(GameObject& object, Scene& scene);

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // The first active object of that name (or "Root/Child" path) in the loaded scenes.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // Every active object of that tag in the loaded scenes, depth first.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Templates, and the component types they can name.
    TemplateRegistry& Templates() { return m_templates; }
    ComponentRegistry& Components() { return m_componentTypes; }
    // Builds the named template under parent (or as a root of the active scene); nullptr,
    // with an error line, when no such template exists.
    GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);

    // Frame loop.
    void Frame(double realSeconds);
    void RunFrames(int count);  // frames of one fixed step each
    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);

    // The engine's one T, created on first use.
    template <class T>
    T& Service();

    TimeState& TimeNow() { return m_time; }
    WallClock& Clock() { return *m_clock; }
    DeviceState& Device() { return m_device; }
    bool QuitRequested() const { return m_device.quitRequested; }

    // Defers Awake/OnEnable of components added meanwhile until the outermost scope ends,
    // so that a tree built in one go wakes up whole.
    class BuildScope {
      public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Engine& m_engine;
    };

  private:
    friend class GameObject;
    friend class Component;

    void Register(Component& component);
    void Unregister(Component& component);
    void Wake(Component& component);         // Awake if needed, OnEnable if enabled
    void RunOnEnable(Component& component);  // OnEnable, and Start queued if it has not run
    void StartPending();
    // A started component joins the hook lists; tidying closes their gaps and puts them
    // back in the order of m_components.
    void JoinHookRunners(Component& component);
    void TidyHookRunners();
    void RunFixedSteps();
    // Runs the hook on every running component of its list, and drops from the list those
    // that have shown it idle.
    template <class F>
    void ForEachRunning(Component::FrameHook hook, F&& call);
    void EndOfFrame();
    void DestroyTree(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void UnloadActiveScene();
    void CompactComponents();
    void ForEachLoadedScene(const std::function<bool(Scene&)>& visit) const;

    std::unique_ptr<WallClock> m_clock;
    double m_clockStart = 0.0;
    DeviceState m_device;
    TimeState m_time;

    std::unordered_map<std::string, SceneBuilder> m_sceneBuilders;
    std::unique_ptr<Scene> m_activeOwned;
    Scene* m_active = nullptr;
    Scene m_persistent{"DontDestroyOnLoad"};
    std::string m_pendingScene;

    TemplateRegistry m_templates;
    ComponentRegistry m_componentTypes;
    std::vector<Component*> m_components;
    // For each frame hook, the started components not yet shown idle in it, in the order
    // of m_components: a pass walks only those that may do something, in the same order.
    std::array<std::vector<Component*>, Component::kFrameHooks> m_hookRunners;
    bool m_componentsDirty = false;  // the lists above hold gaps
    std::vector<Ref<GameObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    int m_buildDepth = 0;
    std::vector<Ref<Component>> m_pendingWake;
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<Component>> m_sequenceOwners;  // components that have run a sequence
    std::vector<EngineSystem*> m_systems;
    // The services by a number each type draws on first use, so that the many look-ups of
    // a frame neither hash nor compare type names.
    std::vector<std::unique_ptr<EngineService>> m_services;

    static std::size_t NextServiceIndex();
    template <class T>
    static std::size_t ServiceIndex() {
        static const std::size_t index = NextServiceIndex();
        return index;
    }
};

template <class T>
T& Engine::Service() {
    const std::size_t index = ServiceIndex<T>();
    if (index >= m_services.size() || m_services[index] == nullptr) {
        // Made before its slot is taken: a service may ask for others while it is made.
        auto service = std::make_unique<T>();
        if (index >= m_services.size()) m_services.resize(index + 1);
        m_services[index] = std::move(service);
    }
    return static_cast<T&>(*m_services[index]);
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Component* c : m_components) {
        if (c == nullptr || c->m_destroyPending) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (Component* c : m_components) {
        if (c == nullptr || c->m_destroyPending) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    }
    return found;
}

// Shorthands for game code, on the running engine.
GameObject& NewObject(std::string name, GameObject* parent = nullptr);
GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
GameObject* Find(std::string_view nameOrPath);

}  // namespace engine
