// Base of every manager: one instance per type, found in the loaded scenes or created on
// demand. A manager placed in a scene lives and dies with it; one created on demand lives
// for the rest of the run. No duplicate is ever destroyed here.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"

template <class T>
class SceneSingleton : public engine::Component {
  public:
    static T* instance() {
        if (T* live = s_Instance.Get()) return live;
        engine::Engine& engine = engine::Engine::Current();
        s_Instance = engine.FindObjectOfType<T>(true);
        if (!s_Instance) {
            engine::GameObject& object = engine.CreateObject("Singleton " + engine::TypeName<T>());
            T* created = object.AddComponent<T>();  // its Awake runs here, before the slot is set
            if (engine::Application::IsPlaying()) engine.DontDestroyOnLoad(object);
            s_Instance = created;
        }
        return s_Instance.Get();
    }

    // True while a live instance sits in the slot; never creates one.
    static bool HasInstance() { return static_cast<bool>(s_Instance); }

  protected:
    // A deriving class with its own Awake replaces this; it is then stored by instance().
    void Awake() override {
        if (!s_Instance) s_Instance = static_cast<T*>(this);
    }

  private:
    static inline engine::Ref<T> s_Instance;
};
