// Weak handles to engine objects and components: a Ref tests empty once its target has
// been destroyed, so that a reference kept across frames never dangles.
#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at.
class Trackable {
  public:
    Trackable() : m_anchor(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    std::weak_ptr<char> Anchor() const { return m_anchor; }

  private:
    std::shared_ptr<char> m_anchor;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target)  // NOLINT: a pointer converts to its handle
        : m_target(target),
          // Through the base: a joint's own Anchor() (its pivot) hides this one.
          m_anchor(target != nullptr ? static_cast<const Trackable*>(target)->Anchor()
                                     : std::weak_ptr<char>{}) {}
    template <class U>
    Ref(const Ref<U>& other)  // NOLINT: derived to base
        : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return m_anchor.expired() ? nullptr : m_target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return !m_anchor.expired(); }
    void Reset() { *this = Ref(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

  private:
    T* m_target = nullptr;
    std::weak_ptr<char> m_anchor;
};

}  // namespace engine
