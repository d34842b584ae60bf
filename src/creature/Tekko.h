// The player's creature: a ragdoll of rigid bodies with two hands that fires a grappling
// rope on a press and lets go on release. It reacts to what it touches (dead zones, live
// rails, bounce pads, vehicles, water, goals) and reports everything that matters through
// the role on its own object, so that it knows nothing of the scene running it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit2D.h"
#include "modes/GameSettings.h"

namespace engine {
class Animator;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Rigidbody2D;
class TargetJoint2D;
}  // namespace engine

class ITekko;

class Tekko : public engine::Component {
  public:
    struct cAudio {
        engine::AudioClip audioGrap;  // played when the rope fastens
    };
    struct cRope {
        std::string pfGrapMark;  // the fastening mark, with its particles
        std::string pfGrapRope;  // the rope left falling on release
        // Point 0 at the hand holding the rope, point 1 at the mark; shown while it holds.
        engine::Ref<engine::LineRenderer> lineRope;
    };
    struct cFx {
        engine::Ref<engine::GameObject> objSpeed;
        engine::Ref<engine::GameObject> objElectric;
        engine::Ref<engine::GameObject> objBubble;
        engine::Ref<engine::GameObject> objDead;  // may be missing
    };

    static constexpr const char* LAYER_GRAP = "Grap";
    // Seconds a "BreakGrap" hold bears the rope before it gives way.
    static constexpr float BREAK_GRAP_TIME = 0.5f;
    // The speed streaks show above this speed.
    static constexpr float SPEED_FX_SPEED = 8.0f;
    // How far above the creature's place the rope leaves it.
    static constexpr float GRAP_RAY_HEIGHT = 0.5f;
    // Forward speed turns the aim steeper: the aim's x loses one per this much speed.
    static constexpr float GRAP_AIM_SPEED = 30.0f;
    static constexpr float GRAP_AIM_MIN_X = 0.18f;
    static constexpr float GRAP_AIM_MAX_X = 1.0f;
    // A bounce pad throws the creature back at least this fast, and kicks it up at most by
    // BOUNCE_FORCE_MAX.
    static constexpr float BOUNCE_MIN_SPEED = 10.0f;
    static constexpr float BOUNCE_FORCE_UP = 500.0f;
    static constexpr float BOUNCE_FORCE_MAX = 5500.0f;
    // A cart's seat, above the cart's own place.
    static constexpr float CART_SEAT_HEIGHT = 0.9f;
    static constexpr float CART_PUSH = 100.0f;
    // In water, a splash at most this often and only above SPLASH_SPEED.
    static constexpr float SPLASH_INTERVAL = 0.1f;
    static constexpr float SPLASH_SPEED = 5.0f;
    static constexpr float SPLASH_DEPTH = 0.2f;
    static constexpr float DEAD_FX_HEIGHT = 1.5f;
    // A contact at least this fast (world units a second along the contact's normal) is a
    // landing, with its dust and thud, at most once every LAND_INTERVAL seconds.
    static constexpr float LAND_SPEED = 4.0f;
    static constexpr float LAND_INTERVAL = 0.25f;
    // Underwater stages: what gravity still pulls, and how much the body parts' spin is
    // damped more.
    static constexpr int THEMA_UNDERWATER = 4;
    static constexpr float UNDERWATER_GRAVITY = 0.3f;
    static constexpr float UNDERWATER_ANGULAR_DRAG = 2000.0f;

    // What the creature meets in a quest, for the quest scene: a coin, an item (picked up by
    // its name), a letter (its index in the word, -1 for none), and every solid contact.
    static inline engine::Event<> ActionAcquireCoin;
    static inline engine::Event<Item> ActionAcquireItem;
    static inline engine::Event<int> ActionAcquireAlphabet;
    static inline engine::Event<> ActionCollision;

    // Configured by the template.
    cAudio m_Audio;
    cRope m_Rope;
    cFx m_Fx;
    // The two hands; each carries a rigid body and a target joint (disabled in the template).
    std::array<engine::Ref<engine::GameObject>, 2> transHands;
    // The ragdoll's body parts other than the main body on the creature's own object.
    std::vector<engine::Ref<engine::Rigidbody2D>> rigidParts;
    // Steered by this device; the network role clears it for the other players' creatures.
    bool m_bMyControl = true;

    // The character's rope angle, force and height; the creature stands at x = fX.
    void InitSet(int nCharNo, float fX);
    // Ready for a run: standing, animated, waiting for the first press.
    void StartRace();
    void StartFly();
    // The free ragdoll (true) or the animated pose (false: standing, riding).
    void FlyBody(bool bFly);
    // Fires the rope; a shot that finds nothing to hold does nothing at all.
    void GrapplingOn();
    // Where a shot fired now would fasten; an empty hit when nothing is in its line.
    engine::RaycastHit2D AimHit() const;
    // Where the rope leaves the creature.
    engine::Vector2 AimOrigin() const;
    // Drops the rope, which falls away as debris.
    void GrapplingOff();
    // Another player's rope, as its owner reports it: fastened at vPoint by the other hand,
    // drawn only (the owner's position sync moves this creature), and let go.
    void ShowRopeAt(engine::Vector2 vPoint);
    void HideRopeLine() { HideRope(); }
    void GoalPass();
    // nType 0: a dead zone; 1: electrocuted.
    void Dead(int nType);
    // End of the run: no more input, contacts or motion.
    void Stop();
    // Presses are not heard while paused.
    void Pause(bool bPause) { m_bPaused = bPause; }

    // Where a shot fired now would fly: steeper the faster the creature moves forward.
    engine::Vector2 GrapDirection() const;
    // The same for a creature aiming along vAngle (see Angle()) and moving at vVelocity.
    static engine::Vector2 GrapDirection(engine::Vector2 vAngle, engine::Vector2 vVelocity);

    bool IS_ACTIVE() const { return m_bActive; }
    int HandNo() const { return m_nHandNo; }
    engine::Vector2 Angle() const { return m_vAngle; }
    float Height() const { return m_fHeight; }
    float GrapTimer() const { return m_fGrapTimer; }
    bool FlyStarted() const { return m_bFlyStarted; }
    bool Dust() const { return m_bDust; }
    // The rope is out and holding.
    bool IsGrappling() const;
    engine::GameObject* GrapObject() const { return m_objGrap.Get(); }
    engine::GameObject* GrapMark() const { return m_transGrapMark.Get(); }
    engine::Rigidbody2D* MainBody() const { return m_Rigidbody.Get(); }
    engine::TargetJoint2D* HandJoint(int nHand) const;
    engine::Animator* BodyAnimator() const { return m_Animator.Get(); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnDestroy() override;

  private:
    ITekko* Role() const;
    void ReadInput();
    // The rope line off and the hand's pull with it.
    void HideRope();
    void CountDownGrap();
    void CreateGrapMark();
    engine::Vector3 GrapMarkPosition() const;
    engine::Vector3 HandPosition() const;
    void Bounce(const engine::Collision2D& collision);
    // Dust and a thud when a solid contact came in hard enough.
    void Land(const engine::Collision2D& collision);
    void RideVehicle(engine::GameObject& vehicle);
    // A quest coin, item or letter touched: told to whoever listens, and taken off the stage.
    void PickUp(engine::GameObject& pickup);
    void LeaveVehicle();
    void ShowFx(const engine::Ref<engine::GameObject>& fx, bool bShow) const;

    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Rigidbody2D> m_Rigidbody;
    std::array<engine::Ref<engine::TargetJoint2D>, 2> m_joinHands;
    engine::Ref<engine::GameObject> m_transGrapMark;
    engine::Ref<engine::ParticleSystem> m_partGrapMark;
    engine::Ref<engine::GameObject> m_objGrap;
    engine::Ref<engine::GameObject> m_transClones;
    // The role lives on this object; the handle tells whether it still does.
    engine::Ref<engine::Component> m_roleComponent;
    ITekko* m_iTekko = nullptr;
    int m_nHandNo = 0;
    engine::Vector2 m_vAngle{0.0f, 1.0f};
    float m_fHeight = 0.0f;
    float m_fGrapTimer = 0.0f;
    // The first flight has set up the run (the mark, the race flag, underwater physics).
    bool m_bFlyStarted = false;
    bool m_bActive = false;
    bool m_bPaused = false;
    bool m_bMultiPlay = false;
    engine::Vector2 m_vLastSpeed;
    bool m_bDust = false;
    float m_fTimeDust = 0.0f;
    double m_dLastLand = -1.0;  // game time
};
