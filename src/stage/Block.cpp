/*
 * Keeps a block's settings: Load fills them from the template's fields, Awake looks up the
 * electric object, and SetTrap switches the traps that Load listed.
 */
#include "stage/Block.h"

#include <string_view>
#include <utility>

#include "app/GameUtil.h"
#include "creature/CameraLimit.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void Block::Awake() {
    objElectric = GameUtil::SearchHierarchy(&gameObject(), "Electric");
}

void Block::SetTrap(std::string_view strTrap) {
    if (strTrap.empty()) return;
    if (strTrap.size() > objTraps.size()) {
        engine::Log::Error("## ERROR : {}", gameObject().Name());
        return;
    }
    // With three traps, "101" shows the first and third and hides the second, while "0" touches
    // only the first. The length check above keeps i inside objTraps; an empty slot is skipped.
    for (std::size_t i = 0; i < strTrap.size(); ++i) {
        if (engine::GameObject* trap = objTraps[i].Get()) trap->SetActive(strTrap[i] != '0');
    }
}

void Block::Load(engine::FieldReader& fields) {
    m_Height_Start = fields.Float("m_Height_Start", m_Height_Start);
    m_Height_End = fields.Float("m_Height_End", m_Height_End);
    fields.ComponentReference("cameraLimitTop", cameraLimitTop, "CameraLimit");
    fields.ComponentReference("cameraLimitBottom", cameraLimitBottom, "CameraLimit");
    for (auto [name, list] :
         {std::pair{"objTraps", &objTraps}, std::pair{"transQuestPoints", &transQuestPoints}}) {
        // A slot whose path is unknown stays empty, so that trap i is still character i.
        list->resize(fields.ReferenceList(
            name,
            [target = list](std::size_t index, engine::GameObject& o) { (*target)[index] = &o; }));
    }
}
