// A stepped physics game for the stage objects: their component types, a "Clones" object for
// what they create, objects built from template text, and a small ball template to fire.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "stage/StageComponents.h"
#include "support/PhysicsGame.h"

namespace stage_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class StageObjectTest : public ::testing::Test {
  protected:
    StageObjectTest() {
        RegisterStageComponents(Engine().Components());
        m_clones = &engine::NewObject("Clones");
        Engine().Templates().Register(kBall, [](GameObject& root) {
            root.AddComponent<engine::Rigidbody2D>()->GravityScale(0.0f);
            root.AddComponent<engine::CircleCollider2D>()->Radius(0.25f);
        });
    }
    ~StageObjectTest() override { testing_support::ResetGameStatics(); }

    static constexpr const char* kBall = "Test/Ball";

    engine::Engine& Engine() { return m_game.Engine(); }
    void RunSeconds(float seconds) { m_game.RunSeconds(seconds); }
    void RunFrames(int frames) { m_game.RunFrames(frames); }
    template <class P>
    bool RunUntil(P&& predicate, int maxFrames = 1000) {
        return m_game.RunUntil(std::forward<P>(predicate), maxFrames);
    }

    // An instance of a template given as XML text, at a world position.
    GameObject& Build(std::string_view xml, Vector3 position = {}) {
        const std::string name = "Test/Object" + std::to_string(++m_nTemplates);
        EXPECT_TRUE(engine::TemplateLoader::Load(Engine(), name, xml));
        GameObject* object = Engine().Instantiate(name);
        object->transform().Position(position);
        return *object;
    }
    // A dynamic ball without gravity, moving at that velocity.
    GameObject& Ball(const std::string& name, Vector2 position, Vector2 velocity,
                     const std::string& tag = "Untagged") {
        GameObject& ball = engine::NewObject(name);
        ball.Tag(tag);
        ball.transform().Position(position);
        auto* body = ball.AddComponent<engine::Rigidbody2D>();
        body->GravityScale(0.0f);
        body->Velocity(velocity);
        ball.AddComponent<engine::CircleCollider2D>()->Radius(0.25f);
        return ball;
    }
    // What the stage objects have created so far (and not yet removed).
    std::vector<GameObject*> Clones() const {
        std::vector<GameObject*> clones;
        for (std::size_t i = 0; i < m_clones->ChildCount(); ++i) {
            if (!m_clones->Child(i)->DestroyPending()) clones.push_back(m_clones->Child(i));
        }
        return clones;
    }

  private:
    testing_support::PhysicsGame m_game;
    GameObject* m_clones = nullptr;
    int m_nTemplates = 0;
};

}  // namespace stage_test
