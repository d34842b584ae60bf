// The short effects of the play scenes: a puff at every crash, water splashes, coin and item
// pops, sparks where the rope fastens, a ring off a bounce pad, dust of a hard landing and
// confetti for a new record, from pools that stop growing once warm; the revival flash and
// the quest-complete marker. Every play scene holds one, made from the "EffectManager" template.
#pragma once

#include <string>

#include "app/SceneSingleton.h"
#include "creature/ObjectPool.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class EffectManager : public SceneSingleton<EffectManager> {
  public:
    // Copies made by each pool at the start.
    static constexpr int POOL_COUNT = 3;
    // A pooled effect is taken back after this many seconds of game time.
    static constexpr float EFFECT_TIME = 1.0f;
    // Confetti takes its time to fall.
    static constexpr float CONFETTI_TIME = 2.0f;
    // The quest-complete marker starts this high above the creature.
    static constexpr float QUEST_OK_HEIGHT = 1.0f;

    // Configured by the template; the effects default to the shipped ones, and their root
    // to the manager's own object.
    engine::Ref<engine::GameObject> transCloneRoot;
    engine::Ref<engine::GameObject> objUseHp;
    engine::Ref<engine::GameObject> objQuestOk;  // carries a TweenPosition
    std::string prefabCoin = "Effect_Coin";
    std::string prefabItem = "Effect_Item";
    std::string prefabWaterSplash = "Effect_WaterSplash";
    std::string prefabCrash = "Effect_Crash";
    std::string prefabFasten = "Effect_Fasten";
    std::string prefabBounce = "Effect_Bounce";
    std::string prefabLand = "Effect_Land";
    std::string prefabConfetti = "Effect_Confetti";

    void Awake() override;

    // Positions are local to transCloneRoot.
    void Crash(const engine::Vector3& vPos);
    void WaterSplash(const engine::Vector3& vPos);
    void ItemAcquire(const engine::Vector3& vPos);
    void Fasten(const engine::Vector3& vPos);
    void Bounce(const engine::Vector3& vPos);
    void Land(const engine::Vector3& vPos);
    void Confetti(const engine::Vector3& vPos);
    // Shows "+" and the count over the coin.
    void CoinAcquire(const engine::Vector3& vPos, int nCnt);
    // Restarts the flash at the creature, even if it is still playing.
    void ItemUseRevival(const engine::Transform& transTekko);
    // Flies the marker from over the creature, in the overlay camera's space, to vTarget.
    void QuestOk(const engine::Transform& transTekko, const engine::Vector3& vTarget);
    void OnFinishQuestOkffect();

    const ObjectPool& CoinPool() const { return m_poolCoin; }
    const ObjectPool& ItemPool() const { return m_poolItem; }
    const ObjectPool& WaterSplashPool() const { return m_poolWaterSplash; }
    const ObjectPool& CrashPool() const { return m_poolCrash; }
    const ObjectPool& FastenPool() const { return m_poolFasten; }
    const ObjectPool& BouncePool() const { return m_poolBounce; }
    const ObjectPool& LandPool() const { return m_poolLand; }
    const ObjectPool& ConfettiPool() const { return m_poolConfetti; }

  private:
    engine::GameObject* Show(ObjectPool& pool, const engine::Vector3& vPos,
                             float fTime = EFFECT_TIME);
    engine::Coroutine coFree(engine::Ref<engine::GameObject> obj, float fTime);

    ObjectPool m_poolCoin;
    ObjectPool m_poolItem;
    ObjectPool m_poolWaterSplash;
    ObjectPool m_poolCrash;
    ObjectPool m_poolFasten;
    ObjectPool m_poolBounce;
    ObjectPool m_poolLand;
    ObjectPool m_poolConfetti;
};
