// A level played headless: the level scene of a six-block shipped stage with the creature
// flying on a steady press/release rhythm, set up the way the play tool and the autopilot
// play it (engine, scripted input, physics, nothing drawn). The peer flies the creature on the
// same rhythm in the very same physics world, bare in Box2D: its presses fasten a spring from
// the hand to the first hookable surface up ahead, re-aimed at the hold as the surface moves,
// its releases leave the rope's links falling and gone on the game's schedule, and the stage's
// moving parts are carried along, as in the game, with no engine frame around the steps. The
// world is stripped of the engine's contact listener and filter: Box2D's own category bits
// keep the layers apart. BM_PlayLevelOverPeer flies the two in turns, attempt by attempt;
// its overhead counter is what the engine and the game's own per-frame work cost on top of
// the physics. A further run adds the drawing the headless game does on the null backend.
//
// Every measured frame is a flying frame: each attempt is played past its start unmeasured,
// then flown until it ends or has flown kAttemptFrames. The benchmark's own time counts
// whole attempts; the counters give the flying frames' figures.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "autopilot/HeadlessLevel.h"
#include "autopilot/RopePlan.h"
#include "creature/RopeDebris.h"
#include "creature/Tekko.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Box2DTypes.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/RenderSystem.h"
#include "modes/GameScene.h"
#include "modes/GameSettings.h"
#include "stage/Move.h"
#include "tables/TableManager.h"
#include "tables/tbStage.h"

namespace {

constexpr int kFramesPerSecond = HeadlessLevel::FRAMES_PER_SECOND;
constexpr float kStep = 1.0f / kFramesPerSecond;
// Frames played unmeasured at the start of each attempt: standing, the first shot, the
// first swing.
constexpr int kWarmUpFrames = 60;
constexpr int kAttemptFrames = 1000;
constexpr int kAttempts = 10;  // per benchmark run
// The rhythm: the first press at kFirstPress, held kFirstHold, then presses held kHold with
// kGap frames between a release and the next press.
constexpr int kFirstPress = 5;
constexpr int kFirstHold = 35;
constexpr int kHold = 30;
constexpr int kGap = 10;

std::vector<engine::ScriptedInputEvent> Rhythm() {
    std::vector<RopeShot> shots;
    int frame = kFirstPress;
    for (int hold = kFirstHold; frame < kWarmUpFrames + kAttemptFrames; hold = kHold) {
        shots.push_back({.nPress = frame, .nRelease = frame + hold});
        frame += hold + kGap;
    }
    return RopePlan(std::move(shots)).Events();
}

// The first shipped stage of six blocks; 0 when there is none.
int SixBlockLevel() {
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Warning);
    // The tables live in the running engine; this one only reads them.
    engine::Engine reader;
    engine::Resources::Root(TEKKO_RESOURCE_DIR);
    TableManager::instance()->LoadDataAll();
    for (const auto& row : TableManager::instance()->GetTbStages()) {
        int nBlocks = 0;
        for (int n : row->nBlocks) nBlocks += n != 0 ? 1 : 0;
        if (nBlocks == 6 && row->nLevel < GameSettings::WEEKLY_RANKNO_OFFSET) return row->nLevel;
    }
    return 0;
}

float CreatureX() {
    const engine::GameObject* tekko = GameScene::instance()->TEKKO();
    const Tekko* creature = tekko != nullptr ? tekko->GetComponent<Tekko>() : nullptr;
    const engine::Rigidbody2D* body = creature != nullptr ? creature->MainBody() : nullptr;
    return body != nullptr ? body->Position().x : 0.0f;
}

// One attempt after its warm-up, with what it has flown so far.
class Attempt {
  public:
    Attempt(int nLevel, bool bDrawn) : m_level(nLevel, 0, TEKKO_RESOURCE_DIR) {
        // Played only up to the warm-up's end: the rest of the rhythm stays scripted, and the
        // frames after it are the caller's.
        m_level.Play(Rhythm(), kWarmUpFrames);
        m_fStartX = CreatureX();
        if (bDrawn) m_render = std::make_unique<engine::RenderSystem>(engine::Engine::Current());
    }

    bool Flying() const {
        return m_nFrames < kAttemptFrames && GameScene::instance()->STATUS() == GameState::Race;
    }
    void Flown() { ++m_nFrames; }
    int Frames() const { return m_nFrames; }
    // The attempt's frame about to be played, counted from its start.
    int NextFrame() const { return kWarmUpFrames + m_nFrames; }
    float Distance() const { return CreatureX() - m_fStartX; }

  private:
    HeadlessLevel m_level;
    std::unique_ptr<engine::RenderSystem> m_render;  // goes before the engine it draws
    float m_fStartX = 0.0f;
    int m_nFrames = 0;
};

// The game's frames: the whole engine, the level scene and the creature.
class EngineFrames {
  public:
    void Frame(int /*nFrame*/) { engine::Engine::Current().RunFrames(1); }
};

b2Body* BodyOf(const engine::Rigidbody2D* body) {
    b2World& world = engine::PhysicsWorld::Get().World();
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
        if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(body)) return b;
    }
    return nullptr;
}

// The body carrying the object's shapes: its own, or the world's body for scenery.
b2Body* BodyOf(const engine::GameObject& object) {
    if (const auto* body = object.GetComponent<engine::Rigidbody2D>()) return BodyOf(body);
    b2World& world = engine::PhysicsWorld::Get().World();
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
        for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            const engine::Collider2D* collider = engine::ColliderOf(f);
            if (collider != nullptr && &collider->gameObject() == &object) return b;
        }
    }
    return nullptr;
}

// A stage part carried back and forth, as the stage's Move component carries it: towards an
// end at a tenth of its speed in units a second, turning near it, placed anew each step.
class BareMover {
  public:
    BareMover(const Move& move, b2Body& body)
        : m_body(body),
          m_toWorld(move.transBody->Parent() != nullptr
                        ? move.transBody->Parent()->transform().LocalToWorld()
                        : engine::Affine2{}),
          m_ends(move.vPos),
          m_vAt(move.transBody->transform().LocalPosition()),
          m_nDir(move.m_nDir),
          m_fStep(move.Speed * kStep / 10.0f) {}

    void Step() {
        if ((m_ends[m_nDir] - m_vAt).Magnitude() < Move::TURN_DISTANCE) m_nDir = 1 - m_nDir;
        m_vAt = engine::Vector3::MoveTowards(m_vAt, m_ends[m_nDir], m_fStep);
        const engine::Vector2 at = m_toWorld.Apply(m_vAt.XY());
        m_body.SetTransform({at.x, at.y}, m_body.GetAngle());
        if (m_body.GetType() != b2_staticBody) m_body.SetAwake(true);
    }

  private:
    b2Body& m_body;
    engine::Affine2 m_toWorld;  // the ends are local to the part's parent, which stays
    std::array<engine::Vector3, 2> m_ends;
    engine::Vector3 m_vAt;
    int m_nDir;
    float m_fStep;
};

// The engine's layer matrix as Box2D's own category bits on the fixtures the engine made, so
// that a world without the engine's contact filter keeps apart what the game keeps apart.
// Bit 0 stands for shapes of no collider, which the engine lets meet everything; Box2D's
// sixteen categories leave fifteen layers, and a stage uses far fewer. False when it uses
// more.
bool FilterByCategory(b2World& world) {
    const engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    std::vector<int> layers;  // a layer's category bit is its index here, plus one
    auto category = [&](int nLayer) {
        const auto at = std::find(layers.begin(), layers.end(), nLayer);
        if (at != layers.end()) return static_cast<int>(at - layers.begin()) + 1;
        layers.push_back(nLayer);
        return static_cast<int>(layers.size());
    };
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
        for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            if (const engine::Collider2D* collider = engine::ColliderOf(f)) {
                category(collider->Layer());
            }
        }
    }
    if (layers.size() > 15) return false;
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            const engine::Collider2D* collider = engine::ColliderOf(f);
            if (collider == nullptr) continue;
            b2Filter filter;
            filter.categoryBits = static_cast<uint16>(1u << category(collider->Layer()));
            filter.maskBits = 1u;
            for (std::size_t i = 0; i < layers.size(); ++i) {
                if (!physics.GetIgnoreLayerCollision(collider->Layer(), layers[i])) {
                    filter.maskBits = static_cast<uint16>(filter.maskBits | (1u << (i + 1)));
                }
            }
            f->SetFilterData(filter);
        }
    }
    return true;
}

// The creature's flight on the rhythm, done bare in Box2D on the attempt's world. It takes
// over from the game's creature at the end of the warm-up: the game's rope spring is switched
// off and this one's own joints and links take its place, built as the game builds them.
// The stage's moving parts go on moving. The engine's contact listener and filter leave the world
// for good: nothing steps it after the flight but the attempt's teardown.
class BareFlight {
  public:
    BareFlight()
        : m_world(engine::PhysicsWorld::Get().World()),
          m_ground(engine::PhysicsWorld::Get().Ground()),
          m_events(Rhythm()) {
        m_bFiltered = FilterByCategory(m_world);
        m_world.SetContactListener(nullptr);
        if (m_bFiltered) m_world.SetContactFilter(&m_filter);
        const Tekko& creature = *GameScene::instance()->TEKKO()->GetComponent<Tekko>();
        m_vAim = creature.Angle();
        m_body = BodyOf(creature.MainBody());
        for (int i = 0; i < 2; ++i) {
            m_hands[i] = BodyOf(creature.transHands[i]->GetComponent<engine::Rigidbody2D>());
        }
        engine::TargetJoint2D& spring = *creature.HandJoint(creature.HandNo());
        m_fMaxForce = spring.MaxForce();
        m_fFrequency = spring.Frequency();
        m_fDampingRatio = spring.DampingRatio();
        m_nHand = creature.HandNo();
        if (creature.IsGrappling()) {
            const engine::GameObject* holder = creature.GrapObject();
            Fasten(holder != nullptr ? BodyOf(*holder) : nullptr, ToB2(spring.Target()));
        }
        spring.Enabled(false);
        FindHooks();
        TakeOverLeftRopes();
        for (const Move* move : engine::Engine::Current().FindObjectsOfType<Move>()) {
            if (move->m_bDead || !move->transPos1 || !move->transPos2 || !move->transBody) {
                continue;
            }
            if (b2Body* body = BodyOf(*move->transBody)) m_movers.emplace_back(*move, *body);
        }
        while (m_nextEvent < m_events.size() && m_events[m_nextEvent].frame < kWarmUpFrames) {
            ++m_nextEvent;
        }
    }
    BareFlight(const BareFlight&) = delete;
    BareFlight& operator=(const BareFlight&) = delete;
    ~BareFlight() {
        if (m_spring != nullptr) m_world.DestroyJoint(m_spring);
        for (const Rope& rope : m_ropes) {
            for (b2Body* link : rope.links) m_world.DestroyBody(link);
        }
    }

    // False when the stage's layers do not fit Box2D's categories: the peer is no floor then.
    bool Filtered() const { return m_bFiltered; }

    // In the game's order: the moving parts, the step, then the frame's presses and
    // releases and the ropes' timers, whose changes the next step meets.
    void Frame(int nFrame) {
        for (BareMover& mover : m_movers) mover.Step();
        engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
        m_world.Step(kStep, world.VelocityIterations(), world.PositionIterations());
        for (; m_nextEvent < m_events.size() && m_events[m_nextEvent].frame == nFrame;
             ++m_nextEvent) {
            if (m_events[m_nextEvent].bDown) {
                Shoot();
            } else {
                LetGo(nFrame);
            }
        }
        while (!m_ropes.empty() && nFrame >= m_ropes.front().nGone) {
            for (b2Body* link : m_ropes.front().links) m_world.DestroyBody(link);
            m_ropes.pop_front();
        }
        for (Rope& rope : m_ropes) {
            if (rope.hold != nullptr && nFrame >= rope.nLoose) {
                m_world.DestroyJoint(rope.hold);
                rope.hold = nullptr;
            }
        }
        for (LeftRope& rope : m_leftRopes) rope.Frame(nFrame);
        // The game aims the spring at its mark, which rides on what holds it.
        if (m_spring != nullptr && m_holder != nullptr) {
            m_spring->SetTarget(m_holder->GetWorldPoint(m_vHoldLocal));
        }
    }

  private:
    struct Rope {
        std::array<b2Body*, RopeDebris::LINK_COUNT> links{};
        b2Joint* hold = nullptr;  // the first link's hinge on the hold
        int nLoose = 0;           // the frame the hinge breaks
        int nGone = 0;            // the frame the links go
    };

    // A rope the warm-up let go: the game's own objects, let loose and taken out of the
    // simulation on the game's schedule, which spares the steps what removing them would.
    struct LeftRope {
        engine::HingeJoint2D* hold = nullptr;  // none once loose
        std::vector<engine::Rigidbody2D*> links;
        int nLoose = 0;
        int nGone = 0;

        void Frame(int nFrame) {
            if (hold != nullptr && nFrame >= nLoose) {
                hold->Enabled(false);
                hold = nullptr;
            }
            if (nFrame < nGone) return;
            for (engine::Rigidbody2D* link : links) link->Simulated(false);
            links.clear();
        }
    };

    // The warm-up's ropes still in the world, oldest first, each from one of its last
    // releases.
    void TakeOverLeftRopes() {
        std::vector<int> releases;
        for (const engine::ScriptedInputEvent& event : m_events) {
            if (!event.bDown && event.frame < kWarmUpFrames) releases.push_back(event.frame);
        }
        const std::vector<RopeDebris*> ropes =
            engine::Engine::Current().FindObjectsOfType<RopeDebris>();
        const std::size_t nFirst = releases.size() - std::min(releases.size(), ropes.size());
        for (std::size_t i = 0; i < ropes.size() && nFirst + i < releases.size(); ++i) {
            LeftRope& left = m_leftRopes.emplace_back();
            left.hold = ropes[i]->hingeBroken.Get();
            for (const auto& link : ropes[i]->transJoints) {
                if (link) left.links.push_back(link->GetComponent<engine::Rigidbody2D>());
            }
            std::erase(left.links, nullptr);
            left.nLoose = LooseFrame(releases[nFirst + i]);
            left.nGone = GoneFrame(left.nLoose);
        }
    }

    static int LooseFrame(int nRelease) {
        return nRelease + static_cast<int>(std::lround(RopeDebris::HOLD_TIME * kFramesPerSecond));
    }
    static int GoneFrame(int nLoose) {
        return nLoose + static_cast<int>(std::lround(RopeDebris::FALL_TIME * kFramesPerSecond));
    }

    // The nearest hookable surface along the ray, as the game's ray cast finds it.
    class NearestHook final : public b2RayCastCallback {
      public:
        explicit NearestHook(const std::vector<const b2Fixture*>& hooks) : m_hooks(hooks) {}
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&,
                            float fraction) override {
            if (!std::binary_search(m_hooks.begin(), m_hooks.end(), fixture)) return -1.0f;
            hit = point;
            holder = fixture->GetBody();
            return fraction;
        }
        b2Vec2 hit{};
        b2Body* holder = nullptr;  // none when nothing was hit

      private:
        const std::vector<const b2Fixture*>& m_hooks;
    };

    static b2Vec2 ToB2(engine::Vector2 v) { return {v.x, v.y}; }

    // The fixtures on the hookable layer, looked up once.
    void FindHooks() {
        const int nLayer = engine::Layers::NameToLayer(Tekko::LAYER_GRAP);
        const bool bTriggers = engine::PhysicsWorld::Get().QueriesHitTriggers();
        for (b2Body* b = m_world.GetBodyList(); b != nullptr; b = b->GetNext()) {
            for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                const engine::Collider2D* collider = engine::ColliderOf(f);
                if (collider != nullptr && collider->Layer() == nLayer &&
                    (bTriggers || !f->IsSensor())) {
                    m_hooks.push_back(f);
                }
            }
        }
        std::sort(m_hooks.begin(), m_hooks.end());
    }

    void Shoot() {
        const b2Vec2 v = m_body->GetLinearVelocity();
        const engine::Vector2 aim = Tekko::GrapDirection(m_vAim, {v.x, v.y});
        const b2Vec2 from = m_body->GetPosition() + b2Vec2(0.0f, Tekko::GRAP_RAY_HEIGHT);
        const float length = std::hypot(aim.x, aim.y);
        const float reach = engine::PhysicsWorld::kMaxRayDistance / length;
        NearestHook ray(m_hooks);
        m_world.RayCast(&ray, from, from + b2Vec2(aim.x * reach, aim.y * reach));
        if (ray.holder == nullptr) return;
        if (m_spring != nullptr) {
            m_world.DestroyJoint(m_spring);
            m_spring = nullptr;
        }
        m_nHand = 1 - m_nHand;
        Fasten(ray.holder, ray.hit);
    }

    // The spring from the hand to the hold, on holder when it is known.
    void Fasten(b2Body* holder, b2Vec2 hold) {
        m_vHold = hold;
        m_holder = holder;
        if (holder != nullptr) m_vHoldLocal = holder->GetLocalPoint(hold);
        b2Body* hand = m_hands[m_nHand];
        b2MouseJointDef def;
        def.bodyA = &m_ground;
        def.bodyB = hand;
        def.target = hand->GetPosition();
        def.maxForce = m_fMaxForce;
        b2LinearStiffness(def.stiffness, def.damping, m_fFrequency, m_fDampingRatio, &m_ground,
                          hand);
        m_spring = static_cast<b2MouseJoint*>(m_world.CreateJoint(&def));
        m_spring->SetTarget(m_vHold);
    }

    // The rope falls away as links laid from the hold to the hand, the first hinged on the
    // hold and each on the one before it.
    void LetGo(int nFrame) {
        if (m_spring == nullptr) return;
        const b2Vec2 hand = m_hands[m_nHand]->GetPosition();
        if (m_holder != nullptr) m_vHold = m_holder->GetWorldPoint(m_vHoldLocal);
        m_world.DestroyJoint(m_spring);
        m_spring = nullptr;
        Rope& rope = m_ropes.emplace_back();
        const b2Vec2 gap = RopeDebris::LINK_SPACING * (hand - m_vHold);
        const float angle = std::atan2(gap.y, gap.x);
        b2Body* previous = &m_ground;
        for (int i = 0; i < RopeDebris::LINK_COUNT; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = m_vHold + static_cast<float>(i) * gap;
            def.angle = angle;
            def.linearDamping = RopeDebris::LINK_DRAG;
            b2Body* link = m_world.CreateBody(&def);
            const b2MassData mass{RopeDebris::LINK_MASS, b2Vec2_zero, 0.0f};
            link->SetMassData(&mass);
            b2RevoluteJointDef hinge;
            hinge.bodyA = previous;
            hinge.bodyB = link;
            hinge.localAnchorA = previous->GetLocalPoint(def.position);
            hinge.referenceAngle = link->GetAngle() - previous->GetAngle();
            b2Joint* joint = m_world.CreateJoint(&hinge);
            if (i == 0) rope.hold = joint;
            rope.links[i] = link;
            previous = link;
        }
        rope.nLoose = LooseFrame(nFrame);
        rope.nGone = GoneFrame(rope.nLoose);
    }

    b2World& m_world;
    b2Body& m_ground;
    std::vector<engine::ScriptedInputEvent> m_events;
    std::size_t m_nextEvent = 0;
    std::vector<const b2Fixture*> m_hooks;  // sorted
    engine::Vector2 m_vAim;
    b2Body* m_body = nullptr;
    std::array<b2Body*, 2> m_hands{};
    int m_nHand = 0;
    float m_fMaxForce = 0.0f;
    float m_fFrequency = 0.0f;
    float m_fDampingRatio = 0.0f;
    b2ContactFilter m_filter;  // Box2D's own, by category bits
    bool m_bFiltered = false;
    b2Vec2 m_vHold{};
    b2Body* m_holder = nullptr;  // the body under the hold
    b2Vec2 m_vHoldLocal{};       // the hold on it
    b2MouseJoint* m_spring = nullptr;
    std::deque<Rope> m_ropes;  // oldest first
    std::vector<LeftRope> m_leftRopes;
    std::vector<BareMover> m_movers;
};

// What attempts flew, and the time their flying frames took.
struct Flights {
    int nAttempts = 0;
    int nFrames = 0;
    float fDistance = 0.0f;
    double fSeconds = 0.0;
    double fStepMs = 0.0;  // Box2D's own count of its steps
    int nAwake = 0;        // awake moving bodies at the end of the last attempt
    bool bBare = true;     // the peer's world kept its layers apart without the engine

    double FrameSeconds() const { return nFrames > 0 ? fSeconds / nFrames : 0.0; }
    // A rhythm that drops the creature early measures standing and falling, not flying.
    bool Flew() const { return fDistance > 0.0f && nFrames >= nAttempts * kAttemptFrames / 4; }
};

int AwakeBodies() {
    int nAwake = 0;
    for (const b2Body* b = engine::PhysicsWorld::Get().World().GetBodyList(); b; b = b->GetNext()) {
        nAwake += b->IsAwake() && b->GetType() == b2_dynamicBody ? 1 : 0;
    }
    return nAwake;
}

// Sets up one attempt and its flier unmeasured, then times its flying frames.
template <class Flier>
void FlyAttempt(int nLevel, bool bDrawn, Flights& flights) {
    using Clock = std::chrono::steady_clock;
    Attempt attempt(nLevel, bDrawn);
    Flier flier;  // goes before the attempt: its bodies live in the attempt's world
    if constexpr (std::is_same_v<Flier, BareFlight>) flights.bBare &= flier.Filtered();
    const b2World& world = engine::PhysicsWorld::Get().World();
    double fStepMs = 0.0;
    const auto start = Clock::now();
    while (attempt.Flying()) {
        flier.Frame(attempt.NextFrame());
        attempt.Flown();
        fStepMs += world.GetProfile().step;
    }
    flights.fSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    flights.fStepMs += fStepMs;
    flights.nAwake = AwakeBodies();
    ++flights.nAttempts;
    flights.nFrames += attempt.Frames();
    flights.fDistance += attempt.Distance();
}

void Report(benchmark::State& state, const Flights& flights, const char* prefix = "") {
    const std::string p = prefix;
    state.counters[p + "frame_us"] = flights.FrameSeconds() * 1e6;
    state.counters[p + "step_us"] = flights.fStepMs * 1000.0 / std::max(flights.nFrames, 1);
    state.counters[p + "x_real_time"] = 1.0 / kFramesPerSecond / flights.FrameSeconds();
    state.counters[p + "x_per_s"] = flights.fDistance * kFramesPerSecond / flights.nFrames;
    state.counters[p + "awake"] = flights.nAwake;
}

// Each iteration flies one attempt of kAttemptFrames frames with Flier.
template <class Flier>
void Fly(benchmark::State& state, bool bDrawn) {
    const int nLevel = SixBlockLevel();
    if (nLevel == 0) {
        state.SkipWithError("no six-block stage in the stage table");
        return;
    }
    Flights flights;
    for (auto _ : state) FlyAttempt<Flier>(nLevel, bDrawn, flights);
    if (!flights.Flew()) {
        state.SkipWithError("the creature does not fly on this rhythm");
        return;
    }
    if (!flights.bBare) {
        state.SkipWithError("the stage has more layers than Box2D has categories");
        return;
    }
    Report(state, flights);
}

void BM_PeerBareBox2D(benchmark::State& state) {
    Fly<BareFlight>(state, false);
}
BENCHMARK(BM_PeerBareBox2D)->Iterations(kAttempts)->Unit(benchmark::kMillisecond);

void BM_PlayLevel(benchmark::State& state) {
    Fly<EngineFrames>(state, false);
}
BENCHMARK(BM_PlayLevel)->Iterations(kAttempts)->Unit(benchmark::kMillisecond);

void BM_PlayLevelDrawn(benchmark::State& state) {
    Fly<EngineFrames>(state, true);
}
BENCHMARK(BM_PlayLevelDrawn)->Iterations(kAttempts)->Unit(benchmark::kMillisecond);

// The overhead: the level run against its peer, flown in turns attempt by attempt so that
// both meet the same load on a shared machine.
void BM_PlayLevelOverPeer(benchmark::State& state) {
    const int nLevel = SixBlockLevel();
    if (nLevel == 0) {
        state.SkipWithError("no six-block stage in the stage table");
        return;
    }
    Flights game;
    Flights peer;
    for (auto _ : state) {
        FlyAttempt<BareFlight>(nLevel, false, peer);
        FlyAttempt<EngineFrames>(nLevel, false, game);
    }
    if (!game.Flew() || !peer.Flew()) {
        state.SkipWithError("the creature does not fly on this rhythm");
        return;
    }
    if (!peer.bBare) {
        state.SkipWithError("the stage has more layers than Box2D has categories");
        return;
    }
    Report(state, game);
    Report(state, peer, "peer_");
    state.counters["overhead"] = game.FrameSeconds() / peer.FrameSeconds();
}
BENCHMARK(BM_PlayLevelOverPeer)->Iterations(kAttempts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
