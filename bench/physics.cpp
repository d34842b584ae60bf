// One physics step of a stage in play: a ragdoll of 8 bodies (7 hinges) swung by 2 target
// joints whose targets circle, 6 blocks of static geometry (a concave ground outline, a
// ceiling edge and a hook box each, under a block root like the block templates) and 20
// dynamic props dropped onto them. Ours runs through the components and PhysicsWorld::Step
// (building, transform take-over, joint springs, Box2D, transform write-back, contact
// callbacks to a listening component on every body); the peer is the same world built
// directly in Box2D and stepped bare. Each iteration builds a fresh world of each kind (not
// timed) and times 500 steps (10 s of play) of each; the ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"

namespace {

using engine::Vector2;

constexpr int kStepsPerIteration = 500;
// With 500 steps an iteration, 20 iterations put 10,000 steps of each side into the totals.
constexpr int kIterations = 20;
constexpr float kDt = 0.02f;
constexpr int kBlocks = 6;
constexpr int kProps = 20;
// Must equal the width of GroundOutline and CeilingLine, which both run from x 0 to 40. Blocks are
// set this far apart, so they meet without gap or overlap: block 0 covers -20 to 20, block 1
// covers 20 to 60, and the ragdoll starts above that seam.
constexpr float kBlockSize = 40.0f;

// The world both sides build, in world units.
struct Part {
    const char* name;
    Vector2 position;  // world
    bool circle;
    Vector2 size;   // box size, or (radius, -) for a circle
    // Must be lower than the part's own index, since both builders look the parent up among the
    // parts they have already made.
    int parent;     // index of the part it hangs from by a hinge, -1 for the torso
    Vector2 pivot;  // world point of that hinge
};

// Both worlds are built from this table in order, so a parent stands before whatever hangs from
// it. The torso must stay first: OurWorld makes every later part a child of entry 0.
const Part kRagdoll[] = {
    {"Torso", {20, 8}, false, {0.6f, 1.0f}, -1, {}},
    {"Head", {20, 8.8f}, true, {0.3f, 0}, 0, {20, 8.5f}},
    {"ArmL", {19.5f, 8.2f}, false, {0.6f, 0.2f}, 0, {19.7f, 8.3f}},
    {"ArmR", {20.5f, 8.2f}, false, {0.6f, 0.2f}, 0, {20.3f, 8.3f}},
    {"HandL", {19.0f, 8.2f}, false, {0.5f, 0.2f}, 2, {19.2f, 8.2f}},
    {"HandR", {21.0f, 8.2f}, false, {0.5f, 0.2f}, 3, {20.8f, 8.2f}},
    {"LegL", {19.85f, 7.1f}, false, {0.25f, 0.9f}, 0, {19.85f, 7.55f}},
    {"LegR", {20.15f, 7.1f}, false, {0.25f, 0.9f}, 0, {20.15f, 7.55f}},
};
// Indices into kRagdoll; they must follow if its rows are reordered.
constexpr int kHandL = 4, kHandR = 5;
constexpr float kPull = 85.0f;

// A rolling ground with bumps and a pit, 40 wide, in block space (concave).
std::vector<Vector2> GroundOutline() {
    // The bottom runs left to right and the loop then walks the top from x = 40 back to 0, which
    // makes the outline counter-clockwise with 19 points. The top starts and ends at height 0 (i =
    // 16 and i = 0), so neighbouring blocks join level. In between, i = 1 gives a bump at (2.5,
    // 1.5) and i = 3 a dip at (7.5, -1).
    std::vector<Vector2> p{{0, -4}, {40, -4}};
    for (int i = 16; i >= 0; --i) {
        const float x = 2.5f * static_cast<float>(i);
        const float bump = (i % 4 == 1) ? 1.5f : (i % 4 == 3 ? -1.0f : 0.0f);
        p.push_back({x, bump});
    }
    return p;
}

std::vector<Vector2> CeilingLine() {
    std::vector<Vector2> p;
    // Nine points make eight segments that zigzag between heights 15 and 16. Both ends are at 15,
    // so the ceilings of neighbouring blocks meet.
    for (int i = 0; i <= 8; ++i) {
        const float x = 5.0f * static_cast<float>(i);
        p.push_back({x, 15.0f + ((i % 2 == 0) ? 0.0f : 1.0f)});
    }
    return p;
}

Vector2 PropPosition(int i) {
    // Rows of ten, the row coming from the integer division: prop 13 is at x = 12 + 1.7 * 3 = 17.1
    // and y = 3 + 1.5 = 4.5. The spacing exceeds the props' width of 0.8, so none overlap at the
    // start.
    return {12.0f + 1.7f * static_cast<float>(i % 10), 3.0f + 1.5f * static_cast<float>(i / 10)};
}
bool PropIsBall(int i) {
    return i % 3 == 0;
}

// Depends on nothing but the hand and the step number, so both worlds pull towards the same
// points. The half-turn of phase mirrors the second hand through the centre (20, 10): at step 0
// the targets are (23, 10) and (17, 10).
Vector2 HandTarget(int hand, int step) {
    const float t = static_cast<float>(step) * kDt;
    const float phase = hand == 0 ? 0.0f : 3.14159265f;
    return {20.0f + 3.0f * std::cos(1.3f * t + phase), 10.0f + 1.5f * std::sin(2.1f * t + phase)};
}

// Counts contacts heard, so that ours pays for delivering them.
class ContactCounter : public engine::Component {
  public:
    void OnCollisionEnter2D(const engine::Collision2D&) override { ++hits; }
    // Shared by all counters and not reset between worlds, so it sums the whole run.
    static inline long hits = 0;
};

// Time and steps of one side. The two totals are globals because main prints them after the
// benchmark function has returned; they also run on across repetitions.
struct Totals {
    double seconds = 0;
    long steps = 0;
    double PerStepMicros() const { return steps > 0 ? seconds / steps * 1e6 : 0; }
};
Totals g_ours, g_raw;

// Ours -----------------------------------------------------------------------------------------

struct OurWorld {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    engine::PhysicsWorld* world = nullptr;
    // Borrowed pointers, like world; they are of use only while the engine above lives.
    engine::TargetJoint2D* hands[2] = {};

    OurWorld() {
        engine::Engine& e = *engine;
        world = &e.Service<engine::PhysicsWorld>();
        engine::Layers::Name(8, "Grap");
        for (int b = 0; b < kBlocks; ++b) {
            engine::GameObject& block = e.CreateObject("Block_" + std::to_string(b));
            block.transform().LocalPosition({kBlockSize * static_cast<float>(b) - 20.0f, 0, 0});
            engine::GameObject& ground = e.CreateObject("Ground", &block);
            ground.Layer(8);
            ground.AddComponent<engine::PolygonCollider2D>()->Points(GroundOutline());
            engine::GameObject& roof = e.CreateObject("Roof", &block);
            roof.Layer(8);
            roof.AddComponent<engine::EdgeCollider2D>()->Points(CeilingLine());
            engine::GameObject& hook = e.CreateObject("Hook", &block);
            hook.transform().LocalPosition({20, 12, 0});
            hook.AddComponent<engine::BoxCollider2D>()->Size({2, 0.5f});
        }
        for (int i = 0; i < kProps; ++i) {
            engine::GameObject& prop = e.CreateObject("Prop");
            const Vector2 p = PropPosition(i);
            prop.transform().LocalPosition({p.x, p.y, 0});
            prop.AddComponent<engine::Rigidbody2D>();
            if (PropIsBall(i)) {
                prop.AddComponent<engine::CircleCollider2D>()->Radius(0.4f);
            } else {
                prop.AddComponent<engine::BoxCollider2D>()->Size({0.8f, 0.8f});
            }
            prop.AddComponent<ContactCounter>();
        }
        // The ragdoll as the creature templates have it: parts are children of the torso.
        std::vector<engine::GameObject*> parts;
        for (const Part& part : kRagdoll) {
            // The torso is made first and has no parent. The others all become its direct
            // children, even a hand, whose hinge goes to an arm: the transform tree is flat while
            // the hinges form a chain.
            engine::GameObject* parent = parts.empty() ? nullptr : parts[0];
            engine::GameObject& o = e.CreateObject(part.name, parent);
            // The table holds world positions, so this sets the world position rather than the
            // local one. The head at (20, 8.8) would otherwise land 8.8 above a torso that is
            // itself at height 8.
            o.transform().Position({part.position.x, part.position.y, 0});
            o.AddComponent<engine::Rigidbody2D>();
            if (part.circle) {
                o.AddComponent<engine::CircleCollider2D>()->Radius(part.size.x);
            } else {
                o.AddComponent<engine::BoxCollider2D>()->Size(part.size);
            }
            o.AddComponent<ContactCounter>();
            if (part.parent >= 0) {
                auto* hinge = o.AddComponent<engine::HingeJoint2D>();
                hinge->ConnectedBody(parts[part.parent]->GetComponent<engine::Rigidbody2D>());
                // The hinge takes its anchor in the part's own space. For the head, the pivot (20,
                // 8.5) seen from (20, 8.8) becomes (0, -0.3).
                hinge->Anchor(o.transform().InverseTransformPoint(part.pivot));
            }
            parts.push_back(&o);
        }
        for (int h = 0; h < 2; ++h) {
            hands[h] = parts[h == 0 ? kHandL : kHandR]->AddComponent<engine::TargetJoint2D>();
            hands[h]->MaxForce(kPull);
            hands[h]->Target(HandTarget(h, 0));
        }
        // Done in the constructor, before TimeSteps starts its clock, so this first
        // synchronisation is not timed.
        world->SyncTransforms();
    }
    // Targets move first, so the step already pulls towards them. The physics world is stepped
    // directly, without Engine::Frame, which keeps the rest of the frame loop out of the figure.
    void Step(int step) {
        for (int h = 0; h < 2; ++h) hands[h]->Target(HandTarget(h, step));
        world->Step(kDt);
    }
    // Box2D's own count, which includes pairs whose bounding boxes overlap without the shapes
    // touching.
    int Contacts() { return world->World().GetContactCount(); }
};

// Raw Box2D ------------------------------------------------------------------------------------

struct RawWorld {
    // OurWorld sets no gravity and takes the engine's, so the two sides fall alike only while this
    // value equals it.
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2MouseJoint* hands[2] = {};

    // The colliders' defaults: density 1, friction 0.4, no bounce.
    static void AddShape(b2Body* body, const b2Shape& shape) {
        b2FixtureDef def;
        // Pointing at a caller's local shape is enough, because CreateFixture makes its own copy.
        def.shape = &shape;
        def.density = 1.0f;
        def.friction = 0.4f;
        body->CreateFixture(&def);
    }
    b2Body* StaticBody(Vector2 at) {
        b2BodyDef def;
        def.position.Set(at.x, at.y);
        return world.CreateBody(&def);
    }
    b2Body* DynamicBody(Vector2 at) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(at.x, at.y);
        // Box2D's default is 0. OurWorld sets no damping either, so this has to agree with what a
        // new Rigidbody2D starts with.
        def.angularDamping = 0.05f;
        return world.CreateBody(&def);
    }
    void AddBox(b2Body* body, Vector2 size) {
        b2PolygonShape s;
        // SetAsBox takes half extents: a 0.8 wide prop passes 0.4.
        s.SetAsBox(size.x / 2, size.y / 2);
        AddShape(body, s);
    }
    void AddCircle(b2Body* body, float radius) {
        b2CircleShape s;
        s.m_radius = radius;
        AddShape(body, s);
    }

    RawWorld() {
        b2BodyDef groundDef;
        // A static body without shapes, there because a mouse joint needs a second body besides
        // the one it drags.
        b2Body* anchorBody = world.CreateBody(&groundDef);
        // A Box2D polygon must be convex, so the concave ground is split first. Every block has
        // the same outline, so one split serves all six.
        const auto pieces =
            engine::ConvexDecomposition::Split(GroundOutline(), b2_linearSlop).pieces;
        const std::vector<Vector2> roof = CeilingLine();
        for (int b = 0; b < kBlocks; ++b) {
            const Vector2 origin{kBlockSize * static_cast<float>(b) - 20.0f, 0};
            b2Body* ground = StaticBody(origin);
            for (const auto& piece : pieces) {
                std::vector<b2Vec2> v;
                for (const Vector2 p : piece) v.push_back({p.x, p.y});
                b2PolygonShape s;
                s.Set(v.data(), static_cast<int32>(v.size()));
                AddShape(ground, s);
            }
            b2Body* ceiling = StaticBody(origin);
            // Nine points give eight edges, all on one body. Writing the test as i + 1 < size
            // avoids the unsigned wrap that size - 1 would have on an empty line.
            for (std::size_t i = 0; i + 1 < roof.size(); ++i) {
                b2EdgeShape s;
                s.SetTwoSided({roof[i].x, roof[i].y}, {roof[i + 1].x, roof[i + 1].y});
                AddShape(ceiling, s);
            }
            AddBox(StaticBody(origin + Vector2{20, 12}), {2, 0.5f});
        }
        for (int i = 0; i < kProps; ++i) {
            b2Body* prop = DynamicBody(PropPosition(i));
            if (PropIsBall(i)) {
                AddCircle(prop, 0.4f);
            } else {
                AddBox(prop, {0.8f, 0.8f});
            }
        }
        std::vector<b2Body*> parts;
        for (const Part& part : kRagdoll) {
            b2Body* body = DynamicBody(part.position);
            if (part.circle) {
                AddCircle(body, part.size.x);
            } else {
                AddBox(body, part.size);
            }
            if (part.parent >= 0) {
                b2RevoluteJointDef def;
                // Initialize turns the world pivot into an anchor on each body from where the
                // bodies are now, so both must already be in place. Joined bodies do not collide
                // with each other by default, which lets an arm overlap its hand.
                def.Initialize(parts[part.parent], body, {part.pivot.x, part.pivot.y});
                world.CreateJoint(&def);
            }
            parts.push_back(body);
        }
        for (int h = 0; h < 2; ++h) {
            b2Body* hand = parts[h == 0 ? kHandL : kHandR];
            b2MouseJointDef def;
            def.bodyA = anchorBody;
            def.bodyB = hand;
            // The joint grabs the body at the point where the target is on creation, so it is
            // created at the hand's centre and the real target is set afterwards. Created with the
            // target (23, 10), the left hand at (19, 8.2) would be held by a point 4 to its right
            // and 1.8 above it, and would feel no pull.
            def.target = hand->GetPosition();
            def.maxForce = kPull;
            // A spring of 5 Hz with critical damping, scaled by the hand's mass, so the hand must
            // have its box by now. At density 1 a 0.5 by 0.2 hand weighs 0.1, which gives a
            // stiffness of 0.1 * (2 * pi * 5)^2, about 98.7.
            b2LinearStiffness(def.stiffness, def.damping, 5.0f, 1.0f, anchorBody, hand);
            hands[h] = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
            const Vector2 t = HandTarget(h, 0);
            hands[h]->SetTarget({t.x, t.y});
        }
    }
    void Step(int step) {
        for (int h = 0; h < 2; ++h) {
            const Vector2 t = HandTarget(h, step);
            hands[h]->SetTarget({t.x, t.y});
        }
        // Eight velocity and three position iterations; the cost of a step grows with both, so
        // changing them shifts the ratio.
        world.Step(kDt, 8, 3);
    }
    int Contacts() { return world.GetContactCount(); }
};

// World needs a default constructor that builds everything, Step(int) and Contacts().
template <class World>
double TimeSteps(double& contacts) {
    World w;
    const auto start = std::chrono::steady_clock::now();
    // Starts at 1 because the constructor has already set the targets of step 0; the last step,
    // 500, is t = 10 s.
    for (int s = 1; s <= kStepsPerIteration; ++s) w.Step(s);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read after the clock has stopped, and it describes the state after the last step alone. The
    // world is destroyed later still, on return.
    contacts = w.Contacts();
    return seconds;
}

// Both worlds in turn within each iteration, so that a busy machine slows both alike.
void BM_PhysicsStepOursAgainstBox2D(benchmark::State& state) {
    double oursContacts = 0, rawContacts = 0;
    // Seconds, far above any real batch, so the first iteration replaces them.
    double bestOurs = 1e9, bestRaw = 1e9;
    for (auto _ : state) {
        const double ours = TimeSteps<OurWorld>(oursContacts);
        const double raw = TimeSteps<RawWorld>(rawContacts);
        // The benchmark's own time column shows our side alone; Box2D's time appears just in the
        // counters.
        state.SetIterationTime(ours);
        g_ours.seconds += ours;
        g_raw.seconds += raw;
        g_ours.steps += kStepsPerIteration;
        g_raw.steps += kStepsPerIteration;
        bestOurs = std::min(bestOurs, ours);
        bestRaw = std::min(bestRaw, raw);
    }
    // Averages over the totals: 0.05 s for 500 steps would be 100 us a step.
    state.counters["ours_us"] = g_ours.PerStepMicros();
    state.counters["box2d_us"] = g_raw.PerStepMicros();
    state.counters["ratio"] = g_ours.PerStepMicros() / g_raw.PerStepMicros();
    // The fastest batch of each side, possibly from different iterations, which makes this less
    // sensitive to passing load than the ratio of averages.
    state.counters["best_ratio"] = bestOurs / bestRaw;
    // Contacts at the end of the last iteration. A wide gap between the two sides would mean that
    // the worlds had drifted apart and the steps no longer compare like with like.
    state.counters["contacts_ours"] = oursContacts;
    state.counters["contacts_box2d"] = rawContacts;
    state.counters["hits_heard"] = static_cast<double>(ContactCounter::hits);
}
// The reported time is for a batch of 500 steps, so 1 ms there is 2 us a step. The fixed iteration
// count also keeps the library from making trial runs, which would add to the global totals.
BENCHMARK(BM_PhysicsStepOursAgainstBox2D)
    ->Iterations(kIterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // No steps were counted if a filter left the benchmark out or it was merely listed; the ratio
    // would then be 0 / 0.
    if (g_ours.steps > 0 && g_raw.steps > 0) {
        std::printf("per step: ours %.2f us, Box2D alone %.2f us, ratio %.3f\n",
                    g_ours.PerStepMicros(), g_raw.PerStepMicros(),
                    g_ours.PerStepMicros() / g_raw.PerStepMicros());
    }
    return 0;
}
