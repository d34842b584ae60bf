/*
 * Puts a card over the whole window and reports how it went away. Open makes a game object that
 * survives scene changes, stores the time and the callback, then builds the labels and the
 * clickable background. From then on Update's countdown and a click race each other, and both end
 * in Close. ShowFullPage chooses between such a card and a posted callback.
 */
#include "platform/AdCard.h"

#include <fmt/format.h>

#include <tuple>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace platform {

AdCard& AdCard::Open(const std::string& title, float seconds,
                     std::function<void(bool ranOut)> closed) {
    engine::GameObject& object = engine::NewObject("AdCard");
    engine::Engine::Current().DontDestroyOnLoad(object);
    AdCard* card = object.AddComponent<AdCard>();
    card->m_fLeft = seconds;
    card->m_closed = std::move(closed);
    card->Build(title);
    return *card;
}

void AdCard::ShowFullPage(const PlatformConfig& config, MainThreadDispatcher& dispatcher,
                          const std::string& title, std::function<void(bool ranOut)> closed) {
    if (config.showAdCards) {
        Open(title, config.adCardSeconds, std::move(closed));
    } else {
        // Posted rather than called here, so that closed does not run inside the caller's own
        // call. It reports true, as a card that ran its time would.
        dispatcher.Post([closed = std::move(closed)] { closed(true); });
    }
}

void AdCard::Build(const std::string& title) {
    engine::GameObject& root = gameObject();
    auto* uiRoot = root.AddComponent<engine::UIRoot>();
    root.AddComponent<engine::UIPanel>()->Depth(10000);  // over every screen of the game
    uiRoot->OwnEventSystem(root.AddComponent<engine::UIEventSystem>());

    engine::GameObject& back = engine::NewObject("sprCard", &root);
    auto* sprite = back.AddComponent<engine::UISprite>();
    sprite->Shape(engine::ShapeKind::Box);
    sprite->Size(1280.0f, 720.0f);
    sprite->Color(engine::Color::Rgb(0x22313F));
    auto* button = back.AddComponent<engine::UIButton>();
    button->OnClick.Subscribe([this] { Close(false); });

    for (const auto& [text, y, size] :
         {std::tuple{title, 40.0f, 64}, std::tuple{std::string("click to close"), -60.0f, 28}}) {
        engine::GameObject& line = engine::NewObject("labelCard", &root);
        line.transform().LocalPosition({0.0f, y});
        auto* label = line.AddComponent<engine::UILabel>();
        label->Text(text);
        label->FontSize(size);
        label->Color(engine::Color::White());
    }
}

void AdCard::Update() {
    // Unscaled time keeps the card counting while the game's time scale is zero. With 3 seconds
    // left and frames of 0.5, the sixth update reaches 0 and closes it.
    m_fLeft -= engine::Time::UnscaledDeltaTime();
    if (m_fLeft <= 0.0f) Close(true);
}

void AdCard::Close(bool ranOut) {
    // The first reason stands: a later click or update finds the flag set, so closed is reported
    // at most once.
    if (m_bClosed) return;
    m_bClosed = true;
    engine::Destroy(&gameObject());
    // The member is emptied before the call, and an empty callback is allowed.
    if (m_closed) std::exchange(m_closed, {})(ranOut);
}

}  // namespace platform
