// Lays out the stage being played from its blocks: stacks them by their joins, places the
// finish line, wind, underwater look, rails, background, camera band and roof rail path, and
// on quest maps the coins, items and letters.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneSingleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class Block;
class tbBlock;

class StageManager : public SceneSingleton<StageManager> {
  public:
    static constexpr float BLOCK_SIZE = 40.0f;
    static constexpr std::array<bool, 6> IS_THEMA_MOVE_Y = {false, false, true, true, true, true};
    static constexpr int MAX_THEMA = 4;
    // Where the first block's left edge sits.
    static constexpr float BLOCK_START_X = 15.0f;
    // The ground and hold the creature starts under, left of the first block.
    static constexpr const char* START_ZONE_TEMPLATE = "Prefabs/Stage/StartZone";
    // The goal behind the last block: a trigger tagged "Goal" over the whole height of play.
    static constexpr const char* FINISH_LINE_TEMPLATE = "Prefabs/Stage/FinishLine";

    // The stage played when a level game starts with stage number 0.
    struct cTest {
        int nTime = 60;
        int nThema = 1;
        float fWind = 0.0f;
        std::string prefabTestBG;
        std::vector<std::string> prefabTestBlocks;
    };
    // The pickups scattered over a random quest map's quest points.
    struct cQuestItem {
        std::string prefabCoin;
        std::string prefabRevival;
        std::string prefabTime;
        std::vector<std::string> prefabAlphabets;  // by letter index
    };

    // Configured by the template. Template lists hold template names; an empty name is a
    // missing template.
    engine::Ref<engine::GameObject> objStartZone;
    engine::Ref<engine::GameObject> transFinishLine;
    std::vector<std::string> prefabBGs;                            // by theme - 1
    std::array<std::vector<std::string>, MAX_THEMA> prefabBlocks;  // themes 1..4
    // The blocks of fixed quest maps, indexed like a theme's list.
    std::vector<std::string> pfQuestBlocks;
    // Creature templates, by equipped character number - 1.
    std::vector<std::string> pfTekko;
    cTest m_Test;
    cQuestItem m_Quest;

    // Run-time state.
    std::vector<engine::Ref<Block>> m_BlockList;
    std::vector<std::shared_ptr<tbBlock>> m_pBlockList;
    std::vector<std::string> m_prefabBlocks;
    bool m_bCameraMoveY = false;
    engine::Ref<engine::GameObject> m_objBackGround;
    engine::Ref<engine::Camera> m_cameraMain;
    engine::Ref<engine::Camera> m_cameraOverlay;
    std::string m_strLog;
    std::vector<engine::Vector2> m_CameraT;
    std::vector<engine::Vector2> m_CameraB;
    // (0, 0) separates pieces that do not join.
    std::vector<engine::Vector2> m_LiftRailList;
    engine::Vector3 m_vLastRailPos;
    int m_nCurBlock = 0;
    double m_dtStart = 0.0;

    void Awake() override;

    // The template lists of the shipped content: "Prefabs/Block/Block_<theme><nn>" is slot
    // nn of a theme's list, "BackGround_<theme>" its background, "Prefabs/QuestBlock/
    // Block_Q<nn>" slot nn of the fixed quest maps' list; the quest pickups are under
    // "Prefabs/Quest/".
    void UseShippedTemplates();
    // The theme's template list; themes other than 2..4 use theme 1's.
    const std::vector<std::string>& BlockTemplates(int nThema) const;

    void SetupStage(engine::Camera* cameraMain, engine::Camera* cameraOverlay);
    void ClearStage(bool bInGame);
    float GetFinishLineX() const;
    void GetLimitPoint(engine::Vector3& vCamPos) const;

    void GetRandomBlockList(int nThema, int nGrade, int nTotalBlockCnt);
    std::vector<int> GetMultiBlocks() const;
    void SetMultiBlockList(int nThema, const std::vector<int>& nBlocks);
    // Returns the summed crossing time of the random list.
    float BuildRandomBlocks(int nThema);
    static void ShuffleBlock(std::vector<std::shared_ptr<tbBlock>>& blocks);
    static void ShuffleObject(std::vector<engine::GameObject*>& objs);

    // The stage's quest points (objects tagged "Quest_Point"), shuffled, without those at or
    // past 2 units before the finish line, which are logged. The blocks of the previous stage
    // are gone a frame after SetupStage; ask then.
    std::vector<engine::GameObject*> GetQuestPoints() const;
    // A frame on, puts the pickups of a random quest map of that many blocks on its quest
    // points, one a point, until the points run out: the quest's letters first, then coins,
    // then now and then a time or a revival item.
    engine::Coroutine SetQuestItems(int nBlockCnt);

    void SetWind();
    void CreateLimit();
    void CreateRoofRail();
    void RailElectricView(bool bOn);
    engine::Vector3 GetPos_Player2Overlay(const engine::Vector3& vEntityPos,
                                          float fHeightOffset) const;

    void Admin_InitTime();
    void Admin_CheckChangeBlock(float fPos);
    void Admin_LoadBlockTimes();

    // Builds the "StageManager" template: the manager, its start zone and finish line.
    static void BuildTemplate(engine::GameObject& root);

  private:
    void CreateLevelBlocks(const std::vector<std::string>& templates);
    // Builds the current quest step's map, its fixed one or random blocks; returns the theme.
    int CreateQuestMap();
    bool CreateFixedQuestMap(int nLevel);
    int CreateMultiMap();
    int CreateTestBlocks();
    void BuildRandomBlock(const std::shared_ptr<tbBlock>& pBlock);
    engine::GameObject* InstantiateTemplate(const std::vector<std::string>& templates, int nIndex);
    static float PolylineY(const std::vector<engine::Vector2>& line, float x, float fNone);

    // The item placement of the map being built; a stage cleared before it ran takes it along.
    std::optional<engine::CoroutineId> m_coQuestItems;
};
