/*
 * Start reads the running quest's value once and places the moving part by it; Load has to have
 * set transVariable before that, or nothing moves.
 */
#include "stage/Block_Mini.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "modes/QuestManager.h"
#include "tables/tbQuest.h"

void Block_Mini::Start() {
    // Without a quest ladder running there is no quest to take a value from.
    if (!QuestManager::HasInstance()) return;
    QuestManager* quest = QuestManager::instance();
    const auto& pQuest = quest->pQUEST();
    engine::GameObject* variable = transVariable.Get();
    if (!pQuest || variable == nullptr) return;
    const int n = pQuest->nValue;
    if (quest->IsType(QuestType::Jump_High)) {
        if (n <= 0) {
            // A bar of no height has no post to grow; the map stays as built.
            engine::Log::Error("# Jump_High quest {} : bar height {} is not above 0", pQuest->nStep,
                               n);
            return;
        }
        // A value of 5 puts the bar at local y 5 and scales the post to 5 in y. Without a
        // "SideBar" the bar still rises.
        const float fHeight = static_cast<float>(n);
        variable->transform().LocalPosition({0.0f, fHeight, 0.0f});
        if (engine::GameObject* bar = gameObject().Find("SideBar")) {
            bar->transform().LocalScale({1.0f, fHeight});
        }
    } else if (quest->IsType(QuestType::Jump_Ring)) {
        // The value indexes Ring_Pos, so it is checked first: level 3 gives {5, 2, 0}, while -1 or
        // 6 is logged and the ring stays put.
        if (n < 0 || n >= static_cast<int>(Ring_Pos.size())) {
            engine::Log::Error("# Jump_Ring quest {} : ring level {} is not 0..{}", pQuest->nStep,
                               n, Ring_Pos.size() - 1);
            return;
        }
        variable->transform().LocalPosition(Ring_Pos[n]);
    }
}

void Block_Mini::Load(engine::FieldReader& fields) {
    fields.Reference("transVariable",
                     [this](engine::GameObject& object) { transVariable = &object; });
}
