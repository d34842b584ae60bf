#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlWindow::SdlWindow(Engine& engine, const std::string& title) : m_engine(engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("# cannot start video : {}", SDL_GetError());
        return;
    }
    const DeviceState& device = engine.Device();
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                device.screenWidth, device.screenHeight, SDL_WINDOW_RESIZABLE);
    if (m_window == nullptr) {
        Log::Error("# cannot open a window : {}", SDL_GetError());
        return;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (m_renderer == nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    m_resizeSubscription = engine.Device().ActionResolutionChanged.Subscribe(
        [this](int w, int h, bool full) { Resize(w, h, full); });
    engine.AddSystem(*this);
}

SdlWindow::~SdlWindow() {
    if (m_window != nullptr) {
        m_engine.RemoveSystem(*this);
        m_engine.Device().ActionResolutionChanged.Unsubscribe(m_resizeSubscription);
    }
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Resize(int width, int height, bool fullScreen) {
    SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) SDL_SetWindowSize(m_window, width, height);
}

void SdlWindow::BeginFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        ActionSdlEvent(event);
        if (event.type == SDL_QUIT) m_engine.Device().quitRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            m_engine.Device().screenWidth = event.window.data1;
            m_engine.Device().screenHeight = event.window.data2;
        }
    }
}

}  // namespace engine
