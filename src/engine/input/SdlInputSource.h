// The desktop's devices, read from the window's SDL events: the left mouse button, touches,
// the space bar and a game pad's south button press "Fire1"; Escape (or a pad's east button
// or Back) is the back key; Enter (or the pad's south button) presses the focused button, and
// the arrows (the pad's cross or left stick) move the focus. Game pads are opened as they
// are plugged in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputSource.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlInputSource final : public InputSource {
  public:
    // Listens to events (the window's, raised while it polls) and starts SDL's game
    // controller support so that pads report themselves.
    explicit SdlInputSource(Event<const SDL_Event&>& events);
    // Fed through Handle only.
    SdlInputSource() = default;
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Handle(const SDL_Event& event);
    void Collect(InputState& state) override;

    std::size_t ControllerCount() const { return m_controllers.size(); }

  private:
    enum class Kind { Press, Release, WindowPointer, TouchPointer, Text };
    struct Pending {
        Kind kind = Kind::Press;
        InputButton button = InputButton::Fire1;
        InputControl control{};
        float x = 0.0f, y = 0.0f;  // window pixels from the top left, or 0..1 of the window
        std::string text;          // typed
    };
    void Press(InputButton button, InputControl control);
    void Release(InputButton button, InputControl control);
    void PointerAt(Kind kind, float x, float y);
    void ReleaseHeld(const std::function<bool(const InputControl&)>& which);
    // Pushed along an axis, the left stick holds that arrow.
    void StickMoved(std::int32_t pad, std::uint8_t axis, std::int16_t value);
    void AddController(int deviceIndex);
    void RemoveController(std::int32_t instanceId);

    Subscription m_subscription;
    bool m_bControllerSystem = false;
    std::vector<Pending> m_pending;
    std::vector<std::pair<InputButton, InputControl>> m_held;  // released if focus is lost
    std::vector<_SDL_GameController*> m_controllers;
};

}  // namespace engine
