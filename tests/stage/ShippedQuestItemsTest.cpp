// The pickups random quest maps scatter: what each one is to the creature, and that a coin
// on a stage is drawn over it.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "stage/QuestLetters.h"
#include "stage/StageManager.h"
#include "support/PhysicsGame.h"
#include "tables/TableManager.h"

namespace {

// Keeps what each frame draws, in drawing order.
class RecordingBackend : public engine::NullRenderBackend {
  public:
    // One entry per DrawGeometry call, so an entry's index is its place in the drawing order.
    // BeginFrame empties the list, which leaves just the latest frame.
    std::vector<std::vector<engine::Vertex>> draws;
    bool DrawsPixels() const override { return true; }
    void BeginFrame(const engine::Color&) override { draws.clear(); }
    void DrawGeometry(engine::TextureHandle, std::span<const engine::Vertex> vertices,
                      std::span<const int>) override {
        // The span only views the caller's vertices, so they are copied to be read after the
        // frame. Texture and indices are not kept.
        draws.emplace_back(vertices.begin(), vertices.end());
    }
};

// The fixture swaps in the recording backend before the stage is made, so a test can draw a frame
// and then read through m_backend what was drawn.
class ShippedQuestItemsTest : public ::testing::Test {
  protected:
    ShippedQuestItemsTest() : m_game({.registerGame = true}) {
        auto backend = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before the move, because the render world owns the backend from
        // then on and the unique_ptr here is empty.
        m_backend = backend.get();
        engine::RenderWorld::Get().Backend(std::move(backend));
        TableManager::instance()->LoadDataAll();
        m_stage = m_game.Engine().Instantiate("StageManager")->GetComponent<StageManager>();
    }
    ~ShippedQuestItemsTest() override { testing_support::ResetGameStatics(); }

    testing_support::PhysicsGame m_game;
    RecordingBackend* m_backend = nullptr;
    StageManager* m_stage = nullptr;
};

}  // namespace

TEST_F(ShippedQuestItemsTest, EachPickupIsATriggerTheCreatureKnowsByItsTagAndName) {
    const StageManager::cQuestItem& items = m_stage->m_Quest;
    struct Case {
        std::string name;
        const char* tag;
        std::string shows;  // the letter it reads, for letters
    };
    std::vector<Case> cases = {{items.prefabCoin, "Quest_Coin", ""},
                               {items.prefabTime, "Quest_Item", ""},
                               {items.prefabRevival, "Quest_Item", ""}};
    // The loop below indexes QUEST_LETTERS by the pickup's position, so both must have the same
    // length; pickup i has to show letter i.
    ASSERT_EQ(items.prefabAlphabets.size(), QUEST_LETTERS.size());
    for (std::size_t i = 0; i < items.prefabAlphabets.size(); ++i) {
        cases.push_back(
            {items.prefabAlphabets[i], "Quest_Alphabet", std::string(1, QUEST_LETTERS[i])});
    }
    for (const Case& c : cases) {
        // Stops at a pickup the stage leaves unnamed, before the name is used to instantiate it.
        ASSERT_FALSE(c.name.empty());
        engine::GameObject* pickup = m_game.Engine().Instantiate(c.name);
        ASSERT_NE(pickup, nullptr) << c.name;
        EXPECT_EQ(pickup->Tag(), c.tag) << c.name;
        const auto* trigger = pickup->GetComponent<engine::Collider2D>();
        ASSERT_NE(trigger, nullptr) << c.name;
        EXPECT_TRUE(trigger->IsTrigger()) << c.name;
        if (!c.shows.empty()) {
            const auto* text = pickup->GetComponentInChildren<engine::TextMesh>();
            ASSERT_NE(text, nullptr) << c.name;
            EXPECT_EQ(text->Text(), c.shows);
            // The way back from name to letter: a name whose last digit is 3 gives index 3, and
            // the letter there must be the one shown. An index of -1 would become a huge position
            // and make substr throw.
            EXPECT_EQ(QUEST_LETTERS.substr(AlphabetIndexOf(pickup->Name()), 1), c.shows);
        }
    }
    // The creature tells the items apart by their names.
    EXPECT_NE(m_game.Engine().Instantiate(items.prefabTime)->Name().find("Time"),
              std::string::npos);
    EXPECT_NE(m_game.Engine().Instantiate(items.prefabRevival)->Name().find("Revival"),
              std::string::npos);
}

TEST_F(ShippedQuestItemsTest, ACoinOnAQuestMapIsDrawnOverTheStage) {
    GameSettings::instance()->SetMode(GameMode::Quest);
    // Mode and step are set before SetupStage, which builds the map from them.
    QuestManager::instance()->nQUEST_STEP(2);  // coins
    engine::GameObject& eye = engine::NewObject("Main Camera");
    eye.Tag("MainCamera");
    auto* camera = eye.AddComponent<engine::Camera>();
    camera->OrthographicSize(16.0f);
    m_stage->SetupStage(camera, camera);
    m_game.RunFrames(1);
    const std::vector<engine::GameObject*> coins =
        m_game.Engine().FindGameObjectsWithTag("Quest_Coin");
    // Guards the calls to front() below, which need at least one coin.
    ASSERT_FALSE(coins.empty());
    const engine::Vector3 at = coins.front()->transform().Position();
    // Centres the camera on the first coin, so its face has to land in the middle of the picture.
    // The camera is moved after the stage is set up, because only then is the coin's place known.
    eye.transform().Position({at.x, at.y, -10.0f});
    // The recorder keeps no object names or textures, so the face is recognised among the draws by
    // its colour.
    const engine::Color face =
        coins.front()->Find("Look/Face")->GetComponent<engine::SpriteRenderer>()->Color();

    engine::RenderWorld::Get().DrawFrame();
    // The coin's face, in the middle of the picture, after everything of the stage behind it.
    int nFace = -1, nLastMesh = -1;
    for (int i = 0; i < static_cast<int>(m_backend->draws.size()); ++i) {
        const std::vector<engine::Vertex>& draw = m_backend->draws[i];
        if (draw.empty()) continue;
        // A sprite's face is a single quad of four corners. Each quad of this size and colour is
        // held to the middle of the picture.
        if (draw.size() == 4 && draw[0].color == face) {
            // Corners 0 and 1 span the width and corners 0 and 3 the height, so the averages give
            // the centre: x at 620 and 660 gives 640.
            const float x = (draw[0].position.x + draw[1].position.x) * 0.5f;
            const float y = (draw[0].position.y + draw[3].position.y) * 0.5f;
            EXPECT_NEAR(x, 640.0f, 30.0f);
            EXPECT_NEAR(y, 360.0f, 30.0f);
            // The face must also be wide enough to see, more than 10 across, with corner 1 to the
            // right of corner 0.
            EXPECT_GT(draw[1].position.x - draw[0].position.x, 10.0f);
            nFace = i;
        } else if (draw.size() > 4) {
            nLastMesh = i;  // the blocks' ground and ceilings
        }
    }
    ASSERT_GE(nFace, 0);
    // A later draw covers an earlier one, so the face must come after the last mesh of the stage.
    EXPECT_GT(nFace, nLastMesh);
}
