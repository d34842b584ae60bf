/*
 * Builds components the way a template does: a loader is looked up by its XML name, given a map of
 * text fields, and the finished component is read back through its getters. Links to other objects
 * take a second step, because the loader only records a path and a callback in the field reader,
 * and the test takes these out and calls them with an object. Bad text must leave the default in
 * place and write an error line that tells where it came from.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SurfaceEffector2D.h"
#include "engine/physics/TargetJoint2D.h"

namespace physics_test {
namespace {

// Holds a registry of its own, filled before each test, and the reader of the latest Load, which
// has to outlive the call because the references are taken from it afterwards.
class Loaders : public PhysicsTest {
  protected:
    void SetUp() override { engine::RegisterPhysicsComponents(m_registry); }

    // Finds the loader, wraps the fields in a new reader and runs the loader on the object. The
    // result is null if the name is unknown or the component made is not a T.
    template <class T>
    T* Load(GameObject& object, const char* xmlName,
            std::map<std::string, std::string, std::less<>> fields) {
        const engine::ComponentLoader* loader = m_registry.Find(xmlName);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves by hand.
        EXPECT_NE(loader, nullptr) << xmlName;
        if (loader == nullptr) return nullptr;
        // Replaces the reader of the previous Load, and with it any references not yet taken. The
        // second argument is the origin that error lines quote, such as "Prefabs/Test:Odd".
        m_reader = std::make_unique<engine::FieldReader>(std::move(fields),
                                                         "Prefabs/Test:" + object.Name());
        return dynamic_cast<T*>((*loader)(object, *m_reader));
    }
    // Needs an earlier Load that found its loader; before that there is no reader to return.
    engine::FieldReader& Reader() { return *m_reader; }

  private:
    engine::ComponentRegistry m_registry;
    std::unique_ptr<engine::FieldReader> m_reader;
};

TEST_F(Loaders, EveryComponentReadsItsFields) {
    GameObject& hand = Object("Hand", {0, 0});
    auto* body = Load<engine::Rigidbody2D>(hand, "Rigidbody2D",
                                           {{"bodyType", "Kinematic"},
                                            {"gravityScale", "0.3"},
                                            {"drag", "0.5"},
                                            {"angularDrag", "2"},
                                            {"mass", "4"},
                                            {"simulated", "false"},
                                            {"freezeRotation", "true"}});
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(body->GravityScale(), 0.3f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 2.0f);
    EXPECT_FLOAT_EQ(body->Mass(), 4.0f);
    EXPECT_FALSE(body->Simulated());
    EXPECT_TRUE(body->FreezeRotation());

    auto* box = Load<engine::BoxCollider2D>(hand, "BoxCollider2D",
                                            {{"size", "2 3"},
                                             {"offset", "0.5 -1"},
                                             {"isTrigger", "true"},
                                             {"density", "2"},
                                             {"friction", "0.1"},
                                             {"bounciness", "0.8"}});
    ASSERT_NE(box, nullptr);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(box->Size(), (Vector2{2, 3}));
    EXPECT_EQ(box->Offset(), (Vector2{0.5f, -1}));
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_FLOAT_EQ(box->Density(), 2.0f);
    EXPECT_FLOAT_EQ(box->Friction(), 0.1f);
    EXPECT_FLOAT_EQ(box->Bounciness(), 0.8f);
    EXPECT_FLOAT_EQ(
        Load<engine::CircleCollider2D>(hand, "CircleCollider2D", {{"radius", "0.7"}})->Radius(),
        0.7f);
    // Semicolons part the points and a space parts x from y, so this text holds three points.
    EXPECT_EQ(
        Load<engine::PolygonCollider2D>(hand, "PolygonCollider2D", {{"points", "0 0; 1 0; 0 1"}})
            ->Points()
            .size(),
        3u);
    EXPECT_EQ(
        Load<engine::EdgeCollider2D>(hand, "EdgeCollider2D", {{"points", "0 0; 5 0"}})->Points(),
        (std::vector<Vector2>{{0, 0}, {5, 0}}));
    // No fields at all: the loader must still produce a component.
    EXPECT_NE(Load<engine::MeshCollider>(hand, "MeshCollider", {}), nullptr);

    auto* target = Load<engine::TargetJoint2D>(
        hand, "TargetJoint2D",
        {{"anchor", "0 0.2"}, {"maxForce", "85"}, {"frequency", "3"}, {"dampingRatio", "0.4"}});
    EXPECT_EQ(target->Anchor(), (Vector2{0, 0.2f}));
    EXPECT_FLOAT_EQ(target->MaxForce(), 85.0f);
    EXPECT_FLOAT_EQ(target->Frequency(), 3.0f);
    EXPECT_FLOAT_EQ(target->DampingRatio(), 0.4f);

    // A joint's connected body is a path in the template, resolved once the tree exists.
    GameObject& arm = Object("Arm", {0, 1});
    // The hinge stores a Rigidbody2D, not an object, so the arm needs one before the reference is
    // assigned.
    arm.AddComponent<engine::Rigidbody2D>();
    auto* hinge = Load<engine::HingeJoint2D>(hand, "HingeJoint2D",
                                             {{"connectedBody", "Arm"},
                                              {"anchor", "0 0.5"},
                                              {"useLimits", "true"},
                                              {"lowerAngle", "-30"},
                                              {"upperAngle", "45"},
                                              {"useMotor", "true"},
                                              {"motorSpeed", "90"},
                                              {"maxMotorTorque", "20"}});
    // Must come before the next Load, which puts a new reader in place of this one.
    auto references = Reader().TakeReferences();
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0].path, "Arm");
    // The test plays the part of whoever resolves the path: it hands over the arm itself, and the
    // callback picks out the arm's body and gives it to the hinge.
    references[0].assign(arm);
    EXPECT_EQ(hinge->ConnectedBody(), arm.GetComponent<engine::Rigidbody2D>());
    EXPECT_TRUE(hinge->UseLimits());
    EXPECT_FLOAT_EQ(hinge->LowerAngle(), -30.0f);
    EXPECT_FLOAT_EQ(hinge->UpperAngle(), 45.0f);
    EXPECT_TRUE(hinge->UseMotor());
    EXPECT_FLOAT_EQ(hinge->MotorSpeed(), 90.0f);
    EXPECT_FLOAT_EQ(hinge->MaxMotorTorque(), 20.0f);
    EXPECT_FLOAT_EQ(
        Load<engine::FixedJoint2D>(hand, "FixedJoint2D", {{"frequency", "2"}})->Frequency(), 2.0f);

    GameObject& wind = Object("Wind", {0, 0});
    auto* area = Load<engine::AreaEffector2D>(wind, "AreaEffector2D",
                                              {{"forceMagnitude", "-12"}, {"forceAngle", "30"}});
    // The sign must survive loading, since a negative force is a valid value that blows the other
    // way.
    EXPECT_FLOAT_EQ(area->ForceMagnitude(), -12.0f);
    EXPECT_FLOAT_EQ(area->ForceAngle(), 30.0f);
    EXPECT_FLOAT_EQ(
        Load<engine::SurfaceEffector2D>(wind, "SurfaceEffector2D", {{"speed", "4"}})->Speed(),
        4.0f);
}

// Three bad fields give three error lines: an unknown word, a negative mass and a drag that is not
// a number. None of them stops the component from being made.
TEST_F(Loaders, BadFieldsKeepDefaultsWithAnErrorLine) {
    engine::LogCapture log;
    GameObject& object = Object("Odd", {0, 0});
    auto* body = Load<engine::Rigidbody2D>(
        object, "Rigidbody2D", {{"bodyType", "Floating"}, {"mass", "-2"}, {"drag", "nan"}});
    EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Dynamic);
    // The refused mass must not count as a mass set by hand, so the body goes on working out its
    // own.
    EXPECT_TRUE(body->UseAutoMass());
    EXPECT_FLOAT_EQ(body->Drag(), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("Prefabs/Test:Odd"));
    EXPECT_TRUE(log.Contains("bodyType = \"Floating\" is not Dynamic, Kinematic or Static"));

    // Drops the three earlier lines, so the check at the end can only match what the reference
    // logs.
    log.Clear();
    Load<engine::HingeJoint2D>(object, "HingeJoint2D", {{"connectedBody", "Odd"}});
    auto references = Reader().TakeReferences();
    ASSERT_EQ(references.size(), 1u);
    GameObject& plain = Object("Plain", {0, 0});
    // The path said "Odd", but the callback gets Plain, which has no body. The message names the
    // object handed over, after the owner of the joint.
    references[0].assign(plain);
    EXPECT_TRUE(log.Contains("# Odd : connectedBody Plain has no Rigidbody2D"));
}

}  // namespace
}  // namespace physics_test
