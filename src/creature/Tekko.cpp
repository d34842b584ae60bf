/*
 * Runs a creature that swings through a stage on a rope, alternating between two hands. Until the
 * first press, and again on a vehicle, the animator poses it; in flight the physics bodies do, and
 * FlyBody switches between the two. A press casts a ray, fastens the rope and enables one hand's
 * joint, LateUpdate keeps rope and joint on the mark, and a release undoes both. Contacts and
 * triggers lead to death, a bounce, a goal, a pickup or a ride. StartRace makes the creature
 * active and Stop ends that; presses and contacts count only in between.
 */
#include "creature/Tekko.h"

#include <algorithm>
#include <cmath>

#include "app/CommonManager.h"
#include "app/SoundManager.h"
#include "creature/EffectManager.h"
#include "creature/ITekko.h"
#include "creature/RopeDebris.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIEventSystem.h"
#include "modes/GameSettings.h"
#include "stage/QuestLetters.h"
#include "tables/TableManager.h"
#include "tables/tbStage.h"

namespace {

std::string VectorText(engine::Vector2 v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

}  // namespace

void Tekko::Awake() {
    m_Animator = GetComponent<engine::Animator>();
    m_bMultiPlay = CommonManager::instance()->IS_MULTI_SCENE();
    m_Rigidbody = GetComponent<engine::Rigidbody2D>();
    for (std::size_t i = 0; i < transHands.size(); ++i) {
        if (engine::GameObject* hand = transHands[i].Get()) {
            m_joinHands[i] = hand->GetComponent<engine::TargetJoint2D>();
        }
    }
    // The online race's role and the single-player one are the same interface; the
    // template carries the one that fits where it is played.
    m_iTekko = GetComponent<ITekko>();
    // The interface pointer cannot tell when its object is gone, so the same object is also held
    // as a component reference, which Role() tests before handing the pointer out.
    m_roleComponent = dynamic_cast<engine::Component*>(m_iTekko);
    if (m_iTekko == nullptr) {
        engine::Log::Error("# {} has no creature role; nothing will hear of it",
                           gameObject().Name());
    } else {
        // Comes after the body and hand lookups, because the role may configure the creature from
        // inside this call and InitSet sets the force on those joints.
        m_iTekko->iSetTekko(*this);
    }
    m_transClones = engine::Find("Clones");
    ShowFx(m_Fx.objSpeed, false);
    ShowFx(m_Fx.objElectric, false);
    ShowFx(m_Fx.objBubble, false);
    ShowFx(m_Fx.objDead, false);
}

ITekko* Tekko::Role() const {
    return m_roleComponent ? m_iTekko : nullptr;
}

void Tekko::ShowFx(const engine::Ref<engine::GameObject>& fx, bool bShow) const {
    if (engine::GameObject* object = fx.Get()) object->SetActive(bShow);
}

engine::TargetJoint2D* Tekko::HandJoint(int nHand) const {
    return nHand == 0 || nHand == 1 ? m_joinHands[nHand].Get() : nullptr;
}

// The rope line's enabled flag is the only record that a rope is held; there is no separate state
// to keep in step with it.
bool Tekko::IsGrappling() const {
    const engine::LineRenderer* line = m_Rope.lineRope.Get();
    return line != nullptr && line->Enabled();
}

void Tekko::InitSet(int nCharNo, float fX) {
    TableManager* tables = TableManager::instance();
    const float fAngle = static_cast<float>(tables->GetTbCharAngle(nCharNo));
    // The table angle is measured from straight up: 0 degrees aims along (0, 1) and 45 degrees
    // along (1, 1). The y part stays 1, so the vector is not of unit length.
    m_vAngle = {std::tan(fAngle * engine::math::kDeg2Rad), 1.0f};
    const float fForce = static_cast<float>(tables->GetTbCharForce(nCharNo));
    for (const auto& joint : m_joinHands) {
        if (joint) joint->MaxForce(fForce);
    }
    // Kept beyond the placing below, because RideVehicle seats the creature on a cart relative to
    // this height.
    m_fHeight = tables->GetTbCharHeight(nCharNo);
    transform().Position({fX, m_fHeight, 0.0f});
}

void Tekko::StartRace() {
    if (engine::Rigidbody2D* body = m_Rigidbody.Get()) {
        body->BodyType(engine::RigidbodyType2D::Dynamic);
    }
    HideRope();
    m_fGrapTimer = 0.0f;
    // Back to the animated pose with the bodies out of the simulation, so the creature stands
    // still until the first press even though its main body is now dynamic.
    FlyBody(false);
    GameSettings::instance()->IS_RACEING(false);
    m_bActive = true;
}

void Tekko::StartFly() {
    FlyBody(true);
    if (ITekko* role = Role()) role->iStartFly();
}

// Exactly one side drives the pose: with bFly the bodies are simulated and the animator is off,
// without it the reverse. GrapplingOn and the vehicle trigger read the animator's flag to learn
// which side is on.
void Tekko::FlyBody(bool bFly) {
    if (bFly) {
        // The setup for the first flight runs once, however often the creature boards and leaves
        // vehicles afterwards.
        if (!m_bFlyStarted) {
            m_bFlyStarted = true;
            CreateGrapMark();
            GameSettings* settings = GameSettings::instance();
            settings->IS_RACEING(true);
            const auto& stage = settings->pSTAGE();
            if (stage && stage->nThema == THEMA_UNDERWATER) {
                if (engine::Rigidbody2D* body = m_Rigidbody.Get()) {
                    body->GravityScale(UNDERWATER_GRAVITY);
                }
                for (const auto& part : rigidParts) {
                    if (!part) continue;
                    // Scales the value already on the part, so a second pass would multiply the
                    // drag again; m_bFlyStarted prevents that.
                    part->AngularDrag(part->AngularDrag() * UNDERWATER_ANGULAR_DRAG);
                    part->GravityScale(UNDERWATER_GRAVITY);
                }
                ShowFx(m_Fx.objBubble, true);
            }
        }
    }
    if (engine::Animator* animator = m_Animator.Get()) animator->Enabled(!bFly);
    if (engine::Rigidbody2D* body = m_Rigidbody.Get()) body->Simulated(bFly);
    for (const auto& part : rigidParts) {
        if (part) part->Simulated(bFly);
    }
}

void Tekko::CreateGrapMark() {
    engine::GameObject* mark = engine::Instantiate(m_Rope.pfGrapMark);
    m_transGrapMark = mark;
    m_partGrapMark =
        mark != nullptr ? mark->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}

engine::Vector2 Tekko::GrapDirection() const {
    return GrapDirection(m_vAngle, m_Rigidbody ? m_Rigidbody->Velocity() : engine::Vector2{});
}

engine::Vector2 Tekko::GrapDirection(engine::Vector2 vAngle, engine::Vector2 vVelocity) {
    // Leans the aim against the motion. When vVelocity.x equals GRAP_AIM_SPEED, x drops by exactly
    // 1, so a 45 degree aim of (1, 1) becomes (0, 1), straight up, before the clamp. Moving the
    // other way raises x by the same measure.
    return {engine::math::Clamp(vAngle.x + vVelocity.x / -GRAP_AIM_SPEED, GRAP_AIM_MIN_X,
                                GRAP_AIM_MAX_X),
            vAngle.y};
}

engine::Vector2 Tekko::AimOrigin() const {
    const engine::Vector3 at = transform().Position();
    return {at.x, at.y + GRAP_RAY_HEIGHT};
}

engine::RaycastHit2D Tekko::AimHit() const {
    // The ray has no length limit and sees just the grapple layer, so colliders on other layers do
    // not block a shot.
    return engine::Physics2D::Raycast(AimOrigin(), GrapDirection(), engine::Physics2D::kInfinity,
                                      engine::LayerMask::GetMask(LAYER_GRAP));
}

void Tekko::GrapplingOn() {
    const engine::RaycastHit2D hit = AimHit();
    // A miss changes nothing: a rope still held stays held, and the next shot uses the same hand
    // as this one would have.
    if (!hit) return;

    SoundManager::instance()->PlayGrapSound(m_Audio.audioGrap, 1.0f);
    // A rope still held (its release fell on the UI) lets go of its hand, or two hands
    // would pull at once, one of them on a rope no longer drawn.
    if (IsGrappling()) {
        if (engine::TargetJoint2D* joint = HandJoint(m_nHandNo)) joint->Enabled(false);
    }
    // Swaps 0 and 1. The old hand's joint has to be released above this line, since
    // HandJoint(m_nHandNo) means the new hand from here on.
    m_nHandNo = 1 - m_nHandNo;
    // The mark goes with what it was last fastened to, which may be gone by now.
    if (!m_transGrapMark) CreateGrapMark();
    engine::GameObject& holder = hit.collider->gameObject();
    if (engine::GameObject* mark = m_transGrapMark.Get()) {
        // As a child of what it is fastened to, the mark travels with a moving holder, and
        // LateUpdate carries the rope's end and the joint's target along by reading its position.
        mark->SetParent(&holder);
        mark->transform().Position({hit.point.x, hit.point.y, mark->transform().Position().z});
    }
    if (engine::ParticleSystem* particles = m_partGrapMark.Get()) particles->Play();
    EffectManager::instance()->Fasten({hit.point.x, hit.point.y, 0.0f});
    if (engine::LineRenderer* line = m_Rope.lineRope.Get()) {
        // Where the rope holds even without a mark to follow.
        if (line->PositionCount() < 2) line->PositionCount(2);
        line->SetPosition(1, {hit.point.x, hit.point.y, 0.0f});
        line->Enabled(true);
    }
    if (engine::TargetJoint2D* joint = HandJoint(m_nHandNo)) {
        // Pull at once: the next physics step may come before this frame's rope drawing.
        joint->Target(hit.point);
        joint->Enabled(true);
    }
    // Remembered for CountDownGrap, which switches off this object's fixed joint when a breakable
    // hold runs out.
    m_objGrap = &holder;
    // A new hold starts its own count, also when the last rope was never let go.
    m_fGrapTimer = hit.collider->CompareTag("BreakGrap") ? BREAK_GRAP_TIME : 0.0f;

    if (ITekko* role = Role()) role->iMultiGrapplingOn(hit.point);

    // The animator is still on here when the creature rides a vehicle, since a first press has
    // already gone through StartFly. Testing only after a hit means that a missed shot keeps the
    // creature in its seat. m_bFlyStarted remains set, so neither the first-flight setup nor
    // iStartFly is repeated.
    if (m_Animator && m_Animator->Enabled()) {
        FlyBody(true);
        LeaveVehicle();
    }
}

// Shows a rope to a given point without casting a ray or enabling a hand joint, so nothing pulls
// on the body. The mark is detached from any holder and stays at the point; HideRope ends the
// display.
void Tekko::ShowRopeAt(engine::Vector2 vPoint) {
    m_nHandNo = 1 - m_nHandNo;
    if (!m_transGrapMark) CreateGrapMark();
    if (engine::GameObject* mark = m_transGrapMark.Get()) {
        mark->SetParent(nullptr);
        mark->transform().Position({vPoint.x, vPoint.y, 0.0f});
    }
    if (engine::LineRenderer* line = m_Rope.lineRope.Get()) {
        if (line->PositionCount() < 2) line->PositionCount(2);
        line->SetPosition(1, {vPoint.x, vPoint.y, 0.0f});
        line->Enabled(true);
    }
}

void Tekko::LeaveVehicle() {
    engine::GameObject& self = gameObject();
    if (self.Parent() == nullptr) return;
    self.SetParent(nullptr);
    // A vehicle belongs to the stage, which outlives the play scene; the creature does not.
    engine::Engine& engine = self.GetEngine();
    engine.MoveGameObjectToScene(self, engine.ActiveScene());
}

// Falls back from the mark to the rope's last drawn end, and from there to the creature itself, so
// a mark destroyed along with its holder still leaves a usable end point.
engine::Vector3 Tekko::GrapMarkPosition() const {
    if (const engine::GameObject* mark = m_transGrapMark.Get()) {
        return mark->transform().Position();
    }
    const engine::LineRenderer* line = m_Rope.lineRope.Get();
    return line != nullptr && line->PositionCount() > 1 ? line->GetPosition(1)
                                                        : transform().Position();
}

engine::Vector3 Tekko::HandPosition() const {
    const engine::GameObject* hand = transHands[m_nHandNo].Get();
    return hand != nullptr ? hand->transform().Position() : transform().Position();
}

void Tekko::HideRope() {
    if (engine::LineRenderer* line = m_Rope.lineRope.Get()) line->Enabled(false);
    // With its rope hidden, the hand must not go on pulling towards the mark.
    if (engine::TargetJoint2D* joint = HandJoint(m_nHandNo)) joint->Enabled(false);
}

// The debris takes its end points and colour from the live rope, after which the rope is hidden
// and the break timer cleared so that it cannot run on. With no rope held, as after a missed shot,
// only the online report is left to send.
void Tekko::GrapplingOff() {
    if (IsGrappling()) {
        engine::GameObject* debris = engine::Instantiate(m_Rope.pfGrapRope, m_transClones.Get());
        if (RopeDebris* rope = debris != nullptr ? debris->GetComponent<RopeDebris>() : nullptr) {
            rope->Set(GrapMarkPosition(), HandPosition(), m_Rope.lineRope->StartColor());
        }
        HideRope();
        m_fGrapTimer = 0.0f;
    }
    if (m_bMultiPlay) {
        if (ITekko* role = Role()) role->iMultiGrapplingOff();
    }
}

void Tekko::GoalPass() {
    GrapplingOff();
    SoundManager::instance()->PlaySound(eSound::QUEST_SUCCESS, 1.0f);
    // Stops before reporting, so the role finds the creature inactive, and another contact with
    // the goal is turned away by the m_bActive tests in the callbacks.
    Stop();
    if (ITekko* role = Role()) role->iGoalPass();
}

// Asks the role whether the contact kills; without a role it does. When spared, the sound has
// played but rope, motion and m_bActive are untouched. An nType of 1 adds the electric effect.
void Tekko::Dead(int nType) {
    if (!m_bActive) return;
    SoundManager::instance()->PlaySound(eSound::DEAD, 0.5f, false);
    ITekko* role = Role();
    if (role != nullptr && !role->iDead()) return;  // spared: flies on
    GrapplingOff();
    Stop();
    if (engine::GameObject* fx = m_Fx.objDead.Get()) {
        const engine::Vector3 at = transform().Position();
        fx->transform().Position({at.x, at.y + DEAD_FX_HEIGHT, at.z});
        fx->SetActive(true);
    }
    if (nType == 1) ShowFx(m_Fx.objElectric, true);
}

void Tekko::Stop() {
    m_bActive = false;
    // Ends the water splashes too, because FixedUpdate looks at this flag and not at m_bActive.
    m_bDust = false;
    HideRope();
    if (engine::Rigidbody2D* body = m_Rigidbody.Get()) {
        // Made kinematic, the body would keep drifting at its last speed.
        body->BodyType(engine::RigidbodyType2D::Kinematic);
        body->Velocity({0.0f, 0.0f});
        body->AngularVelocity(0.0f);
        body->Sleep();
    }
    GameSettings::instance()->IS_RACEING(false);
}

void Tekko::Update() {
    if (!m_bActive || m_bPaused) return;
    // A creature not under this player's control skips just the input; its breakable hold still
    // counts down.
    if (m_bMyControl) ReadInput();
    CountDownGrap();
}

void Tekko::ReadInput() {
    const bool down = engine::Input::GetButtonDown("Fire1");
    const bool up = engine::Input::GetButtonUp("Fire1");
    // The hit test costs a walk of the UI; most frames have no press to hand out.
    if (!(down || up) || engine::UIEventSystem::IsPointerOverUI()) return;
    // The press is handled before the release, so a tap that begins and ends within one frame
    // fastens the rope and lets it go again, leaving none held.
    if (down) {
        if (!m_bFlyStarted) StartFly();
        GrapplingOn();
    }
    if (up) GrapplingOff();
}

void Tekko::CountDownGrap() {
    // Zero or less means no countdown is running. With 0.01 left and a frame of 0.02 the timer
    // reaches -0.01, the hold breaks below, and the next frame returns here, so it breaks once.
    if (m_fGrapTimer <= 0.0f) return;
    m_fGrapTimer -= engine::Time::DeltaTime();
    if (m_fGrapTimer >= 0.0f) return;
    if (engine::GameObject* grap = m_objGrap.Get()) {
        if (auto* hold = grap->GetComponent<engine::FixedJoint2D>()) hold->Enabled(false);
    }
    // Ends the pull but leaves the line enabled: the rope stays drawn to the mark until the player
    // releases or shoots again.
    if (engine::TargetJoint2D* joint = HandJoint(m_nHandNo)) joint->Enabled(false);
}

void Tekko::LateUpdate() {
    if (IsGrappling()) {
        const engine::Vector3 mark = GrapMarkPosition();
        engine::LineRenderer& line = *m_Rope.lineRope;
        line.SetPosition(0, HandPosition());
        line.SetPosition(1, mark);
        if (engine::TargetJoint2D* joint = HandJoint(m_nHandNo)) joint->Target(mark.XY());
    }
    const engine::Vector2 v = m_Rigidbody ? m_Rigidbody->Velocity() : engine::Vector2{};
    // Bounce reflects this remembered velocity, because by the time a contact is reported the
    // collision may already have changed the body's own.
    m_vLastSpeed = v;
    if (ITekko* role = Role()) role->iUpdateSpeed(v.x);
    ShowFx(m_Fx.objSpeed, v.Magnitude() > SPEED_FX_SPEED);
}

void Tekko::FixedUpdate() {
    if (!m_bDust) return;
    // The time goes on adding up while the creature is too slow to splash, so the splash comes at
    // once when it speeds up after a longer wait.
    m_fTimeDust += engine::Time::FixedDeltaTime();
    const float speed = m_Rigidbody ? m_Rigidbody->Velocity().Magnitude() : 0.0f;
    if (m_fTimeDust > SPLASH_INTERVAL && speed > SPLASH_SPEED) {
        m_fTimeDust = 0.0f;
        const engine::Vector3 at = transform().Position();
        EffectManager::instance()->WaterSplash({at.x, at.y - SPLASH_DEPTH, at.z});
    }
}

void Tekko::OnCollisionEnter2D(const engine::Collision2D& collision) {
    const engine::GameObject& other = *collision.gameObject;
    if (other.CompareTag("NoCollision") || !m_bActive || !m_bMyControl) return;
    // Plays for each contact that passes the test above, including an electric rail that is
    // switched off and a killing contact the role then spares.
    EffectManager::instance()->Crash(transform().Position());
    if (other.CompareTag("DeadZone")) {
        Dead(0);
    } else if (other.CompareTag("Electric")) {
        if (GameSettings::instance()->IS_RAIL_ELECTRIC_ON()) Dead(1);
    } else if (other.CompareTag("Bounce")) {
        Bounce(collision);
    } else if (other.CompareTag("Goal")) {
        GoalPass();
    } else {
        Land(collision);
    }
    ActionCollision.Invoke();
}

void Tekko::Land(const engine::Collision2D& collision) {
    if (collision.contactCount == 0) return;
    const engine::ContactPoint2D& contact = collision.GetContact(0);
    // Only the speed along the surface normal counts: a relative velocity of (6, -3) against a
    // floor with normal (0, 1) is an impact of 3, and pure sliding is 0.
    const float fImpact =
        std::fabs(engine::Vector2::Dot(collision.relativeVelocity, contact.normal));
    const double now = engine::Time::GameTime();
    if (fImpact < LAND_SPEED || now - m_dLastLand < LAND_INTERVAL) return;
    // Set only for a landing that is shown, so soft touches in between do not put off the next
    // one.
    m_dLastLand = now;
    EffectManager::instance()->Land({contact.point.x, contact.point.y, 0.0f});
    // Volume grows with impact: 5 gives 0.45, and from 11.25 upwards it stays at 0.7.
    SoundManager::instance()->PlaySound(eSound::LAND, std::min(0.25f + fImpact * 0.04f, 0.7f));
}

void Tekko::Bounce(const engine::Collision2D& collision) {
    engine::Log::Debug("Bounce In : {0} {1}", collision.gameObject->Name(),
                       VectorText(m_vLastSpeed));
    const float s = m_vLastSpeed.Magnitude();
    const engine::Vector2 d = m_vLastSpeed.Normalized();
    const engine::Vector2 n =
        collision.contactCount > 0 ? collision.GetContact(0).normal : engine::Vector2{0, 1};
    // Mirrors the direction at the surface. A last velocity of (3, -4) has direction (0.6, -0.8);
    // with normal (0, 1) the dot product is -0.8 and the result is (0.6, 0.8).
    const engine::Vector2 r = d - n * (2.0f * engine::Vector2::Dot(d, n));
    // Keeps the incoming speed but raises a slow one to BOUNCE_MIN_SPEED, so a gentle touch is
    // still thrown off.
    const engine::Vector2 u = r * std::max(s, BOUNCE_MIN_SPEED);
    const engine::Vector2 force{u.x, std::min(u.y * BOUNCE_FORCE_UP, BOUNCE_FORCE_MAX)};
    if (engine::Rigidbody2D* body = m_Rigidbody.Get()) {
        body->AddForce(force);
        body->Velocity(u);
    }
    const engine::Vector3 at = transform().Position();
    const engine::Vector2 pad =
        collision.contactCount > 0 ? collision.GetContact(0).point : at.XY();
    EffectManager::instance()->Bounce({pad.x, pad.y, 0.0f});
    SoundManager::instance()->PlaySound(eSound::BOUNCE, 0.6f);
    engine::Log::Debug("Bounce Out : F{0} V{1}", VectorText(force), VectorText(u));
}

void Tekko::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!m_bActive || !m_bMyControl) return;
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("Goal")) {
        GoalPass();
    } else if (object.CompareTag("Quest_Coin") || object.CompareTag("Quest_Item") ||
               object.CompareTag("Quest_Alphabet")) {
        PickUp(object);
    } else if (object.CompareTag("Water")) {
        // Starting at one second instead of zero brings the first splash that much sooner after
        // entering the water.
        m_fTimeDust = 1.0f;
        m_bDust = true;
    } else if (object.CompareTag("Vehicle")) {
        // Boarding needs a creature in free flight: one already riding has its animator on, and a
        // held rope would go on pulling it from the seat.
        if (m_Animator && !m_Animator->Enabled() && !IsGrappling()) RideVehicle(object);
    }
}

void Tekko::PickUp(engine::GameObject& pickup) {
    const std::string& name = pickup.Name();
    if (pickup.CompareTag("Quest_Coin")) {
        ActionAcquireCoin.Invoke();
    } else if (pickup.CompareTag("Quest_Alphabet")) {
        // Letters are told apart by object name, as are the items below; an item whose name
        // contains neither word triggers no action but is still removed.
        ActionAcquireAlphabet.Invoke(AlphabetIndexOf(name));
    } else if (name.find("Revival") != std::string::npos) {
        ActionAcquireItem.Invoke(Item::Revival);
    } else if (name.find("Time") != std::string::npos) {
        ActionAcquireItem.Invoke(Item::Timer);
    }
    // Picked up: gone from the stage whatever it gives.
    engine::Destroy(&pickup);
}

// The caller has already tested m_Animator, which is used here without a check. A vehicle with a
// rigidbody is treated as a cart and pushed; one without is a hanging seat placed by its circle
// collider.
void Tekko::RideVehicle(engine::GameObject& vehicle) {
    FlyBody(false);
    gameObject().SetParent(&vehicle);
    engine::Transform& t = transform();
    if (auto* cart = vehicle.GetComponent<engine::Rigidbody2D>()) {
        const engine::Vector2 mine = m_Rigidbody ? m_Rigidbody->Velocity() : engine::Vector2{};
        // The push follows the speed difference: a creature at 8 boarding a cart at 2 pushes with
        // 6 times CART_PUSH, and a slower creature holds the cart back.
        cart->AddForce((mine - cart->Velocity()) * CART_PUSH);
        t.LocalPosition({t.LocalPosition().x, m_fHeight + CART_SEAT_HEIGHT, 0.0f});
        m_Animator->SetTrigger("CartRide");
        if (engine::GameObject* fx = vehicle.Find("Fx")) fx->SetActive(true);
    } else {
        const auto* seat = vehicle.GetComponent<engine::CircleCollider2D>();
        const engine::Vector2 offset = seat != nullptr ? seat->Offset() : engine::Vector2{};
        t.LocalPosition({offset.x, offset.y, 0.0f});
        m_Animator->SetTrigger("GrapRope");
    }
    // Otherwise the old flight speed would still lean the aim of the next shot and be reported to
    // the role while seated.
    if (engine::Rigidbody2D* body = m_Rigidbody.Get()) body->Velocity({0.0f, 0.0f});
}

void Tekko::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().CompareTag("Water")) m_bDust = false;
}

void Tekko::OnDestroy() {
    // The mark is a separate object, often a child of something in the stage, so it would not go
    // with the creature by itself.
    if (engine::GameObject* mark = m_transGrapMark.Get()) engine::Destroy(mark);
}
