/*
 * Runs a launcher on a countdown. Awake copies the start delay into m_fPeriod, so Load has to come
 * before it. Update runs the time down while IS_RACEING holds and calls Fire when it is up, and
 * Fire makes objects through Create according to m_eType. Force turns the catapult itself around
 * the angle that Start recorded, so Start has to run before the first shot.
 */
#include "stage/Catapult.h"

#include <array>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GameSettings.h"
#include "stage/Lift.h"
#include "stage/StageClones.h"

namespace {

// Same order as Type: Load casts the index of the chosen name, so "Lift" at 2 becomes Type::Lift.
constexpr std::array<std::string_view, 4> kTypeNames = {"Force", "Linear", "Lift", "None"};

// The force acts along the object's own x axis, and Fire creates the object with the catapult's
// rotation. An object without a Rigidbody2D is left unpushed.
void PushAlongAim(engine::GameObject& object, float force) {
    if (auto* body = object.GetComponent<engine::Rigidbody2D>()) body->AddRelativeForce({force, 0});
}

}  // namespace

void Catapult::Awake() {
    m_transClones = StageClones::Find();
    m_fPeriod = m_StartDelay;
    m_transPos1 = gameObject().Find("Pos1");
    m_transPos2 = gameObject().Find("Pos2");
}

void Catapult::Start() {
    m_vEulerAngles = {0.0f, 0.0f, transform().Rotation()};
}

void Catapult::Update() {
    if (!GameSettings::instance()->IS_RACEING()) return;
    m_fPeriod -= engine::Time::DeltaTime();
    if (m_fPeriod > 0.0f) return;
    // Adding the period, not setting it, carries the overshoot on: at -0.03 with a period of 2 the
    // next shot is due in 1.97 seconds, so frame times do not slow the rate.
    m_fPeriod += m_FirePeriod;
    Fire();
}

void Catapult::Fire() {
    switch (m_eType) {
        case Type::Force:
            for (int i = 0; i < m_FireCounts; ++i) {
                // The offset is added to the recorded angle, not the present one, so turns do not
                // pile up: 30 degrees with a range of 60 gives -30 to 90. SpawnPoint is read after
                // the turn.
                transform().Rotation(m_vEulerAngles.z +
                                     engine::Random::Range(-m_fAngleRange, m_fAngleRange));
                if (engine::GameObject* object = Create(SpawnPoint(), transform().Rotation())) {
                    PushAlongAim(*object,
                                 static_cast<float>(engine::Random::Range(m_ForceMin, m_ForceMax)));
                }
            }
            break;
        case Type::Linear:
            if (engine::GameObject* object = Create(SpawnPoint(), transform().Rotation())) {
                PushAlongAim(*object, static_cast<float>(m_Force));
            }
            break;
        case Type::Lift:
            if (engine::GameObject* object = Create(transform().Position(), transform().Rotation());
                object != nullptr) {
                if (auto* lift = object->GetComponent<Lift>()) {
                    lift->SetSpeed(static_cast<float>(m_Speed));
                }
            }
            break;
        case Type::None:
            break;
    }
}

engine::GameObject* Catapult::Create(engine::Vector3 position, float rotation) const {
    engine::GameObject* object =
        StageClones::Create(m_prefabClone, m_transClones.Get(), position, rotation);
    if (object != nullptr && m_eType != Type::Lift) ApplyScale(*object);
    return object;
}

engine::Vector3 Catapult::SpawnPoint() const {
    const engine::GameObject* pos1 = m_transPos1.Get();
    const engine::GameObject* pos2 = m_transPos2.Get();
    if (pos1 == nullptr || pos2 == nullptr) return transform().Position();
    const engine::Vector3 a = pos1->transform().Position();
    const engine::Vector3 b = pos2->transform().Position();
    return a + (b - a) * engine::Random::Value();
}

void Catapult::ApplyScale(engine::GameObject& object) const {
    if (m_ScaleMin == 1.0f && m_ScaleMax == 1.0f) return;
    const float s = engine::Random::Range(m_ScaleMin, m_ScaleMax);
    object.transform().LocalScale({s, s});
}

void Catapult::Load(engine::FieldReader& fields) {
    m_prefabClone = fields.String("m_prefabClone", m_prefabClone);
    for (auto [name, field] :
         {std::pair{"m_StartDelay", &m_StartDelay}, std::pair{"m_ScaleMin", &m_ScaleMin},
          std::pair{"m_ScaleMax", &m_ScaleMax}, std::pair{"m_FirePeriod", &m_FirePeriod},
          std::pair{"m_fAngleRange", &m_fAngleRange}}) {
        *field = fields.Float(name, *field);
    }
    // This form refuses NaN too. A period of 0 would leave the timer at or below 0 and fire on
    // each frame.
    if (!(m_FirePeriod > 0.0f)) {
        fields.Error("m_FirePeriod must be above 0; it stays 2");
        m_FirePeriod = 2.0f;
    }
    for (auto [name, field] :
         {std::pair{"m_FireCounts", &m_FireCounts}, std::pair{"m_ForceMin", &m_ForceMin},
          std::pair{"m_ForceMax", &m_ForceMax}, std::pair{"m_Force", &m_Force},
          std::pair{"m_Speed", &m_Speed}}) {
        *field = fields.Int(name, *field);
    }
    if (const auto nType = fields.Choice("m_eType", kTypeNames))
        m_eType = static_cast<Type>(*nType);
}
