// The desktop window: opens at the size it was left at (or one that suits the desktop),
// follows the engine's screen resolution, toggles full screen with F11 or Alt+Enter, reads
// the window's events (closing it asks the engine to quit) and owns the SDL renderer that
// frames are drawn with.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlWindow final : public EngineSystem {
  public:
    // Opens a window titled title and sets the engine's screen to its size; Open() tells if
    // it worked.
    SdlWindow(Engine& engine, const std::string& title);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Open() const { return m_window != nullptr; }
    SDL_Renderer* Renderer() const { return m_renderer; }

    // Every window event of the frame, as it is read (input listens here).
    Event<const SDL_Event&> ActionSdlEvent;

    void BeginFrame() override;

    // F11 or Alt+Enter pressed (not held down): the keys that toggle full screen.
    static bool IsFullScreenToggle(const SDL_Event& event);

  private:
    void Resize(int width, int height, bool fullScreen);
    void ToggleFullScreen();
    void OnSizeChanged(int width, int height);

    Engine& m_engine;
    // The windowed size (kept while full screen, for the way back) and the full-screen flag.
    WindowPlacement m_placement;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SubscriptionId m_resizeSubscription = 0;
};

}  // namespace engine
