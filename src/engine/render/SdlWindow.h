// The desktop window: follows the engine's screen resolution, reads the window's events
// (closing it asks the engine to quit) and owns the SDL renderer that frames are drawn with.
#pragma once

#include <string>

#include "engine/core/Engine.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlWindow final : public EngineSystem {
  public:
    // Opens a window titled title at the engine's screen size; Open() tells if it worked.
    SdlWindow(Engine& engine, const std::string& title);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Open() const { return m_window != nullptr; }
    SDL_Renderer* Renderer() const { return m_renderer; }

    // Every window event of the frame, as it is read (input listens here).
    Event<const SDL_Event&> ActionSdlEvent;

    void BeginFrame() override;

  private:
    void Resize(int width, int height, bool fullScreen);

    Engine& m_engine;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SubscriptionId m_resizeSubscription = 0;
};

}  // namespace engine
