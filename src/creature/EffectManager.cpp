/*
 * Awake fills one pool for each kind of effect, and the public calls pass their pool to Show,
 * which places a copy and starts a coroutine that gives it back after a set time. The revival
 * flash and the quest marker are single objects outside the pools: the flash is restarted by
 * switching it off and on, the marker is flown by its tween and hidden when that ends.
 */
#include "creature/EffectManager.h"

#include <fmt/format.h>

#include "engine/core/Coroutine.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/TweenPosition.h"
#include "stage/StageManager.h"

void EffectManager::Awake() {
    SceneSingleton<EffectManager>::Awake();
    // Settled before the pools are filled, since they all take this root.
    if (!transCloneRoot) transCloneRoot = &gameObject();
    engine::GameObject* root = transCloneRoot.Get();
    m_poolCoin.Init(prefabCoin, POOL_COUNT, root);
    m_poolItem.Init(prefabItem, POOL_COUNT, root);
    m_poolWaterSplash.Init(prefabWaterSplash, POOL_COUNT, root);
    m_poolCrash.Init(prefabCrash, POOL_COUNT, root);
    m_poolFasten.Init(prefabFasten, POOL_COUNT, root);
    m_poolBounce.Init(prefabBounce, POOL_COUNT, root);
    m_poolLand.Init(prefabLand, POOL_COUNT, root);
    // Starts with a single copy, where the other pools start with three.
    m_poolConfetti.Init(prefabConfetti, 1, root);
    if (engine::GameObject* mark = objQuestOk.Get()) {
        if (auto* tween = mark->GetComponent<engine::TweenPosition>()) {
            // The tween's event goes with the marker, which may go before or after us.
            tween->OnFinished.Subscribe([self = engine::Ref<EffectManager>(this)] {
                if (self) self->OnFinishQuestOkffect();
            });
        }
    }
}

engine::GameObject* EffectManager::Show(ObjectPool& pool, const engine::Vector3& vPos,
                                        float fTime) {
    // Without a copy the effect is skipped, so callers must accept nullptr, as CoinAcquire does.
    engine::GameObject* copy = pool.GetNextObject();
    if (copy == nullptr) return nullptr;
    copy->transform().LocalPosition(vPos);
    // The time must outlast the effect, or it is cut short: the coin's text rises for 0.8 seconds
    // of the usual 1.0, and confetti lives 1.8 of its 2.0.
    StartCoroutine(coFree(copy, fTime));
    return copy;
}

engine::Coroutine EffectManager::coFree(engine::Ref<engine::GameObject> obj, float fTime) {
    co_await engine::WaitForSeconds{fTime};
    ObjectPool::freeObject(obj.Get());
}

void EffectManager::Crash(const engine::Vector3& vPos) {
    Show(m_poolCrash, vPos);
}

void EffectManager::WaterSplash(const engine::Vector3& vPos) {
    Show(m_poolWaterSplash, vPos);
}

void EffectManager::ItemAcquire(const engine::Vector3& vPos) {
    Show(m_poolItem, vPos);
}

void EffectManager::Fasten(const engine::Vector3& vPos) {
    Show(m_poolFasten, vPos);
}

void EffectManager::Bounce(const engine::Vector3& vPos) {
    Show(m_poolBounce, vPos);
}

void EffectManager::Land(const engine::Vector3& vPos) {
    Show(m_poolLand, vPos);
}

void EffectManager::Confetti(const engine::Vector3& vPos) {
    Show(m_poolConfetti, vPos, CONFETTI_TIME);
}

void EffectManager::CoinAcquire(const engine::Vector3& vPos, int nCnt) {
    engine::GameObject* coin = Show(m_poolCoin, vPos);
    // BuildCoin names this child "Text"; a coin without it still plays, only without the count.
    engine::GameObject* text = coin != nullptr ? coin->Find("Text") : nullptr;
    if (auto* label = text != nullptr ? text->GetComponent<engine::TextMesh>() : nullptr) {
        label->Text(fmt::format("+{}", nCnt));
    }
}

void EffectManager::ItemUseRevival(const engine::Transform& transTekko) {
    engine::GameObject* flash = objUseHp.Get();
    if (flash == nullptr) return;
    // Switching off first makes the later switch-on count as a new showing, which is what
    // EffectPlayer waits for. The move happens in between, so the flash never shows at its old
    // place.
    flash->SetActive(false);
    flash->transform().Position(transTekko.Position());
    flash->SetActive(true);
}

void EffectManager::QuestOk(const engine::Transform& transTekko, const engine::Vector3& vTarget) {
    engine::GameObject* mark = objQuestOk.Get();
    if (mark == nullptr) return;
    const engine::Vector3 from =
        StageManager::instance()->GetPos_Player2Overlay(transTekko.Position(), QUEST_OK_HEIGHT);
    // Set in world space, then read back below as a local position, because the tween works in the
    // space of the marker's parent. vTarget must be given in that same space.
    mark->transform().Position(from);
    if (auto* tween = mark->GetComponent<engine::TweenPosition>()) {
        tween->From(mark->transform().LocalPosition());
        tween->To(vTarget);
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    // Shown only once the tween is back at its start; OnFinishQuestOkffect hides it again on
    // arrival.
    mark->SetActive(true);
}

void EffectManager::OnFinishQuestOkffect() {
    if (engine::GameObject* mark = objQuestOk.Get()) mark->SetActive(false);
}
