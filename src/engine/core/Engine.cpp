/*
 * Runs the frame loop and manages scenes, object lifetimes and the order in which component hooks
 * run. A new component passes through Wake, which calls Awake and OnEnable, to the start queue;
 * StartPending then calls Start and enters it in the per-hook lists that Frame walks. Destroy and
 * LoadScene only queue their work, which EndOfFrame carries out after drawing. Hooks may create or
 * destroy objects along the way, so component lists get null gaps that are closed between walks,
 * and queues hold Refs that are tested before use.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/core/BuiltInComponents.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// "ui/menu/Button" gives "Button"; a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Depth-first, parent before children. An inactive object hides its whole subtree, since nothing
// below it can be active in the hierarchy.
GameObject* FindActiveByName(GameObject& object, std::string_view name) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (GameObject* found = FindActiveByName(*object.Child(i), name)) return found;
    }
    return nullptr;
}

GameObject* FindActiveByTag(GameObject& object, std::string_view tag) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.CompareTag(tag)) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (GameObject* found = FindActiveByTag(*object.Child(i), tag)) return found;
    }
    return nullptr;
}

void CollectActiveByTag(GameObject& object, std::string_view tag, std::vector<GameObject*>& found) {
    if (!object.ActiveInHierarchy()) return;
    if (object.CompareTag(tag)) found.push_back(&object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectActiveByTag(*object.Child(i), tag, found);
    }
}
}  // namespace

Engine::Engine(EngineSettings settings)
    : m_clock(settings.clock ? std::move(settings.clock)
                             : std::make_unique<SteppedWallClock>(SystemWallClock().Now())),
      m_device(std::move(settings.device)),
      m_activeOwned(std::make_unique<Scene>("")),
      m_active(m_activeOwned.get()) {
    // Subtracted in Frame, so realtimeSinceStartup counts from the engine's creation, whatever the
    // clock's own origin.
    m_clockStart = m_clock->Now();
    g_current = this;
    RegisterBuiltInComponents(m_componentTypes);
}

Engine::~Engine() {
    // Every object gets its OnDisable and OnDestroy while both scenes still exist, so that
    // a hook which creates or finds objects on the way out finds a scene to use. Objects
    // created that late are freed without hooks.
    for (EngineSystem* system : m_systems) system->SceneUnloading(*m_active);
    for (Scene* scene : {m_active, &m_persistent}) {
        const std::size_t count = scene->m_roots.size();
        for (std::size_t i = 0; i < count; ++i) DestroyTree(*scene->m_roots[i]);
    }
    m_activeOwned.reset();
    m_active = nullptr;
    m_persistent.m_roots.clear();
    // A later engine may have made itself current; then its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

std::size_t Engine::NextServiceIndex() {
    static std::atomic<std::size_t> s_nNext{0};
    return s_nNext++;
}

Engine& Engine::Current() {
    return *g_current;
}
bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    m_sceneBuilders[name] = std::move(builder);
}

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("# unknown scene : {}", name);
        return false;
    }
    // Only the last name requested in a frame counts; the current scene stays until EndOfFrame
    // switches.
    m_pendingScene = name;
    return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("# unknown scene : {}", name);
        return false;
    }
    // Copied, because UnloadActiveScene frees the scene that holds the name.
    const std::string previous = m_active->Name();
    UnloadActiveScene();
    m_activeOwned = std::make_unique<Scene>(name);
    m_active = m_activeOwned.get();
    Log::Debug("> scene : {} -> {}", previous, name);
    // Components the builder adds stay asleep until this scope ends, so Awake can find the
    // complete scene.
    BuildScope scope(*this);
    m_sceneBuilders.at(name)(*m_active);
    return true;
}

void Engine::UnloadActiveScene() {
    for (EngineSystem* system : m_systems) system->SceneUnloading(*m_active);
    std::vector<Ref<GameObject>> roots;
    // DestroyTree runs hooks that may change the root list, so the walk uses its own copy, and
    // each Ref is tested in case its object has gone.
    for (const auto& root : m_active->m_roots) roots.emplace_back(root.get());
    for (const Ref<GameObject>& root : roots) {
        if (root) DestroyTree(*root);
    }
    m_activeOwned.reset();
    m_active = nullptr;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.Parent() != nullptr) {
        Log::Warning("# only root objects can survive scene loads : {}", object.Name());
        return;
    }
    MoveGameObjectToScene(object, m_persistent);
}

void Engine::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    if (object.Parent() != nullptr) {
        Log::Warning("# only root objects can change scenes : {}", object.Name());
        return;
    }
    if (&object.GetScene() == &scene) return;
    scene.m_roots.push_back(object.Detach());
    object.MoveToScene(scene);
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    Scene& scene = parent != nullptr ? *parent->m_scene : *m_active;
    auto object = std::make_unique<GameObject>(*this, scene, std::move(name));
    GameObject& ref = *object;
    if (parent != nullptr) {
        parent->Adopt(std::move(object));
        // An object created under an inactive parent starts inactive too, so Wake leaves its
        // components alone until it becomes active.
        ref.m_activeInHierarchy = parent->m_activeInHierarchy;
    } else {
        scene.m_roots.push_back(std::move(object));
    }
    return ref;
}

void Engine::Destroy(GameObject* object) {
    if (object == nullptr || object->m_destroyPending) return;
    // The flag keeps a second request out of the queue. It sits on the object alone, so its
    // components still get their frame hooks until EndOfFrame.
    object->m_destroyPending = true;
    m_destroyObjects.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->m_destroyPending) return;
    // Unlike the components of a destroyed object, this one is skipped by ForEachRunning from now
    // on, though it is freed only in EndOfFrame.
    component->m_destroyPending = true;
    m_destroyComponents.emplace_back(component);
}

void Engine::ForEachLoadedScene(const std::function<bool(Scene&)>& visit) const {
    // A visitor returns true to stop, so the active scene wins over the persistent one when both
    // hold a match.
    if (m_active != nullptr && visit(*m_active)) return;
    visit(const_cast<Scene&>(m_persistent));
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    GameObject* found = nullptr;
    const auto slash = nameOrPath.find('/');
    ForEachLoadedScene([&](Scene& scene) {
        for (const auto& root : scene.m_roots) {
            if (slash == std::string_view::npos) {
                found = FindActiveByName(*root, nameOrPath);
            } else if (root->Name() == nameOrPath.substr(0, slash) && root->ActiveInHierarchy()) {
                // For "Hud/Panel/Title" the root must be named "Hud", and "Panel/Title" is looked
                // up below it. A name without a slash matches at any depth. If one root fails, the
                // next root with that name is tried.
                GameObject* o = root->Find(nameOrPath.substr(slash + 1));
                found = o != nullptr && o->ActiveInHierarchy() ? o : nullptr;
            }
            if (found != nullptr) return true;
        }
        return false;
    });
    return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachLoadedScene([&](Scene& scene) {
        for (const auto& root : scene.m_roots) {
            if ((found = FindActiveByTag(*root, tag)) != nullptr) return true;
        }
        return false;
    });
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachLoadedScene([&](Scene& scene) {
        for (const auto& root : scene.m_roots) CollectActiveByTag(*root, tag, found);
        return false;
    });
    return found;
}

GameObject* Engine::Instantiate(const std::string& name, GameObject* parent) {
    const TemplateFactory* factory = m_templates.Find(name);
    if (factory == nullptr) {
        Log::Error("# template not found : {}", name);
        return nullptr;
    }
    // The factory fills the whole tree before anything in it wakes. If this is the outermost
    // scope, Awake and OnEnable have run by the time the caller gets the pointer; Start follows in
    // the next StartPending.
    BuildScope scope(*this);
    GameObject& root = CreateObject(LastSegment(name), parent);
    (*factory)(root);
    return &root;
}

void Engine::AddSystem(EngineSystem& system) {
    m_systems.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    std::erase(m_systems, &system);
}

void Engine::Register(Component& component) {
    component.m_slot = m_components.size();
    m_components.push_back(&component);
}

void Engine::Unregister(Component& component) {
    // A slot no longer holding the component (dropped from a hook list) is left as it is.
    const auto leave = [&](std::vector<Component*>& list, std::size_t slot) {
        if (slot < list.size() && list[slot] == &component) {
            // Erasing would shift the slots of the components behind it and disturb a walk in
            // progress; the gap is closed later.
            list[slot] = nullptr;
            m_componentsDirty = true;
        }
    };
    leave(m_components, component.m_slot);
    for (std::size_t hook = 0; hook < Component::kFrameHooks; ++hook) {
        leave(m_hookRunners[hook], component.m_hookSlots[hook]);
    }
}

void Engine::Wake(Component& component) {
    if (m_buildDepth > 0) {
        m_pendingWake.emplace_back(&component);
        return;
    }
    if (component.m_destroyPending || !component.m_owner->m_activeInHierarchy) return;
    if (!component.m_awoken) {
        component.m_awoken = true;
        component.Awake();
    }
    // Checked again because Awake may have disabled the component, deactivated its owner or
    // destroyed it.
    if (component.m_enabled && component.m_owner->m_activeInHierarchy &&
        !component.m_destroyPending) {
        RunOnEnable(component);
    }
}

void Engine::RunOnEnable(Component& component) {
    component.OnEnable();
    // Disabling and enabling before Start queues it twice; StartPending drops the second entry
    // because m_started is set by then.
    if (!component.m_started) m_startQueue.emplace_back(&component);
}

Engine::BuildScope::BuildScope(Engine& engine) : m_engine(engine) {
    ++m_engine.m_buildDepth;
}

Engine::BuildScope::~BuildScope() {
    if (--m_engine.m_buildDepth > 0) return;
    while (!m_engine.m_pendingWake.empty()) {
        // The batch is moved out because an Awake may open its own scope, which fills and drains
        // m_pendingWake while this one is walked.
        auto pending = std::move(m_engine.m_pendingWake);
        m_engine.m_pendingWake.clear();
        for (const Ref<Component>& c : pending) {
            if (c) m_engine.Wake(*c);
        }
    }
}

template <class F>
void Engine::ForEachRunning(Component::FrameHook hook, F&& call) {
    std::vector<Component*>& runners = m_hookRunners[hook];
    // Components started meanwhile wait for the next pass. A hook may destroy components
    // or show itself idle: they leave gaps, closed between passes.
    const std::size_t count = runners.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = runners[i];
        if (c == nullptr) continue;
        // Idle is tracked per hook: a component that leaves the Update list can stay in the
        // LateUpdate list.
        if ((c->m_nIdleHooks & Component::IdleBit(hook)) != 0) {
            runners[i] = nullptr;
            m_componentsDirty = true;
        } else if (c->m_enabled && !c->m_destroyPending && c->m_owner->m_activeInHierarchy) {
            call(*c);
        }
    }
}

void Engine::StartPending() {
    // A component queued but disabled meanwhile is queued again when it is enabled.
    const auto queue = std::exchange(m_startQueue, {});
    bool bJoined = false;
    for (const Ref<Component>& ref : queue) {
        Component* c = ref.Get();
        if (c != nullptr && !c->m_started && c->IsActiveAndEnabled() && !c->m_destroyPending) {
            c->m_started = true;
            // Before Start, which may already destroy it.
            JoinHookRunners(*c);
            bJoined = true;
            c->Start();
        }
    }
    if (bJoined) TidyHookRunners();
}

void Engine::JoinHookRunners(Component& component) {
    for (std::size_t hook = 0; hook < Component::kFrameHooks; ++hook) {
        component.m_hookSlots[hook] = m_hookRunners[hook].size();
        m_hookRunners[hook].push_back(&component);
    }
}

void Engine::TidyHookRunners() {
    // Slots follow the order components were added in, and compaction keeps that order.
    // Starters mostly join in that order too; only one added early and started late needs
    // the sort.
    const auto bySlot = [](const Component* a, const Component* b) {
        return a->m_slot < b->m_slot;
    };
    for (std::size_t hook = 0; hook < Component::kFrameHooks; ++hook) {
        std::vector<Component*>& runners = m_hookRunners[hook];
        // Gaps go first, because bySlot dereferences its arguments. With slots 1 and 5 running, a
        // late starter with slot 2 gives 1, 5, 2, sorted to 1, 2, 5.
        std::erase(runners, nullptr);
        if (!std::is_sorted(runners.begin(), runners.end(), bySlot)) {
            std::sort(runners.begin(), runners.end(), bySlot);
        }
        // Erasing and sorting both move entries, and Unregister relies on these positions.
        for (std::size_t i = 0; i < runners.size(); ++i) runners[i]->m_hookSlots[hook] = i;
    }
}

void Engine::RunFixedSteps() {
    const double step = m_time.fixedDeltaTime;
    // With a step of 0.02 and time at 0.05, fixedTime goes from 0 to 0.04 in two steps and the
    // other 0.01 carries over. The small tolerance stops rounding from delaying a step that is
    // due.
    while (m_time.fixedTime + step <= m_time.time + 1e-7) {
        m_time.fixedTime += step;
        m_time.inFixedStep = true;
        ForEachRunning(Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
        for (EngineSystem* system : m_systems) system->FixedStep(m_time.fixedDeltaTime);
        m_time.inFixedStep = false;
    }
}

void Engine::Frame(double realSeconds) {
    m_clock->Advance(realSeconds);
    m_time.frameCount += 1;
    // A long stall is cut down: with a maximum of 0.1, a 2 s frame moves game time by 0.1 s at
    // timeScale 1, about five fixed steps of 0.02 instead of a hundred. realtimeSinceStartup is
    // not capped and follows the clock.
    m_time.unscaledDeltaTime = std::min(static_cast<float>(realSeconds), m_time.maximumDeltaTime);
    m_time.deltaTime = m_time.unscaledDeltaTime * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    m_time.unscaledTime += m_time.unscaledDeltaTime;
    m_time.realtimeSinceStartup = m_clock->Now() - m_clockStart;

    for (EngineSystem* system : m_systems) system->BeginFrame();
    StartPending();
    RunFixedSteps();
    // Catches components enabled by the first round of Starts or in the fixed steps, so they start
    // before this frame's Update.
    StartPending();
    ForEachRunning(Component::kUpdateHook, [](Component& c) { c.Update(); });

    const std::size_t owners = m_sequenceOwners.size();
    for (std::size_t i = 0; i < owners; ++i) {
        Component* c = m_sequenceOwners[i].Get();
        // m_enabled is not asked: sequences go on while their component is disabled, and pause
        // while its object is inactive.
        if (c != nullptr && !c->m_destroyPending && c->m_owner->m_activeInHierarchy) {
            c->ResumeCoroutines();
        }
    }

    ForEachRunning(Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
    for (EngineSystem* system : m_systems) system->Draw();
    EndOfFrame();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !QuitRequested(); ++i) Frame(m_time.fixedDeltaTime);
}

void Engine::EndOfFrame() {
    // OnDisable and OnDestroy may queue more destroys, so rounds repeat until both queues are
    // empty.
    while (!m_destroyComponents.empty() || !m_destroyObjects.empty()) {
        auto components = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (const Ref<Component>& c : components) {
            if (c) DestroyNow(*c);
        }
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (const Ref<GameObject>& o : objects) {
            if (o) DestroyNow(*o);
        }
    }
    // The name is cleared before loading, so a LoadScene call made while the new scene is built or
    // wakes is kept for the next frame.
    if (!m_pendingScene.empty()) LoadSceneNow(std::exchange(m_pendingScene, {}));
    CompactComponents();
}

// Runs the teardown hooks, parent before children, but frees nothing. m_destroyed makes them run
// once per component, and one that never had Awake gets none. The loops use indices and reread the
// size because a hook may add components or children.
void Engine::DestroyTree(GameObject& object) {
    object.m_destroyPending = true;
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        c.m_destroyPending = true;
        if (c.m_destroyed) continue;
        c.m_destroyed = true;
        if (!c.m_awoken) continue;
        if (c.m_enabled && object.m_activeInHierarchy) c.OnDisable();
        c.StopAllCoroutines();
        c.OnDestroy();
    }
    for (std::size_t i = 0; i < object.m_children.size(); ++i) DestroyTree(*object.m_children[i]);
}

void Engine::DestroyNow(GameObject& object) {
    DestroyTree(object);
    // The hooks ran while the tree was whole; dropping the owning pointer now frees the object
    // with its children.
    object.Detach().reset();
}

void Engine::DestroyNow(Component& component) {
    GameObject& owner = *component.m_owner;
    // DestroyTree may have run the hooks already; then only the freeing is left.
    if (!component.m_destroyed) {
        component.m_destroyed = true;
        if (component.m_awoken) {
            if (component.m_enabled && owner.m_activeInHierarchy) component.OnDisable();
            component.StopAllCoroutines();
            component.OnDestroy();
        }
    }
    std::erase_if(owner.m_components, [&](const auto& c) { return c.get() == &component; });
}

void Engine::CompactComponents() {
    if (!m_componentsDirty) return;
    std::erase_if(m_sequenceOwners, [](const Ref<Component>& c) { return !c; });
    std::erase(m_components, nullptr);
    // Must come before TidyHookRunners, which sorts by m_slot.
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_slot = i;
    TidyHookRunners();
    m_componentsDirty = false;
}

GameObject& NewObject(std::string name, GameObject* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}
GameObject* Instantiate(const std::string& name, GameObject* parent) {
    return Engine::Current().Instantiate(name, parent);
}
void Destroy(GameObject* object) {
    Engine::Current().Destroy(object);
}
void Destroy(Component* component) {
    Engine::Current().Destroy(component);
}
GameObject* Find(std::string_view nameOrPath) {
    return Engine::Current().Find(nameOrPath);
}

}  // namespace engine
