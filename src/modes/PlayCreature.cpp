/*
 * Makes the creature of each attempt from the stage manager's templates and passes stop, pause and
 * revival requests on to it. Spawn fills two references, the object and its TekkoAlone role, and
 * the other methods check theirs first, so they do nothing while there is no creature.
 */
#include "modes/PlayCreature.h"

#include <string>
#include <vector>

#include "creature/EffectManager.h"
#include "creature/TekkoAlone.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "stage/StageManager.h"

void PlayCreature::Spawn() {
    if (engine::GameObject* old = m_transTekko.Get()) {
        // Gone at the end of the frame; until then it must not report anything more.
        old->SetActive(false);
        engine::Destroy(old);
    }
    // Cleared before the checks below, so that an early return leaves no creature rather than the
    // old one.
    m_transTekko.Reset();
    m_Tekko.Reset();

    const std::vector<std::string>& templates = StageManager::instance()->pfTekko;
    const int nChar = DataManager::instance()->EQUIP_CHAR();
    if (templates.empty()) {
        engine::Log::Error("# No creature template to play with");
        return;
    }
    // Characters count from 1 and templates from 0: character 1 takes index 0. Character 0 would
    // wrap to a huge index, hence the test of nChar itself.
    std::size_t nIndex = static_cast<std::size_t>(nChar - 1);
    if (nChar < 1 || nIndex >= templates.size()) {
        engine::Log::Error("# No creature template for character {0}; playing character 1", nChar);
        nIndex = 0;
    }
    engine::GameObject* tekko = engine::Instantiate(templates[nIndex]);
    if (tekko == nullptr) return;
    m_transTekko = tekko;
    m_Tekko = tekko->GetComponent<TekkoAlone>();
    if (TekkoAlone* role = m_Tekko.Get()) role->StartRace();
}

void PlayCreature::Stop() const {
    if (TekkoAlone* tekko = m_Tekko.Get()) tekko->iStopFly();
}

void PlayCreature::Freeze(bool bFreeze) const {
    if (TekkoAlone* tekko = m_Tekko.Get()) tekko->Pause(bFreeze);
}

void PlayCreature::PlayRevivalEffect() const {
    if (engine::GameObject* tekko = m_transTekko.Get()) {
        EffectManager::instance()->ItemUseRevival(tekko->transform());
    }
}
