// The online race's screen on one peer, without a network: the referee's events are raised
// as the referee raises them, the creatures are this peer's own and one opponent's, and the
// clock, the revival items, the settlement and the result table are read off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "modes/GameSettings.h"
#include "multi/MultiScene.h"
#include "multi/SyncManager.h"
#include "multi/sGameManager.h"
#include "multi/sPlayer.h"
#include "multi/sTekko.h"
#include "platform/PlatformServices.h"
#include "ranking/CountryFlag.h"
#include "stage/StageManager.h"
#include "support/PhysicsGame.h"

using eGameOver = sGameManager::eGameOver;
using RaceState = MultiScene::GameState;

namespace {

constexpr int kPot = 100;
// The stake of grade 0, the grade MultiRace sets. A draw gives it back to a living racer, while a
// win pays the pot.
const int kBet = GameSettings::BetGold[0];

struct RaceOptions {
    int nGold = 500;
    bool bRevivalItems = false;
    bool bAdminView = false;
};

struct Record {
    int nTotal = 0;
    int nWin = 0;
    int nDraw = 0;
};

// The scene "Multi" as the networking layer leaves it: the course received, the referee
// and the two creatures present, this peer's own with player id 0.
class MultiRace {
  public:
    // The order matters. Gold, options, bet grade and course are set before the scene is loaded,
    // so that it finds them when it starts; the referee and the racers are added to the scene once
    // it is running.
    explicit MultiRace(RaceOptions options = {}) {
        // The list is static and outlives a race, so it is emptied here and again in the
        // destructor; otherwise racers of an earlier test would be listed in this one.
        sGameManager::m_EntiryList.clear();
        platform::PlatformServices::Get().Configure({});
        Global::instance()->CheckInitSetting();
        DataManager::instance()->GOLD(options.nGold);
        PrefsManager::MULTI_USE_HP_ITEM(options.bRevivalItems);
        // Also static, so it is written for every race, even when off, or a race with the admin
        // view would leave it on for the next.
        Global::IS_ADMIN_VIEW = options.bAdminView;
        GameSettings::BET_GRADE = 0;
        GameSettings* settings = GameSettings::instance();
        settings->SetMode(GameMode::Multi);
        settings->CreateMultiBlockList();
        StageManager* stage = StageManager::instance();
        stage->SetMultiBlockList(settings->nMULTI_THEMA, stage->GetMultiBlocks());
        m_game.Engine().LoadSceneNow("Multi");
        m_game.RunFrames(1);

        sGameManager* referee = engine::NewObject("sGameManager").AddComponent<sGameManager>();
        referee->m_nTotalBetGold.Set(kPot);
        // The order of these two calls is the joining order, and so the order of the referee's
        // list. The pointers only refer to the components and do not own them.
        m_mine = &AddRacer(0);
        m_other = &AddRacer(1);
        // Tells the settings which of the two creatures is this peer's own.
        settings->MY_TEKKO(engine::Ref<sTekko>(m_mine));
    }
    // Runs before the members are destroyed, so the shared reference and the list are cleared
    // while the engine still exists.
    ~MultiRace() {
        GameSettings::instance()->MY_TEKKO(nullptr);
        sGameManager::m_EntiryList.clear();
    }

    MultiScene& Scene() { return *MultiScene::instance(); }
    sTekko& Mine() { return *m_mine; }
    sTekko& Other() { return *m_other; }
    testing_support::PhysicsGame& Game() { return m_game; }

    // A player of the room and its creature, bound as a spawned one binds.
    sTekko& AddRacer(int nPid, const std::string& strCountry = "AU") {
        auto* player = engine::NewObject("Player_" + std::to_string(nPid)).AddComponent<sPlayer>();
        player->m_strUserName.Set("Racer " + std::to_string(nPid));
        player->m_strCountryCode.Set(strCountry);
        player->m_PlayerId.Set(nPid);
        // The player must be registered, and the creature given its id, before Initialize, which
        // binds the two through that id; the check below fails if they did not meet.
        SyncManager::instance()->AddPlayer(*player);
        auto* racer = engine::NewObject("Racer_" + std::to_string(nPid)).AddComponent<sTekko>();
        racer->s_nPlayerId.Set(nPid);
        racer->Initialize();
        EXPECT_EQ(racer->Player(), player);
        return *racer;
    }

    // The start sequence's two events, the race clock starting at the second.
    void Start() {
        sGameManager::ActionRaceReady();
        // Taken just before the start event, with no clock change between them, so the seconds
        // given to RunTo count from the start of the race.
        m_tStart = m_game.Clock().Now();
        sGameManager::ActionRaceStart();
    }
    // A frame of no length with the wall clock at fSeconds into the race.
    void RunTo(float fSeconds) {
        // Sets the time from the start rather than adding to it: RunTo(5.0f) and then RunTo(5.9f)
        // moves the clock on by 0.9 seconds. The zero-length frame lets the scene read the new
        // time while the simulation itself does not advance.
        m_game.Clock().Set(m_tStart + fSeconds);
        m_game.Engine().Frame(0.0);
    }

    static Record MultiRecord() {
        // Total, wins and draws are stored packed in one number, looked up by how many players
        // started, and SplitRecord takes it apart again.
        const int nValue =
            PrefsManager::GetMultiRecord(0, sGameManager::instance()->START_PLAYER_CNT());
        Record record;
        GameSettings::SplitRecord(nValue, record.nTotal, record.nWin, record.nDraw);
        return record;
    }

  private:
    // Declared first, so it exists before the constructor's body uses it and is destroyed after
    // the members below.
    testing_support::PhysicsGame m_game{{.registerGame = true}};
    sTekko* m_mine = nullptr;
    sTekko* m_other = nullptr;
    double m_tStart = 0.0;
};

bool Shown(const engine::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}
template <class T>
bool Shown(const engine::Ref<T>& ref) {
    // Decided at compile time: a reference to an object goes to the pointer overload, which
    // handles null, while a component is judged by the object it sits on.
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return Shown(ref.Get());
    } else {
        return ref && Shown(&ref->gameObject());
    }
}
std::string Text(const engine::Ref<engine::UILabel>& label) {
    return label ? label->Text() : "?";
}
// Gives null when the row, the child or its label is missing, so a caller that follows the result
// relies on the row being complete.
engine::UILabel* RowLabel(const engine::Ref<engine::GameObject>& row, std::string_view name) {
    engine::GameObject* child = row ? row->Find(name) : nullptr;
    return child != nullptr ? child->GetComponent<engine::UILabel>() : nullptr;
}
// The row itself must exist. A missing flag gives null, which Shown reads just like a hidden one.
const engine::GameObject* Flag(const engine::Ref<engine::GameObject>& row) {
    engine::GameObject* panel = row->Find("FlagPanel/Flag");
    const auto* flag =
        panel != nullptr ? panel->GetComponentInChildren<CountryFlag>(true) : nullptr;
    return flag != nullptr ? &flag->gameObject() : nullptr;
}
int Gold() {
    return DataManager::instance()->GOLD();
}

}  // namespace

TEST(MultiScene, TheClockStopsAtItsLastReadingNotAboveTheLimit) {
    MultiRace race;
    MultiScene& scene = race.Scene();
    race.Start();
    const float fLimit = scene.MAX_TIMER();
    ASSERT_EQ(fLimit, static_cast<float>(GameSettings::instance()->MULTI_MAX_TIME()));
    EXPECT_EQ(scene.STATUS(), RaceState::Race);

    race.RunTo(10.0f);
    EXPECT_EQ(Text(scene.labelTime), "10.00");
    // The ring shows the share of time left, not the time gone: with a limit of 40 it would stand
    // at 30/40 = 0.75 here.
    EXPECT_NEAR(scene.sprTimer->FillAmount(), (fLimit - 10.0f) / fLimit, 1e-4);

    race.RunTo(fLimit - 0.01f);
    // The last reading within the limit. The label must keep this text on later frames rather than
    // jump to the limit, although RACE_TIMER itself goes on past it.
    const std::string last = Text(scene.labelTime);
    race.RunTo(fLimit + 0.5f);
    EXPECT_EQ(Text(scene.labelTime), last);
    EXPECT_GT(scene.RACE_TIMER(), fLimit);
    race.RunTo(fLimit + 3.0f);
    EXPECT_EQ(Text(scene.labelTime), last);
}

TEST(MultiScene, TheClockRunsOnAfterTheOwnGoalAndStopsWithTheClient) {
    MultiRace race;
    MultiScene& scene = race.Scene();
    race.Start();
    race.RunTo(12.3f);
    // Reaching the goal ends only this peer's own run. Its time is fixed in a label of its own,
    // and the race clock goes on for the others.
    race.Mine().iGoalPass();
    EXPECT_EQ(scene.STATUS(), RaceState::Stop);
    EXPECT_TRUE(Shown(scene.labelMyTime));
    EXPECT_EQ(Text(scene.labelMyTime), "12.30");

    race.RunTo(15.0f);
    EXPECT_EQ(Text(scene.labelTime), "15.00");
    // Read before the client stops, to show that a broken connection neither pays nor takes gold
    // and brings up no result table.
    const int nGold = Gold();
    SyncManager::ActionStopClient();
    EXPECT_EQ(scene.STATUS(), RaceState::PostGame);
    race.RunTo(16.0f);
    EXPECT_EQ(Text(scene.labelTime), "15.00");
    EXPECT_EQ(Gold(), nGold);
    EXPECT_FALSE(Shown(scene.m_Result.objRoot));
}

TEST(MultiScene, RevivalItemsAbsorbDeathsWhileTheyCanBePaid) {
    struct Case {
        bool bOption;
        int nGold;
        int nAbsorbed;
    };
    // An item costs 50 when it is used, not when it is carried. So 100 gold pays for both, 60 for
    // one with 10 left over, and 49 for none even though two items are there; without the option
    // there is nothing to use.
    for (const Case& c :
         {Case{true, 100, 2}, Case{true, 60, 1}, Case{true, 49, 0}, Case{false, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.bOption << " " << c.nGold);
        MultiRace race({.nGold = c.nGold, .bRevivalItems = c.bOption});
        MultiScene& scene = race.Scene();
        EXPECT_EQ(scene.m_InvenList().size(), c.bOption ? 2u : 0u);
        EXPECT_EQ(Shown(scene.m_Item.sprItems[1].sprDisc), c.bOption);
        race.Start();
        int nAbsorbed = 0;
        // Tries a death at 5, 7, 9 and 11 seconds. Steps of two seconds keep each clear of the
        // free second after a revival, so every absorbed death has to be paid for.
        for (float t = 5.0f; t < 12.0f; t += 2.0f) {
            race.RunTo(t);
            // True means the death took hold; false means an item absorbed it and the race goes
            // on.
            if (race.Mine().iDead()) break;
            ++nAbsorbed;
        }
        EXPECT_EQ(nAbsorbed, c.nAbsorbed);
        EXPECT_EQ(Gold(), c.nGold - GameSettings::GOLD_ITEM_REVIVAL * c.nAbsorbed);
        // Only paid items leave the list: with 60 gold one is used and the other is still carried
        // at the end.
        EXPECT_EQ(scene.m_InvenList().size(), c.bOption ? 2u - c.nAbsorbed : 0u);
        // The first disc is the last to go: it stays while at least one item is left.
        EXPECT_EQ(Shown(scene.m_Item.sprItems[0].sprDisc), c.bOption && c.nAbsorbed < 2);
        EXPECT_EQ(scene.STATUS(), RaceState::Stop);
    }
}

TEST(MultiScene, ADeathWithinASecondOfARevivalIsAbsorbedFree) {
    MultiRace race({.nGold = 100, .bRevivalItems = true});
    MultiScene& scene = race.Scene();
    race.Start();
    race.RunTo(5.0f);
    engine::LogCapture log;
    EXPECT_FALSE(race.Mine().iDead());
    EXPECT_TRUE(log.Contains("> Consume Item : "));
    race.RunTo(5.9f);
    // 0.9 seconds after the revival this death is free: gold stays at 50 and the second item is
    // kept.
    EXPECT_FALSE(race.Mine().iDead());
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(scene.m_InvenList().size(), 1u);
    race.RunTo(6.1f);
    // 1.1 seconds after the paid revival, but only 0.2 after the free one. It is charged, so a
    // free rescue does not start the second anew.
    EXPECT_FALSE(race.Mine().iDead());
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(scene.m_InvenList().size(), 0u);
    EXPECT_EQ(scene.STATUS(), RaceState::Race);
}

TEST(MultiScene, ExitIsAbsorbedByACarriedItemAndEndsTheRaceWithout) {
    MultiRace race({.nGold = 50, .bRevivalItems = true});
    MultiScene& scene = race.Scene();
    race.Start();
    race.RunTo(3.0f);
    engine::LogCapture log;
    // Leaving is treated like a death: the item takes it, the last 50 gold is spent and the race
    // goes on.
    scene.OnClickExit();
    EXPECT_TRUE(log.Contains("> Exit Game by Click"));
    EXPECT_EQ(scene.STATUS(), RaceState::Race);
    EXPECT_EQ(scene.m_InvenList().size(), 1u);
    EXPECT_EQ(Gold(), 0);

    race.RunTo(5.0f);
    // Two seconds later the free second is over and there is no gold, so the exit goes through.
    // The item that could not be paid for stays in the list.
    scene.OnClickExit();
    EXPECT_EQ(scene.STATUS(), RaceState::Stop);
    EXPECT_EQ(scene.m_InvenList().size(), 1u);
}

TEST(MultiScene, EachWayARaceEndsSettlesGoldRecordAndScreen) {
    struct Case {
        const char* name;
        eGameOver eType;
        int nArg;  // the winner's player id, or with HostOut the creatures alive
        bool bMyDead;
        int nAdded;
        Record record;
        std::string log;
        std::string msg;  // empty: the result table shows instead
    };
    // A log line that ends with this mark is completed in the loop with the balance after the
    // settlement, which is not known while the table is built.
    const std::string balanceOf = " - > ";
    // A draw returns the bet to a living racer and nothing to a dead one, and counts as a draw
    // either way. A win pays the whole pot, and so does being the last one left. When the host
    // goes out, the living get their bet back as in a draw, the dead get nothing and no draw is
    // recorded.
    const std::vector<Case> cases = {
        {"draw alive",
         eGameOver::TimeOut,
         -1,
         false,
         kBet,
         {0, 0, 1},
         "> GameOver(Draw) Gold : +" + std::to_string(kBet) + balanceOf,
         ""},
        {"draw dead",
         eGameOver::None,
         -1,
         true,
         0,
         {0, 0, 1},
         "> GameOver(Draw) Gold : +0" + balanceOf,
         ""},
        {"win",
         eGameOver::None,
         0,
         false,
         kPot,
         {0, 1, 0},
         "> GameOver(Win) Gold : +" + std::to_string(kPot) + balanceOf,
         ""},
        {"loss", eGameOver::None, 1, true, 0, {}, "> GameOver(Loser) : winner(1), my(0)", ""},
        {"host out alive",
         eGameOver::HostOut,
         2,
         false,
         kBet,
         {0, 0, 1},
         "",
         "GAME OVER (Host out)"},
        {"host out dead", eGameOver::HostOut, 1, true, 0, {}, "", "GAME OVER (Host out)"},
        {"others left",
         eGameOver::EveryoneBailed,
         0,
         false,
         kPot,
         {0, 1, 0},
         "> GameOver(Client AllOut) Gold : +" + std::to_string(kPot) + balanceOf,
         "GAME OVER (Player out)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new race for each case, since the expected wins and draws are the counts after a
        // single race.
        MultiRace race;
        MultiScene& scene = race.Scene();
        race.Start();
        race.RunTo(8.0f);
        if (c.bMyDead) {
            // No revival items are carried in these races, so the death takes hold at once.
            EXPECT_TRUE(race.Mine().iDead());
        }
        // Read after the start and the death, so the difference below is the settlement alone.
        const int nGold = Gold();

        engine::LogCapture log;
        sGameManager::ActionGameOver(c.eType, c.nArg);
        EXPECT_EQ(scene.STATUS(), RaceState::PostGame);
        EXPECT_EQ(Gold(), nGold + c.nAdded);
        const Record record = MultiRace::MultiRecord();
        EXPECT_EQ(record.nWin, c.record.nWin);
        EXPECT_EQ(record.nDraw, c.record.nDraw);
        if (!c.log.empty()) {
            const std::string line =
                c.log.ends_with(balanceOf) ? c.log + std::to_string(nGold + c.nAdded) : c.log;
            EXPECT_TRUE(log.Contains(line)) << line;
        }
        if (c.log.empty()) {
            EXPECT_FALSE(log.Contains("> GameOver("));
        }
        EXPECT_EQ(Shown(scene.labelMsg), !c.msg.empty());
        if (!c.msg.empty()) {
            EXPECT_EQ(Text(scene.labelMsg), c.msg);
        }
        // Message and result table exclude each other: a race cut short by someone leaving shows
        // only the message.
        EXPECT_EQ(Shown(scene.m_Result.objRoot), c.msg.empty());

        // The referee announces a race once; a second notice pays nothing more.
        sGameManager::ActionGameOver(c.eType, c.nArg);
        EXPECT_EQ(Gold(), nGold + c.nAdded);
    }
}

TEST(MultiScene, TheWinnersRowShowsThePotASecondAfterTheTable) {
    MultiRace race;
    MultiScene& scene = race.Scene();
    // Read before the race, because showing the table moves its root; with two racers it ends 60
    // lower.
    const float fRootY = scene.m_Result.objRoot->transform().LocalPosition().y;
    race.Start();
    race.RunTo(12.3f);
    race.Mine().iGoalPass();
    // Time and place are set by hand, as the table reads them from the creature.
    race.Mine().s_fRaceTime.Set(12.3f);
    race.Mine().SetRank(1);
    // Listed in joining order, shown by place.
    std::swap(sGameManager::m_EntiryList[0], sGameManager::m_EntiryList[1]);
    race.Other().s_bDead.Set(true);
    // Racer 1 is dead, so its row must read DEATH and not the time it carries.
    race.Other().s_fRaceTime.Set(GameSettings::INIT_WATCHDOG + 1.0f);
    race.Other().SetRank(2);

    sGameManager::ActionGameOver(eGameOver::None, 0);
    const auto& rows = scene.m_Result.transRank;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(Shown(rows[0]));
    EXPECT_TRUE(Shown(rows[1]));
    EXPECT_FALSE(Shown(rows[2]));
    EXPECT_FALSE(Shown(rows[3]));
    EXPECT_EQ(RowLabel(rows[0], "RankLabel")->Text(), "1");
    EXPECT_EQ(RowLabel(rows[0], "NameLabel")->Text(), "Racer 0");
    EXPECT_EQ(RowLabel(rows[0], "ScoreLabel")->Text(), "12.30");
    EXPECT_EQ(RowLabel(rows[1], "RankLabel")->Text(), "2");
    EXPECT_EQ(RowLabel(rows[1], "NameLabel")->Text(), "Racer 1");
    EXPECT_EQ(RowLabel(rows[1], "ScoreLabel")->Text(), "DEATH");
    EXPECT_FLOAT_EQ(scene.m_Result.objRoot->transform().LocalPosition().y, fRootY - 60.0f);

    engine::UILabel* gold = RowLabel(rows[0], "GoldLabel");
    // RunSeconds lets time pass in the engine, unlike RunTo with its zero-length frame. 0.9 and
    // then 0.2 seconds step across the one second after which the gold appears.
    race.Game().RunSeconds(0.9f);
    EXPECT_FALSE(Shown(&gold->gameObject()));
    race.Game().RunSeconds(0.2f);
    EXPECT_TRUE(Shown(&gold->gameObject()));
    EXPECT_EQ(gold->Text(), "+" + std::to_string(kPot));
    EXPECT_FALSE(Shown(&RowLabel(rows[1], "GoldLabel")->gameObject()));
}

TEST(MultiScene, ARacerStillRunningAtTheTimeOutShowsADash) {
    MultiRace race;
    MultiScene& scene = race.Scene();
    race.AddRacer(2).SetRank(3);
    race.Mine().SetRank(1);
    race.Other().SetRank(2);
    race.Start();
    race.RunTo(41.0f);
    sGameManager::ActionGameOver(eGameOver::TimeOut, -1);
    const auto& rows = scene.m_Result.transRank;
    // None of the three has finished or died, so there is neither a time nor DEATH to show.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RowLabel(rows[i], "ScoreLabel")->Text(), "-") << i;
    EXPECT_FALSE(Shown(rows[3]));
}

TEST(MultiScene, TheIntroNamesTheRacersAndTheStartShowsThePot) {
    MultiRace race;
    race.AddRacer(2, "no such country");
    MultiScene& scene = race.Scene();
    sGameManager::ActionRaceReady();
    EXPECT_EQ(scene.STATUS(), RaceState::Ready);
    EXPECT_TRUE(Shown(scene.m_Intro.objRoot));
    const auto& slots = scene.m_Intro.transPlayer;
    ASSERT_EQ(slots.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(slots[i])) << i;
        EXPECT_EQ(RowLabel(slots[i], "NameLabel")->Text(), "Racer " + std::to_string(i));
    }
    // Slots without a racer are hidden: three racers leave the fourth empty.
    EXPECT_FALSE(Shown(slots[3]));
    // A code without a flag leaves the frame empty.
    EXPECT_TRUE(Shown(Flag(slots[0])));
    EXPECT_FALSE(Shown(Flag(slots[2])));

    // The start event swaps the screens: the intro goes and the pot is written into the bet label.
    sGameManager::ActionRaceStart();
    EXPECT_EQ(scene.STATUS(), RaceState::Race);
    EXPECT_FALSE(Shown(scene.m_Intro.objRoot));
    EXPECT_EQ(Text(scene.labelBetGold), std::to_string(kPot));
}

TEST(MultiScene, AnOpponentOutOfViewIsMarkedAtTheEdgeLevelWithIt) {
    MultiRace race;
    MultiScene& scene = race.Scene();
    race.Start();
    struct Case {
        float fDx;
        float fDy;
        bool bShown;
        float fX;
        float fScaleX;
    };
    const engine::Vector3 me = race.Mine().transform().Position();
    // The mark sits at x 600 or -600, on the side where the opponent is, and is mirrored on the
    // left by a negative scale. The last case is one unit away, inside the view, and needs no
    // mark.
    for (const Case& c :
         {Case{200.0f, 2.0f, true, 600.0f, 1.0f}, Case{-200.0f, -100.0f, true, -600.0f, -1.0f},
          Case{1.0f, 0.0f, false, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.fDx);
        race.Other().transform().Position({me.x + c.fDx, me.y + c.fDy, 0.0f});
        // Every case uses the same race time. The frame of no length updates the marks without
        // giving the simulation time to move the creature from where it was put.
        race.RunTo(1.0f);
        const engine::GameObject* mark = scene.transPlayerMarks[1].Get();
        EXPECT_FALSE(Shown(scene.transPlayerMarks[0]));
        ASSERT_EQ(Shown(mark), c.bShown);
        // A hidden mark has no place worth checking.
        if (!c.bShown) continue;
        const float fCameraY = scene.cameraMain->transform().Position().y;
        const engine::Vector3 at = mark->transform().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, c.fX);
        // The height follows the opponent at 60 screen units per world unit from the camera, held
        // within 280 either way: 2 above the camera gives 120, while 5 would give 300 and is cut
        // to 280.
        EXPECT_NEAR(at.y, std::clamp((me.y + c.fDy - fCameraY) * 60.0f, -280.0f, 280.0f), 1e-3);
        EXPECT_EQ(mark->transform().LocalScale().x, c.fScaleX);
    }
}

TEST(MultiScene, TheScreenFitsTheReferenceScreenAndTheHudKeepsItsPartsApart) {
    // Both options are on, so that the item slots and the admin panel take part in the checks
    // below.
    MultiRace race({.bRevivalItems = true, .bAdminView = true});
    MultiScene& scene = race.Scene();
    EXPECT_TRUE(Shown(scene.m_Admin.objRoot));
    const engine::UIRect screen{{-640, -360}, {640, 360}};
    for (const auto* widget : scene.gameObject().GetComponentsInChildren<engine::UIWidget>(true)) {
        const engine::UIRect rect = widget->ReferenceRect();
        // A rectangle equals its intersection with the screen only when it lies wholly inside: one
        // reaching to x 650 would be cut at 640 and differ.
        EXPECT_EQ(rect.Intersect(screen), rect) << widget->gameObject().Name();
    }

    std::vector<std::pair<std::string, engine::UIRect>> bounds;
    for (const char* part : {"Clock", "gridItem", "Purse", "objPauseBtn", "AdminLog"}) {
        engine::GameObject* root = scene.gameObject().Find(std::string("HUD/") + part);
        ASSERT_NE(root, nullptr) << part;
        std::optional<engine::UIRect> box;
        for (const auto* widget : root->GetComponentsInChildren<engine::UIWidget>(true)) {
            const engine::UIRect rect = widget->ReferenceRect();
            // The part's box grows to take in each widget's rectangle. Empty ones are left out, as
            // they cover nothing; a part with no other kind has no box and stops the test.
            if (!rect.Empty()) box = box ? box->Union(rect) : rect;
        }
        ASSERT_TRUE(box) << part;
        bounds.emplace_back(part, *box);
    }
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        // Starting at i + 1 compares each pair once and no part with itself: five parts make ten
        // pairs.
        for (std::size_t j = i + 1; j < bounds.size(); ++j) {
            EXPECT_FALSE(bounds[i].second.Overlaps(bounds[j].second))
                << bounds[i].first << " and " << bounds[j].first;
        }
    }
}
