/*
 * Answers a tagged collider entering the trigger by switching up to four targets, which Load binds
 * from named fields. The switches go one way, so a second entry sets the same states again.
 */
#include "stage/TriggerZone.h"

#include "engine/core/FieldReader.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SurfaceEffector2D.h"
#include "engine/render/Animator.h"

void TriggerZone::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag("Player")) return;
    // Each reference is tested by itself, so an unset one does not hold back the rest.
    if (engine::GameObject* object = objActive.Get()) object->SetActive(true);
    if (engine::Animator* animator = aniActive.Get()) animator->Enabled(true);
    if (engine::Rigidbody2D* body = rigidActive.Get()) body->Simulated(false);
    if (engine::SurfaceEffector2D* surface = sufaceActive.Get()) surface->Enabled(true);
}

void TriggerZone::Load(engine::FieldReader& fields) {
    fields.Reference("objActive", [this](engine::GameObject& object) { objActive = &object; });
    fields.ComponentReference("aniActive", aniActive, "Animator");
    fields.ComponentReference("rigidActive", rigidActive, "Rigidbody2D");
    fields.ComponentReference("sufaceActive", sufaceActive, "SurfaceEffector2D");
}
