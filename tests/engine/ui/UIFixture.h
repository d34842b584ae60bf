// A headless game with a UI root and an event system fed by a pointer the test moves, in
// reference coordinates.
#pragma once

#include "engine/render/RenderWorld.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRoot.h"
#include "support/HeadlessGame.h"

namespace ui_test {

// Members initialise in the order they stand: the game first, as the objects are created in it,
// and eventObject before MakeEvents, which uses it. The event system's source captures this, so a
// fixture must stay where it was built; a copy's events would still read the first one's pointer.
struct UIFixture {
    testing_support::HeadlessGame game;
    engine::GameObject& root = MakeRoot();
    engine::GameObject& eventObject = engine::NewObject("EventSystem");
    engine::UIEventSystem* events = MakeEvents();
    engine::UIPointer pointer{engine::RenderWorld::ReferenceToScreen({-2000.0f, -2000.0f})};

    engine::GameObject& Child(const char* name, engine::Vector2 at = {},
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& o = engine::NewObject(name, parent != nullptr ? parent : &root);
        o.transform().LocalPosition(at);
        return o;
    }

    // Runs no frame, so a caller that needs the event system to react must run one.
    void MoveTo(engine::Vector2 at) {
        pointer.position = engine::RenderWorld::ReferenceToScreen(at);
    }
    void Press(engine::Vector2 at) {
        MoveTo(at);
        // down lasts for one frame, while held stays set until Release.
        pointer.down = pointer.held = true;
        game.RunFrames(1);
        pointer.down = false;
    }
    void Release(engine::Vector2 at) {
        MoveTo(at);
        pointer.held = false;
        pointer.up = true;
        game.RunFrames(1);
        pointer.up = false;
    }
    void Click(engine::Vector2 at) {
        Press(at);
        Release(at);
    }
    // Moves the held pointer in equal steps, one frame each.
    void DragTo(engine::Vector2 from, engine::Vector2 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            // The first step already leaves the start: (0, -90) to (0, 30) in 4 frames visits y
            // -60, -30, 0 and 30. Without the cast, i / frames would be 0 until the last step.
            MoveTo(from + (to - from) * (static_cast<float>(i) / frames));
            game.RunFrames(1);
        }
    }

  private:
    engine::GameObject& MakeRoot() {
        engine::GameObject& o = engine::NewObject("UIRoot");
        o.AddComponent<engine::UIRoot>();
        return o;
    }
    engine::UIEventSystem* MakeEvents() {
        auto* e = eventObject.AddComponent<engine::UIEventSystem>();
        e->Source([this] { return pointer; });
        return e;
    }
};

}  // namespace ui_test
