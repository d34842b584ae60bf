/*
 * Builds the course for the current game mode and then answers questions about it during play.
 * SetupStage clears the last stage, has the quest, multi, level or test builder fill m_BlockList,
 * and walks that list from left to right to place the blocks. The finish line, camera band and
 * roof path are derived from the result, so they come after it. Random courses pass through two
 * lists: m_pBlockList holds the chosen table rows, m_BlockList the blocks built from them. Multi
 * play needs the first one filled before SetupStage runs. Quest pickups follow a frame later in a
 * coroutine that ClearStage can stop.
 */
#include "stage/StageManager.h"

#include <fmt/format.h>

#include <cmath>

#include "app/Define.h"
#include "app/GameUtil.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "creature/CameraLimit.h"
#include "creature/CameraPoint.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "stage/BackGround.h"
#include "stage/Block.h"
#include "stage/QuestItemPlacer.h"
#include "tables/TableManager.h"

namespace {

bool IsAdmin() {
    return Define::READONLY_IS_ADMIN;
}

void AdminMsg(const std::string& text) {
    if (IsAdmin() && MsgBox::HasInstance())
        MsgBox::instance()->Admin_ShowMsgBox(text, MsgType::MB_OK);
}

// A part of every stage from its template, or an empty object of that name without one.
engine::GameObject& StagePart(engine::GameObject& root, const char* templateName,
                              const char* name) {
    // Asking Has first keeps a template that was not shipped from producing the engine's error
    // line; the empty object then stands in, so callers get a valid reference either way.
    engine::GameObject* part = engine::Engine::Current().Templates().Has(templateName)
                                   ? engine::Instantiate(templateName, &root)
                                   : nullptr;
    return part != nullptr ? *part : engine::NewObject(name, &root);
}

// The wind and underwater objects are looked up below the main camera. A null camera and a missing
// child both give nullptr, so callers need only one check.
engine::GameObject* CameraChild(engine::Camera* camera, std::string_view name) {
    return camera != nullptr ? camera->gameObject().Find(name) : nullptr;
}

// The slots of a numbered list of templates: "<prefix><nn>" for nn = 01.., a missing one
// left empty, up to the last that exists.
std::vector<std::string> NumberedTemplates(const engine::TemplateRegistry& templates,
                                           std::string_view prefix) {
    std::vector<std::string> list;
    for (int n = 1; n < 100; ++n) {
        std::string name = fmt::format("{}{:02}", prefix, n);
        if (!templates.Has(name)) continue;
        // Growing the list to n leaves gaps as empty names: with 01 and 03 present the list has
        // three slots and the middle one is empty. Slot n - 1 thus stays number n, which the block
        // numbers in the tables rely on.
        list.resize(n);
        list[n - 1] = std::move(name);
    }
    return list;
}

// Quest pickups happen at this rate per block, each kind on its own draw.
constexpr float kQuestItemChance = 0.1f;
// An Alphabet quest puts this many letters on each map.
constexpr int kQuestLettersPerMap = 3;
// Coins per block of a random quest map.
constexpr int kQuestCoinsPerBlock = 2;

}  // namespace

// The manager outlives scene loads, so its blocks and lists are still there when the next stage is
// set up. That is why SetupStage starts with ClearStage.
void StageManager::Awake() {
    SceneSingleton<StageManager>::Awake();
    gameObject().GetEngine().DontDestroyOnLoad(gameObject());
}

void StageManager::BuildTemplate(engine::GameObject& root) {
    auto* manager = root.AddComponent<StageManager>();
    engine::GameObject& start = StagePart(root, START_ZONE_TEMPLATE, "StartZone");
    // Both parts start hidden; ClearStage switches them with its bInGame argument.
    start.SetActive(false);
    engine::GameObject& finish = StagePart(root, FINISH_LINE_TEMPLATE, "FinishLine");
    finish.SetActive(false);
    manager->objStartZone = &start;
    manager->transFinishLine = &finish;
    manager->UseShippedTemplates();
}

void StageManager::UseShippedTemplates() {
    const engine::TemplateRegistry& templates = engine::Engine::Current().Templates();
    prefabBGs.clear();
    for (int nThema = 1; nThema <= 5; ++nThema) {
        const std::string name = fmt::format("BackGround_{}", nThema);
        // A missing background keeps its place as an empty name, because the list is indexed by
        // theme - 1.
        prefabBGs.push_back(templates.Has(name) ? name : std::string());
    }
    for (int nThema = 1; nThema <= MAX_THEMA; ++nThema) {
        prefabBlocks[nThema - 1] =
            NumberedTemplates(templates, fmt::format("Prefabs/Block/Block_{}", nThema));
    }
    pfQuestBlocks = NumberedTemplates(templates, "Prefabs/QuestBlock/Block_Q");
    auto shipped = [&templates](const std::string& name) {
        return templates.Has(name) ? name : std::string();
    };
    m_Quest.prefabCoin = shipped("Prefabs/Quest/Coin");
    m_Quest.prefabRevival = shipped("Prefabs/Quest/Item_Revival");
    m_Quest.prefabTime = shipped("Prefabs/Quest/Item_Time");
    m_Quest.prefabAlphabets.clear();
    for (int i = 0; i < QuestManager::MAX_QUEST_ALPHABET; ++i) {
        m_Quest.prefabAlphabets.push_back(shipped(fmt::format("Prefabs/Quest/Alphabet_{}", i)));
    }
    pfTekko.clear();
    // Unlike the block lists, this one ends at the first gap: with Tekko_1, Tekko_2 and Tekko_4
    // present only the first two are listed.
    for (int nChar = 1; templates.Has(fmt::format("Tekko_{}", nChar)); ++nChar) {
        pfTekko.push_back(fmt::format("Tekko_{}", nChar));
    }
}

const std::vector<std::string>& StageManager::BlockTemplates(int nThema) const {
    if (nThema >= 2 && nThema <= 4) return prefabBlocks[nThema - 1];
    return prefabBlocks[0];
}

// Gives nullptr for an index out of range, an empty slot or an unknown template. The instance
// becomes a child of the manager, which is where ClearStage looks for blocks and backgrounds to
// destroy.
engine::GameObject* StageManager::InstantiateTemplate(const std::vector<std::string>& templates,
                                                      int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(templates.size())) return nullptr;
    const std::string& name = templates[nIndex];
    if (name.empty() || !gameObject().GetEngine().Templates().Has(name)) return nullptr;
    return gameObject().GetEngine().Instantiate(name, &gameObject());
}

// The order matters: the cameras are stored before SetWind uses one of them, the old stage is
// cleared before new blocks join the manager's children, and the camera band and roof rail are
// read only once the blocks stand at their final positions.
void StageManager::SetupStage(engine::Camera* cameraMain, engine::Camera* cameraOverlay) {
    m_cameraMain = cameraMain;
    m_cameraOverlay = cameraOverlay;
    if (IsAdmin()) Admin_LoadBlockTimes();
    ClearStage(true);

    GameSettings* settings = GameSettings::instance();
    int nThema = 0;
    if (settings->GAME_MODE() == GameMode::Quest) {
        nThema = CreateQuestMap();
    } else if (settings->GAME_MODE() == GameMode::Multi) {
        nThema = CreateMultiMap();
    } else if (settings->STAGE_NO() != 0) {
        if (!settings->pSTAGE()) {
            engine::Log::Warning("Invalid Stage");
            // The old stage is already cleared here, so an unknown stage number leaves an empty
            // course with no blocks.
            return;
        }
        nThema = settings->pSTAGE()->nThema;
        CreateLevelBlocks(BlockTemplates(nThema));
    } else {
        nThema = CreateTestBlocks();
    }

    if (nThema == 3 && settings->pSTAGE() && settings->pSTAGE()->bElectric) {
        settings->SetRailElectric(true);
    }
    SetWind();
    if (engine::GameObject* water = CameraChild(cameraMain, "StageUnderWater")) {
        water->SetActive(nThema == 4);
    }

    // Placement counts list entries, so the stage still closes up around a missing block.
    float h = 0.0f;
    for (std::size_t i = 0; i < m_BlockList.size(); ++i) {
        Block* block = m_BlockList[i].Get();
        if (block == nullptr) continue;
        // Each block is raised by its own start height, and its end height carries over to the
        // next. With start 1 and end 2, then a block with start -1, the first stands at y 1, h
        // becomes 3, and the second stands at y 2. The finish line takes the final h.
        h += block->m_Height_Start;
        block->gameObject().transform().Position(
            {static_cast<float>(i) * BLOCK_SIZE + BLOCK_START_X, h, 0.0f});
        h += block->m_Height_End;
    }
    if (engine::GameObject* finish = transFinishLine.Get()) {
        const float z = finish->transform().Position().z;
        finish->transform().Position({GetFinishLineX(), h, z});
        // ClearStage(true) has just shown the finish line; theme 5 hides it again.
        finish->SetActive(nThema != 5);
    }

    if (engine::GameObject* old = m_objBackGround.Get()) engine::Destroy(old);
    m_objBackGround = nullptr;
    const std::string bg = nThema >= 1 && nThema <= static_cast<int>(prefabBGs.size())
                               ? prefabBGs[nThema - 1]
                               : std::string();
    if (!bg.empty() && gameObject().GetEngine().Templates().Has(bg)) {
        engine::GameObject* object = gameObject().GetEngine().Instantiate(bg, &gameObject());
        m_objBackGround = object;
        if (object != nullptr && cameraMain != nullptr) {
            if (auto* background = object->GetComponent<BackGround>()) {
                // The field named player is given the main camera's object here, not a creature.
                background->player = &cameraMain->gameObject();
            }
        }
    }

    // Without vertical camera movement the band is not rebuilt. Old points may remain in the
    // lists, but GetLimitPoint does not read them in that case.
    if (m_bCameraMoveY) CreateLimit();
    CreateRoofRail();
}

void StageManager::ClearStage(bool bInGame) {
    // A placement still waiting for its frame must be stopped first, or it would scatter pickups
    // counted for the old course over the new one.
    if (m_coQuestItems) StopCoroutine(*m_coQuestItems);
    m_coQuestItems.reset();
    engine::Engine& engine = gameObject().GetEngine();
    if (engine::GameObject* clones = engine.Find("Clones")) {
        // Destroy takes effect at the end of the frame, so the children keep their indices while
        // these loops run.
        for (std::size_t i = 0; i < clones->ChildCount(); ++i) engine::Destroy(clones->Child(i));
    }
    for (std::size_t i = 0; i < gameObject().ChildCount(); ++i) {
        engine::GameObject* child = gameObject().Child(i);
        const std::string& name = child->Name();
        // Matching by name leaves the start zone and finish line in place; they are reused from
        // stage to stage.
        if (name.find("Block_") != std::string::npos ||
            name.find("BackGround_") != std::string::npos) {
            engine::Destroy(child);
        }
    }
    // Only the built blocks are forgotten. m_pBlockList has to survive, because in multi play it
    // is filled before SetupStage calls this.
    m_BlockList.clear();
    if (engine::GameObject* start = objStartZone.Get()) start->SetActive(bInGame);
    if (engine::GameObject* finish = transFinishLine.Get()) finish->SetActive(bInGame);
}

// Three blocks give 40 * 3 - 10 = 110, while the blocks themselves are placed at x 15, 55 and 95.
// The value follows m_BlockList, so it is final only after all blocks are built.
float StageManager::GetFinishLineX() const {
    return BLOCK_SIZE * static_cast<float>(m_BlockList.size()) - 10.0f;
}

void StageManager::CreateLevelBlocks(const std::vector<std::string>& templates) {
    const std::shared_ptr<tbStage>& stage = GameSettings::instance()->pSTAGE();
    if (!stage) return;
    // The clamp keeps a theme outside 0..5 from indexing past the six entries of the table.
    m_bCameraMoveY = IS_THEMA_MOVE_Y[std::clamp(stage->nThema, 0, 5)];
    for (int k = 0; k < tbStage::BLOCK_SLOTS; ++k) {
        const int n = stage->nBlocks[k];
        // Slots are numbered from 1, and 0 marks an unused slot: a 3 picks templates[2].
        if (n == 0) continue;
        engine::GameObject* object = InstantiateTemplate(templates, n - 1);
        Block* block = object != nullptr ? object->GetComponent<Block>() : nullptr;
        // This covers both a template that could not be instantiated and one without a Block
        // component. The latter has already become a child of the manager, so it is destroyed
        // rather than left standing in the stage.
        if (block == nullptr) {
            if (object != nullptr) engine::Destroy(object);
            engine::Log::Warning("#Invalid Block : {0} - {1}", stage->nThema, k);
            AdminMsg(fmt::format("Invalid Block[{0} - {1}]", stage->nThema, k));
            continue;
        }
        if (stage->szTraps[k]) block->SetTrap(*stage->szTraps[k]);
        m_BlockList.emplace_back(block);
    }
}

// Tries the step's fixed map first and falls back to random blocks. The theme returned is the
// quest's own in both cases.
int StageManager::CreateQuestMap() {
    QuestManager* quest = QuestManager::instance();
    const int nGrade = quest->nQUEST_GRADE;
    const int nLevel = quest->SetThema();
    // Read after SetThema, which settles the quest's theme and returns the level of a fixed map,
    // or 0 for a random one.
    const int nThema = quest->nQUEST_THEMA;
    auto stage = std::make_shared<tbStage>();
    stage->nThema = nThema;
    GameSettings::instance()->pSTAGE(stage);
    // A fixed map the stage table lacks was reported by SetStageNo; the quest is still
    // played, on random blocks.
    if (nLevel != 0 && CreateFixedQuestMap(nLevel)) return nThema;

    // The table rows are chosen first, then built and their times summed. The count is taken
    // afterwards from m_BlockList, so the quest's values and the pickups go by the blocks that
    // really stand.
    GetRandomBlockList(nThema, nGrade, quest->GetBlockCount());
    const float fTime = BuildRandomBlocks(nThema);
    const int nCount = static_cast<int>(m_BlockList.size());
    quest->SetPostValue(nCount, fTime);
    m_coQuestItems = StartCoroutine(SetQuestItems(nCount));
    engine::Log::Debug("> Quest Block[{0}] : Grade: {1}, Time: {2:.1f} -> {3}sec\n\t{4}",
                       quest->nQUEST_STEP(), nGrade, fTime, quest->nQUEST_TIME, m_strLog);
    return nThema;
}

bool StageManager::CreateFixedQuestMap(int nLevel) {
    GameSettings* settings = GameSettings::instance();
    if (!settings->SetStageNo(nLevel)) return false;
    // The quest's wind and live rails go into a copy: the table's row stays as it is for
    // every other quest that plays it.
    settings->pSTAGE(std::make_shared<tbStage>(*settings->pSTAGE()));
    CreateLevelBlocks(pfQuestBlocks);
    QuestManager::instance()->SetPostValue(QuestManager::FIXED_MAP_BLOCKS,
                                           QuestManager::FIXED_MAP_TIME);
    return true;
}

int StageManager::CreateMultiMap() {
    const int nThema = GameSettings::instance()->nMULTI_THEMA;
    // Nothing is drawn here: the course is whatever SetMultiBlockList or GetRandomBlockList left
    // in m_pBlockList.
    BuildRandomBlocks(nThema);
    engine::Log::Debug("> Multi Block : " + m_strLog);
    return nThema;
}

int StageManager::CreateTestBlocks() {
    auto stage = std::make_shared<tbStage>();
    stage->nLevel = 0;
    for (std::size_t i = 0; i < m_Test.prefabTestBlocks.size() && i < tbStage::BLOCK_SLOTS; ++i) {
        // Slot i asks for template i + 1, so CreateLevelBlocks lays the test templates out once
        // each in their listed order. Templates beyond BLOCK_SLOTS are left out.
        stage->nBlocks[i] = static_cast<int>(i) + 1;
    }
    stage->nTimeMax = m_Test.nTime;
    stage->nThema = m_Test.nThema;
    stage->fWindForce = m_Test.fWind;
    GameSettings::instance()->pSTAGE(stage);
    CreateLevelBlocks(m_Test.prefabTestBlocks);
    return m_Test.nThema;
}

// Fills m_pBlockList with table rows, not objects. The theme's start block, if it has one, leads,
// followed by the shuffled main blocks for the grade. Each candidate is drawn once in that order;
// if more are needed, further draws pick at random from all candidates, so blocks can then repeat.
void StageManager::GetRandomBlockList(int nThema, int nGrade, int nTotalBlockCnt) {
    TableManager* tables = TableManager::instance();
    std::vector<std::shared_ptr<tbBlock>> candidates;
    if (auto start = tables->GetTbStartBlock(nThema)) candidates.push_back(start);
    std::vector<std::shared_ptr<tbBlock>> mains = tables->GetTbMainBlocks(nThema, nGrade);
    ShuffleBlock(mains);
    candidates.insert(candidates.end(), mains.begin(), mains.end());

    m_pBlockList.clear();
    if (candidates.empty()) {
        // Nothing to draw from: an empty list rather than a read past the end.
        engine::Log::Warning("> Leak Random usableBlock : Cnt({0}), Grade({1}), Thema({2})",
                             nTotalBlockCnt, nGrade, nThema);
        return;
    }
    const bool bNoChain = tables->GetTbQuestTypeNoChain();
    // Starting with the first candidate itself saves a null check. It cannot trip the pair rule
    // below, since no block number is in both of its groups.
    std::shared_ptr<tbBlock> prev = candidates.front();
    int added = 0;
    std::size_t cursor = 0;
    // Every draw either adds a block or is a skip; with only skips left in the candidates
    // the loop still ends.
    const int maxDraws = 64 * (nTotalBlockCnt + static_cast<int>(candidates.size()) + 1);
    for (int draw = 0; draw < maxDraws; ++draw) {
        std::shared_ptr<tbBlock> item;
        std::size_t next = cursor;
        if (cursor < candidates.size()) {
            item = candidates[cursor];
            next = cursor + 1;
        } else {
            engine::Log::Warning("> Leak Random usableBlock : Cnt({0}), Grade({1}), Thema({2})",
                                 nTotalBlockCnt, nGrade, nThema);
            item = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
        }
        if (item->eJoin == tbBlock::eJOIN::JoinMain && bNoChain) {
            // No chains on this map.
        } else if ((item->nBlockNo == 411 || item->nBlockNo == 412) &&
                   (prev->nBlockNo == 403 || prev->nBlockNo == 410)) {
            engine::Log::Warning("> Block Hard Coding : {0}", item->nBlockNo);
        } else {
            m_pBlockList.push_back(item);
            ++added;
            prev = item;
            if (item->eJoin == tbBlock::eJOIN::JoinMain) {
                // A main block that joins a chain brings its sub-blocks along in table order.
                // Without a chain entry it stands alone.
                if (auto chain = tables->GetTbRandomSubBlock(item->nBlockNo)) {
                    for (int s : chain->nSubBlocks) {
                        if (s == 0) continue;
                        auto list = tables->GetTbBlocksByNo(nThema, s, nGrade);
                        if (list.empty()) {
                            engine::Log::Warning(
                                "> Leak Random Block -> All Grade Search : {0} of {1}", s,
                                chain->nId);
                            // A sub-block not found at this grade is looked up once more with
                            // grade 10. If that fails too, only this link is dropped and the rest
                            // of the chain still follows.
                            list = tables->GetTbBlocksByNo(nThema, s, 10);
                        }
                        if (list.empty()) {
                            AdminMsg(fmt::format("Leak Random Block : {0}", s));
                            continue;
                        }
                        auto sub = list[engine::Random::Range(0, static_cast<int>(list.size()))];
                        m_pBlockList.push_back(sub);
                        ++added;
                        // The pair rule then compares the next draw with the chain's last block,
                        // the one it will really stand beside.
                        prev = sub;
                    }
                }
            }
        }
        cursor = next;
        // Tested only after a whole chain is in, so chains are not cut and the list may exceed the
        // total: with 9 of 10 added, a main block with three sub-blocks ends at 13.
        if (added >= nTotalBlockCnt) break;
    }
}

// The ids, in course order, are what SetMultiBlockList turns back into the same list, provided the
// tables know them all.
std::vector<int> StageManager::GetMultiBlocks() const {
    std::vector<int> ids;
    for (const auto& block : m_pBlockList) ids.push_back(block->nId);
    return ids;
}

void StageManager::SetMultiBlockList(int nThema, const std::vector<int>& nBlocks) {
    GameSettings* settings = GameSettings::instance();
    settings->nMULTI_THEMA = nThema;
    m_pBlockList.clear();
    for (int id : nBlocks) {
        // An id the block table does not know is left out, which makes the course shorter by one
        // block.
        if (auto block = TableManager::instance()->GetTbBlock(id)) m_pBlockList.push_back(block);
    }
    auto stage = std::make_shared<tbStage>();
    stage->nThema = nThema;
    stage->nTimeMax = settings->MULTI_MAX_TIME();
    settings->pSTAGE(stage);
}

float StageManager::BuildRandomBlocks(int nThema) {
    m_bCameraMoveY = IS_THEMA_MOVE_Y[std::clamp(nThema, 0, 5)];
    // BuildRandomBlock reads its templates from this member, so it has to be set before the loop.
    m_prefabBlocks = BlockTemplates(nThema);
    // The log names this course's blocks only, also where the list came from the host.
    m_strLog.clear();
    float fTime = 0.0f;
    for (const auto& block : m_pBlockList) {
        BuildRandomBlock(block);
        fTime += block->fTimeSec;
    }
    return fTime;
}

void StageManager::BuildRandomBlock(const std::shared_ptr<tbBlock>& pBlock) {
    // Only the last two digits pick the slot, as the list already belongs to the theme: 411 gives
    // 11 and so templates[10]. A number such as 400 gives 0 and builds nothing.
    const int index = pBlock->nBlockNo % 100;
    if (index <= 0) return;
    engine::GameObject* object = InstantiateTemplate(m_prefabBlocks, index - 1);
    if (object == nullptr) return;
    Block* block = object->GetComponent<Block>();
    if (block == nullptr) {
        engine::Destroy(object);
        return;
    }
    // Admin_CheckChangeBlock stores its crossing time under this id.
    block->BLOCK_ID(pBlock->nId);
    if (pBlock->szTraps) block->SetTrap(*pBlock->szTraps);
    m_BlockList.emplace_back(block);
    m_strLog += fmt::format("  {0}({1}, {2}, {3:.1f})", pBlock->nId, pBlock->nBlockNo,
                            pBlock->nGrade, pBlock->fTimeSec);
}

void StageManager::ShuffleBlock(std::vector<std::shared_ptr<tbBlock>>& blocks) {
    const int n = static_cast<int>(blocks.size());
    // Each slot swaps with a random one from itself to the end, so places already filled are not
    // touched again. The upper bound of Range is exclusive, and an empty list is left as it is.
    for (int i = 0; i < n; ++i) std::swap(blocks[i], blocks[engine::Random::Range(i, n)]);
}

void StageManager::ShuffleObject(std::vector<engine::GameObject*>& objs) {
    const int n = static_cast<int>(objs.size());
    for (int i = 0; i < n; ++i) std::swap(objs[i], objs[engine::Random::Range(i, n)]);
}

std::vector<engine::GameObject*> StageManager::GetQuestPoints() const {
    std::vector<engine::GameObject*> points =
        gameObject().GetEngine().FindGameObjectsWithTag("Quest_Point");
    ShuffleObject(points);
    // With three blocks the finish line is at 110 and the limit at 108: a point at 107.9 stays,
    // one at 108 is dropped.
    const float limit = GetFinishLineX() - 2.0f;
    std::erase_if(points, [limit](engine::GameObject* point) {
        const float x = point->transform().Position().x;
        if (x < limit) return false;
        engine::Log::Debug("> FinishLine Over : {0}", x);
        return true;
    });
    return points;
}

engine::Coroutine StageManager::SetQuestItems(int nBlockCnt) {
    // In this frame the old stage's objects still exist until its end, and their quest points
    // would be found along with the new ones.
    co_await engine::WaitFrames{1};
    // From here on the coroutine runs to its end without another wait, so ClearStage has nothing
    // left to stop. The wait above also makes sure that CreateQuestMap has stored the id before it
    // is reset.
    m_coQuestItems.reset();
    QuestItemPlacer placer(GetQuestPoints());
    if (QuestManager::instance()->IsType(QuestType::Alphabet) && !m_Quest.prefabAlphabets.empty()) {
        const int nLetters = static_cast<int>(m_Quest.prefabAlphabets.size());
        for (int i = 0; i < kQuestLettersPerMap; ++i) {
            // Each letter is its own draw, so one map can carry the same letter twice.
            if (!placer.AddItem(m_Quest.prefabAlphabets[engine::Random::Range(0, nLetters)]))
                co_return;
        }
    }
    for (int i = 0; i < kQuestCoinsPerBlock * nBlockCnt; ++i) {
        if (!placer.AddItem(m_Quest.prefabCoin)) co_return;
    }
    for (int i = 0; i < nBlockCnt; ++i) {
        // The chance is drawn first, and only a hit asks the placer for a point. For 10 blocks
        // that makes about one time item on average, and the same for revival items.
        if (engine::Random::Value() < kQuestItemChance && !placer.AddItem(m_Quest.prefabTime))
            co_return;
        if (engine::Random::Value() < kQuestItemChance && !placer.AddItem(m_Quest.prefabRevival))
            co_return;
    }
}

void StageManager::SetWind() {
    engine::GameObject* wind = CameraChild(m_cameraMain.Get(), "StageWind");
    if (wind == nullptr) return;
    const std::shared_ptr<tbStage>& stage = GameSettings::instance()->pSTAGE();
    const float fWind = stage ? stage->fWindForce : 0.0f;
    // A stage without wind, or no stage at all, switches the object off, so wind from the previous
    // stage does not linger.
    wind->SetActive(fWind != 0.0f);
    if (fWind == 0.0f) return;
    if (auto* effector = wind->GetComponent<engine::AreaEffector2D>()) {
        effector->ForceMagnitude(fWind);
    }
    engine::Vector2 scale = wind->transform().LocalScale();
    // The sign of the force mirrors the wind object. Going through the absolute value keeps
    // repeated calls from flipping it back: a scale of 2 becomes -2 for any negative force,
    // however often this runs.
    scale.x = fWind < 0.0f ? -std::fabs(scale.x) : std::fabs(scale.x);
    wind->transform().LocalScale(scale);
}

// Joins the blocks' anchor points into one upper and one lower line across the course. They are
// appended in block order because PolylineY searches from left to right.
void StageManager::CreateLimit() {
    m_CameraT.clear();
    m_CameraB.clear();
    auto append = [](std::vector<engine::Vector2>& line, CameraLimit* limit) {
        if (limit == nullptr) return;
        for (const auto& point : limit->GetAnchorPoints()) {
            if (!point) continue;
            const engine::Vector3 p = point->position();
            line.push_back({p.x, p.y});
        }
    };
    for (const auto& block : m_BlockList) {
        if (!block) continue;
        append(m_CameraT, block->cameraLimitTop.Get());
        append(m_CameraB, block->cameraLimitBottom.Get());
    }
}

// Height of the line at x, taken from the first segment whose right end lies beyond x. Between (0,
// 0) and (10, 5), x 4 gives 2. Left of the first point the first segment is extended, so x -2
// gives -1. At or past the last point, or with fewer than two points, the result is fNone.
float StageManager::PolylineY(const std::vector<engine::Vector2>& line, float x, float fNone) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const engine::Vector2& a = line[i];
        const engine::Vector2& b = line[i + 1];
        if (b.x <= x) continue;
        // A vertical step keeps the height of its right end.
        if (b.x == a.x) return b.y;
        return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    return fNone;
}

void StageManager::GetLimitPoint(engine::Vector3& vCamPos) const {
    if (m_bCameraMoveY) {
        // The camera's centre keeps 6 units from either line: lines at -8 and 10 allow y from -2
        // to 4. Where a line is absent, the 999 values leave that side practically open. The
        // bottom is tested first, so it wins where the band is narrower than 12.
        const float bottom = PolylineY(m_CameraB, vCamPos.x, -999.0f) + 6.0f;
        const float top = PolylineY(m_CameraT, vCamPos.x, 999.0f) - 6.0f;
        if (vCamPos.y < bottom) {
            vCamPos.y = bottom;
        } else if (vCamPos.y > top) {
            vCamPos.y = top;
        }
    } else {
        vCamPos.y = 0.0f;
    }
    // With three blocks the camera stops at 110 - 12 = 98. There is no limit to the left.
    vCamPos.x = std::min(vCamPos.x, GetFinishLineX() - 12.0f);
}

void StageManager::CreateRoofRail() {
    m_LiftRailList.clear();
    for (const auto& block : m_BlockList) {
        if (!block) continue;
        engine::GameObject* roof = GameUtil::SearchHierarchy(&block->gameObject(), "Roof");
        if (roof == nullptr) continue;
        auto* line = roof->GetComponent<engine::LineRenderer>();
        if (line == nullptr) continue;
        // The line's points are added to the roof's position as plain offsets; its rotation and
        // scale play no part.
        const engine::Vector3 origin = roof->transform().Position();
        for (int i = 0; i < line->PositionCount(); ++i) {
            const engine::Vector3 p = line->GetPosition(i);
            const engine::Vector3 world{origin.x + p.x, origin.y + p.y, origin.z + p.z};
            const float dx = world.x - m_vLastRailPos.x;
            const float dy = world.y - m_vLastRailPos.y;
            const float dz = world.z - m_vLastRailPos.z;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Only a roof's first point can open a new piece. More than 3 units from the last kept
            // point it gets a separator; at 2 units it continues the path; at 0.5 it counts as the
            // same point and is dropped.
            if (i == 0 && d > 3.0f) m_LiftRailList.push_back({0.0f, 0.0f});
            if (d > 1.0f) {
                m_LiftRailList.push_back({world.x, world.y});
                m_vLastRailPos = world;
            }
        }
    }
}

void StageManager::RailElectricView(bool bOn) {
    for (const auto& block : m_BlockList) {
        // Blocks that are gone or have no electric part are passed over.
        if (block && block->objElectric) block->objElectric->SetActive(bOn);
    }
}

engine::Vector3 StageManager::GetPos_Player2Overlay(const engine::Vector3& vEntityPos,
                                                    float fHeightOffset) const {
    const engine::Vector3 point{vEntityPos.x, vEntityPos.y + fHeightOffset, vEntityPos.z};
    const engine::Camera* main = m_cameraMain.Get();
    const engine::Camera* overlay = m_cameraOverlay.Get();
    if (main == nullptr || overlay == nullptr) return point;
    // The viewport position is the link between the two cameras: the overlay point appears at the
    // same relative place in its view as the entity does in the main one. The offset is added
    // before, in world units. Without both cameras the raised world point is returned as it is.
    return overlay->ViewportToWorldPoint(main->WorldToViewportPoint(point));
}

void StageManager::Admin_InitTime() {
    m_dtStart = gameObject().GetEngine().Clock().Now();
    m_nCurBlock = 0;
}

void StageManager::Admin_CheckChangeBlock(float fPos) {
    if (!IsAdmin()) return;
    // The first block ends at 40, the second at 80. Each call closes at most one block, so a jump
    // across two boundaries is caught up by the next call.
    if (fPos < BLOCK_SIZE * static_cast<float>(m_nCurBlock + 1)) return;
    const double now = gameObject().GetEngine().Clock().Now();
    // Past the last block, or where a block is gone, no time is stored, but the clock and the
    // counter still move on.
    if (m_nCurBlock < static_cast<int>(m_BlockList.size()) && m_BlockList[m_nCurBlock]) {
        PrefsManager::Admin_SetBlockTime(m_BlockList[m_nCurBlock]->BLOCK_ID(),
                                         static_cast<float>(now - m_dtStart));
    }
    m_dtStart = now;
    ++m_nCurBlock;
}

void StageManager::Admin_LoadBlockTimes() {
    TableManager* tables = TableManager::instance();
    for (int nThema = 1; nThema <= MAX_THEMA; ++nThema) {
        auto blocks = tables->GetTbBlocksByThema(nThema);
        // Only the first 50 blocks of a theme get their count loaded.
        for (std::size_t i = 0; i < blocks.size() && i < 50; ++i) {
            int nCnt = 0;
            PrefsManager::Admin_GetBlockTime(blocks[i]->nId, nCnt);
            blocks[i]->nAdminCount = nCnt;
        }
    }
}
