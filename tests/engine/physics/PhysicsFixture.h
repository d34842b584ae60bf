// Small builders for physics tests: boxes, balls and ground in a headless game that steps
// physics, and a component that writes down the contact and trigger hooks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/PhysicsGame.h"

namespace physics_test {

using engine::GameObject;
using engine::Vector2;

// One line per hook: "enter Other", "exit Other", "hit Other".
class ContactLog : public engine::Component {
  public:
    // Stores a copy of the collision beside the line, so a test can look at its details after the
    // hook has returned. The pointers inside it are good only while the objects they lead to
    // exist.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        lines.push_back("hit " + collision.gameObject->Name());
        collisions.push_back(collision);
    }
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        lines.push_back("enter " + other.gameObject().Name());
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        lines.push_back("exit " + other.gameObject().Name());
    }

    // Solid contacts and triggers share this one list, so it also shows their order. Names are
    // copied, so a line stays readable after the other object is destroyed.
    std::vector<std::string> lines;
    std::vector<engine::Collision2D> collisions;
};

// Each test gets a new fixture and so a game and world of its own; no bodies carry over from one
// test to the next.
class PhysicsTest : public ::testing::Test {
  protected:
    engine::Engine& Engine() { return m_game.Engine(); }
    engine::PhysicsWorld& World() { return m_game.World(); }
    void RunSeconds(float seconds) { m_game.RunSeconds(seconds); }
    void RunFrames(int frames) { m_game.RunFrames(frames); }

    // The position is relative to the parent when there is one, with z set to 0.
    GameObject& Object(const std::string& name, Vector2 position, GameObject* parent = nullptr) {
        GameObject& object = Engine().CreateObject(name, parent);
        object.transform().LocalPosition({position.x, position.y, 0.0f});
        return object;
    }
    // A static box (no body) of that size, centred there.
    GameObject& Ground(Vector2 position = {0, -0.5f}, Vector2 size = {20, 1},
                       const std::string& name = "Ground") {
        // With the defaults the top face lies at y = 0: the centre at -0.5 plus half the height of
        // 1. A unit box placed at y = 0.5 therefore rests on it exactly.
        GameObject& ground = Object(name, position);
        ground.AddComponent<engine::BoxCollider2D>()->Size(size);
        return ground;
    }
    GameObject& Box(const std::string& name, Vector2 position, Vector2 size = {1, 1},
                    engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        GameObject& box = Object(name, position);
        box.AddComponent<engine::Rigidbody2D>()->BodyType(type);
        box.AddComponent<engine::BoxCollider2D>()->Size(size);
        return box;
    }
    GameObject& Ball(const std::string& name, Vector2 position, float radius = 0.5f) {
        GameObject& ball = Object(name, position);
        ball.AddComponent<engine::Rigidbody2D>();
        ball.AddComponent<engine::CircleCollider2D>()->Radius(radius);
        return ball;
    }
    // The object must have a Rigidbody2D; the pointer is followed without a check, so Ground
    // objects do not qualify.
    static engine::Rigidbody2D& Body(GameObject& object) {
        return *object.GetComponent<engine::Rigidbody2D>();
    }
    // Position in the world, unlike the local one Object sets; the two differ for an object under
    // a moved parent.
    static Vector2 Where(const GameObject& object) { return object.transform().Position().XY(); }

  private:
    testing_support::PhysicsGame m_game;
};

}  // namespace physics_test
