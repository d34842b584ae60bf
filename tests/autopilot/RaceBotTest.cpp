// The online race's autoplay: the bot finishes courses it has never seen within the race's
// time limit, on every bet grade and theme, and an opponent's creature all over it changes
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "autopilot/HeadlessLevel.h"
#include "autopilot/PlayScene.h"
#include "autopilot/RaceBot.h"
#include "creature/Tekko.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GameSettings.h"
#include "stage/StageManager.h"

namespace {

Tekko* PlayedCreature() {
    engine::GameObject* object = PlayScene::Tekko();
    return object != nullptr ? object->GetComponent<Tekko>() : nullptr;
}

struct Course {
    int nBetGrade;
    std::uint32_t nSeed;
    int nThema;  // the theme the seed draws, so that the table covers them all
};

// A second creature of the same kind that nobody steers here, as another player's is on this
// peer, kept on the played creature's main body from its first flight on: its parts are
// wherever ours are, all race long.
class Opponent final : public engine::EngineSystem {
  public:
    explicit Opponent(engine::Engine& engine) : m_engine(engine) {
        engine::GameObject* object = engine.Instantiate(StageManager::instance()->pfTekko.at(0));
        m_tekko = object->GetComponent<Tekko>();
        m_tekko->m_bMyControl = false;
        engine.AddSystem(*this);
    }
    ~Opponent() override { m_engine.RemoveSystem(*this); }
    Opponent(const Opponent&) = delete;
    Opponent& operator=(const Opponent&) = delete;

    void BeginFrame() override {
        const Tekko* played = PlayedCreature();
        if (played == nullptr || !played->FlyStarted()) return;
        if (!m_tekko->FlyStarted()) {
            m_tekko->FlyBody(true);
            m_tekko->MainBody()->BodyType(engine::RigidbodyType2D::Kinematic);
        }
        m_tekko->MainBody()->MovePosition(played->MainBody()->Position());
        ++m_nFramesAlong;
    }

    int FramesAlong() const { return m_nFramesAlong; }
    engine::Vector2 Position() const { return m_tekko->MainBody()->Position(); }

  private:
    engine::Engine& m_engine;
    Tekko* m_tekko = nullptr;
    int m_nFramesAlong = 0;
};

class RaceBotCourse : public testing::TestWithParam<Course> {
  protected:
    void SetUp() override {
        m_level.emplace(PlayTarget::Multi(GetParam().nBetGrade), GetParam().nSeed,
                        TEKKO_RESOURCE_DIR);
        ASSERT_TRUE(m_level->Ready().bReady);
        ASSERT_EQ(GameSettings::instance()->nMULTI_THEMA, GetParam().nThema);
        // The online stage's own limit, not a level's.
        ASSERT_EQ(m_level->Ready().nTimeMax, GameSettings::instance()->MULTI_MAX_TIME());
    }

    LevelOutcome Race() {
        RaceBot bot(m_level->Engine(), m_level->Script(), PlayedCreature);
        return m_level->Play({});
    }

    std::optional<HeadlessLevel> m_level;
};

TEST_P(RaceBotCourse, FinishesWithinTheTimeLimit) {
    const LevelOutcome outcome = Race();
    EXPECT_TRUE(outcome.bFinished);
    EXPECT_FALSE(outcome.bDead);
    EXPECT_LT(outcome.fTime, static_cast<float>(outcome.nTimeMax));
}

// Three bet grades (5, 6 and 7 blocks of rising grade), each on every theme an online race
// draws.
INSTANTIATE_TEST_SUITE_P(Courses, RaceBotCourse,
                         testing::Values(Course{0, 0, 2}, Course{0, 5, 1}, Course{0, 4, 3},
                                         Course{1, 2, 2}, Course{1, 9, 1}, Course{1, 8, 3},
                                         Course{2, 1, 2}, Course{2, 9, 1}, Course{2, 8, 3}));

TEST(RaceBot, AnOpponentsCreatureChangesNothing) {
    const auto race = [](bool bOpponent) {
        HeadlessLevel level(PlayTarget::Multi(2), 1, TEKKO_RESOURCE_DIR);
        std::optional<Opponent> opponent;
        if (bOpponent) opponent.emplace(level.Engine());
        RaceBot bot(level.Engine(), level.Script(), PlayedCreature);
        const LevelOutcome outcome = level.Play({});
        if (opponent) {
            EXPECT_GT(opponent->FramesAlong(), outcome.nFrames / 2);
            EXPECT_LT((opponent->Position() - outcome.vTekko).Magnitude(), 1.0f);
        }
        return outcome;
    };
    const LevelOutcome alone = race(false);
    const LevelOutcome met = race(true);
    ASSERT_TRUE(alone.bFinished);
    EXPECT_TRUE(met.bFinished);
    EXPECT_EQ(met.fTime, alone.fTime);
    EXPECT_EQ(met.nFrames, alone.nFrames);
}

// The race over, its creature is destroyed and the lobby comes back: a rope still held then
// would be a press on the lobby's buttons.
TEST(RaceBot, LetsGoWhenTheCreatureIsGone) {
    HeadlessLevel level(PlayTarget::Multi(0), 0, TEKKO_RESOURCE_DIR);
    Tekko* steered = PlayedCreature();
    RaceBot bot(level.Engine(), level.Script(), [&steered] { return steered; });
    int nFrame = HeadlessLevel::FRAMES_PER_SECOND;
    level.Advance({}, nFrame);
    ASSERT_TRUE(steered->FlyStarted());
    while (!engine::Input::GetButton("Fire1") && nFrame < 2 * HeadlessLevel::FRAMES_PER_SECOND) {
        level.Advance({}, ++nFrame);
    }
    ASSERT_TRUE(engine::Input::GetButton("Fire1"));
    steered = nullptr;
    level.Advance({}, nFrame + 2);
    EXPECT_FALSE(engine::Input::GetButton("Fire1"));
}

}  // namespace
