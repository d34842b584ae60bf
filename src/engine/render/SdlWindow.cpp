/*
 * Links the SDL window to the engine's DeviceState in both directions. Raising
 * ActionResolutionChanged reaches the window through Resize; changes made to the window come back
 * as SDL events, which BeginFrame polls and OnSizeChanged writes into the device. m_placement
 * keeps the windowed size even in full screen, so that leaving it can restore that size, and
 * Remember is called once Resize or OnSizeChanged has updated it.
 */
#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/FrameContext.h"

namespace engine {

SdlWindow::SdlWindow(Engine& engine, const std::string& title) : m_engine(engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("# cannot start video : {}", SDL_GetError());
        return;
    }
    // The reference size is used when the desktop's can't be read.
    SDL_Rect desktop{0, 0, static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight)};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        Log::Warning("# the desktop's size is unknown : {}", SDL_GetError());
    }
    m_placement = WindowPlacement::Opening(desktop.w, desktop.h);
    DeviceState& device = engine.Device();
    device.screenWidth = m_placement.width;
    device.screenHeight = m_placement.height;
    device.fullScreen = m_placement.fullScreen;
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | (m_placement.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_placement.width, m_placement.height, flags);
    if (m_window == nullptr) {
        Log::Error("# cannot open a window : {}", SDL_GetError());
        return;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (m_renderer == nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    // Reached only with a window, so the engine calls neither Resize nor BeginFrame without one.
    m_resizeSubscription = engine.Device().ActionResolutionChanged.Subscribe(
        [this](int w, int h, bool full) { Resize(w, h, full); });
    engine.AddSystem(*this);
}

SdlWindow::~SdlWindow() {
    // The constructor registers with the engine only after the window has opened, so without one
    // there's nothing to undo.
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
    // Going full screen leaves the size alone. In a window, a changed size comes back as an SDL
    // event, and OnSizeChanged records it in m_placement.
    if (!fullScreen) SDL_SetWindowSize(m_window, width, height);
    m_placement.fullScreen = fullScreen;
    m_placement.Remember();
}

bool SdlWindow::IsFullScreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

void SdlWindow::ToggleFullScreen() {
    DeviceState& device = m_engine.Device();
    device.fullScreen = !device.fullScreen;
    // Back from full screen the window takes the size it had before.
    if (!device.fullScreen) {
        device.screenWidth = m_placement.width;
        device.screenHeight = m_placement.height;
    }
    // Resize, subscribed to this, does the actual switch. It ignores the size when going full
    // screen; the device gets the full-screen size later, from OnSizeChanged.
    device.ActionResolutionChanged(m_placement.width, m_placement.height, device.fullScreen);
}

void SdlWindow::BeginFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The full-screen keys belong to the window; the game never sees them.
        if (IsFullScreenToggle(event)) {
            ToggleFullScreen();
            continue;
        }
        // Listeners run before the size is updated below, so during a resize event they may still
        // see the old screen size.
        ActionSdlEvent(event);
        if (event.type == SDL_QUIT) m_engine.Device().quitRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            OnSizeChanged(event.window.data1, event.window.data2);
        }
    }
}

void SdlWindow::OnSizeChanged(int width, int height) {
    DeviceState& device = m_engine.Device();
    device.screenWidth = width;
    device.screenHeight = height;
    // SDL_WINDOW_FULLSCREEN_DESKTOP has two bits and shares one with plain SDL_WINDOW_FULLSCREEN,
    // so the whole mask is compared.
    const bool fullScreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                            SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The full-screen size mustn't replace the windowed size kept for the way back.
    if (fullScreen) return;
    m_placement.width = width;
    m_placement.height = height;
    m_placement.Remember();
}

}  // namespace engine
