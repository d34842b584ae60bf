/*
 * Places a chain of links along the line a released rope occupied, redraws the rope through them
 * each frame, and times its end. Set must come first: it lays out the links and starts the
 * coroutine that unhooks the chain and then destroys the object.
 */
#include "creature/RopeDebris.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UIGrid.h"

void RopeDebris::Set(const engine::Vector3& vTarget, const engine::Vector3& vPlayer,
                     const engine::Color& color) {
    transform().Position(vTarget);
    // The local x axis runs from the fastening point to the hand.
    const float dx = vPlayer.x - vTarget.x;
    const float dy = vPlayer.y - vTarget.y;
    // A hand straight below the fastening point gives atan2(-1, 0), a rotation of -90 degrees.
    transform().Rotation(std::atan2(dy, dx) * engine::math::kRad2Deg);
    if (engine::UIGrid* grid = gridJoint.Get()) {
        // A rope 4 units long gets cells of 0.5, and the eight gaps add up to 4 again.
        grid->CellWidth((vPlayer - vTarget).Magnitude() * LINK_SPACING);
        // Laid out now, before the links' bodies are made where they stand.
        grid->Reposition();
    }
    if (engine::LineRenderer* rope = line.Get()) rope->Colors(color, color);
    StartCoroutine(coLiveDelay());
}

engine::Coroutine RopeDebris::coLiveDelay() {
    co_await engine::WaitForSeconds{HOLD_TIME};
    if (engine::HingeJoint2D* hinge = hingeBroken.Get()) hinge->Enabled(false);
    co_await engine::WaitForSeconds{FALL_TIME};
    engine::Destroy(&gameObject());
}

void RopeDebris::LateUpdate() {
    engine::LineRenderer* rope = line.Get();
    if (rope == nullptr) return;
    if (rope->PositionCount() != static_cast<int>(transJoints.size())) {
        rope->PositionCount(static_cast<int>(transJoints.size()));
    }
    for (std::size_t i = 0; i < transJoints.size(); ++i) {
        if (const engine::GameObject* link = transJoints[i].Get()) {
            rope->SetPosition(static_cast<int>(i), link->transform().Position());
        }
    }
}
