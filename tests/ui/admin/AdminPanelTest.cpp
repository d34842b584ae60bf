/*
 * Drives the lobby's admin panel in a running game and checks what its actions leave in the stored
 * preferences, in the managers' live values and on the labels. Every test builds its own
 * AdminGame, which opens the panel, and passes any starting preferences through the store option.
 * Some actions are called directly on the panel, while others go through clicks or keys and need
 * frames to take effect. The language and the admin view are globals that outlive a game, so the
 * tests that change them assign them again at the end.
 */
#include "ui/admin/AdminPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Global.h"
#include "data/DataManager.h"
#include "engine/input/InputState.h"
#include "modes/QuestManager.h"
#include "multi/SyncManager.h"
#include "tables/TableManager.h"
#include "tables/tbBlock.h"
#include "ui/LobbyFixture.h"
#include "ui/admin/BlockTimeReport.h"
#include "ui/admin/PopupList.h"
#include "ui/admin/TextField.h"

using ui_test::LobbyGame;
using ui_test::Shown;
using ui_test::TextOf;
using P = PrefsManager;

namespace {

// The lobby with its admin panel open.
struct AdminGame : LobbyGame {
    explicit AdminGame(const ui_test::LobbyOptions& options = {}) : LobbyGame(options) {
        Lobby().OnClickAdminPanel();
        game.RunFrames(1);
    }
    AdminPanel& Panel() { return *Lobby().m_AdminPanel; }
    // Left Control held from the next frame on.
    void HoldControl() {
        // The press is scripted for the next frame, so that frame has to run before an action
        // called directly can see the key as held.
        player.Script().Press(player.NextFrame(), {}, engine::InputButton::KeyLeftControl);
        player.RunFrames(1);
    }
    // Control characters go the same way as letters, so "\b" in the text acts as a backspace.
    void Type(const std::string& text) {
        engine::InputState::Get().Type(text);
        game.RunFrames(1);
    }
};

// One row of the action table: the preferences to start from, whether Control is held, the handler
// to call and the values expected afterwards.
struct ActionCase {
    const char* name;
    std::function<void()> store;
    bool control;
    void (AdminPanel::*action)();
    int level;
    int step;
    int streak;  // the quest success count, 2 before
};

}  // namespace

TEST(AdminPanel, EachActionStoresItsLevelOrQuestStep) {
    // The inner lambda copies both numbers, because it runs long after this call has returned.
    const auto at = [](int nLevel, int nStep) {
        return [=] {
            P::DB_LEVEL(nLevel);
            P::DB_QUEST_STEP(nStep);
        };
    };
    const int nMax = GameSettings::MAX_LEVEL;
    const int nMaxStep = QuestManager::MAX_QUEST_STEP;
    // Control turns a step of one into five, and results are clamped: level 3 down by five gives
    // 1, and quest step nMaxStep - 2 up by five gives nMaxStep. A stored step of nMaxStep + 1
    // means all quests are done and stays as it is. The success count drops to 0 when the quest
    // step is moved or the data wiped, but stays 2 when the step cannot move and also after a
    // quest clear.
    const std::vector<ActionCase> cases = {
        {"level up", at(10, 3), false, &AdminPanel::OnClickLevelUp, 11, 3, 2},
        {"level up by five", at(10, 3), true, &AdminPanel::OnClickLevelUp, 15, 3, 2},
        {"level up at the top", at(nMax, 3), true, &AdminPanel::OnClickLevelUp, nMax, 3, 2},
        {"level down", at(10, 3), false, &AdminPanel::OnClickLevelDown, 9, 3, 2},
        {"level down by five", at(10, 3), true, &AdminPanel::OnClickLevelDown, 5, 3, 2},
        {"level down from one", at(1, 3), false, &AdminPanel::OnClickLevelDown, 1, 3, 2},
        {"level down by five from three", at(3, 3), true, &AdminPanel::OnClickLevelDown, 1, 3, 2},
        {"level full", at(10, 3), false, &AdminPanel::OnClickLevelFull, nMax, 3, 2},
        {"step up", at(30, 3), false, &AdminPanel::OnClickQuestStepUp, 30, 4, 0},
        {"step up by five", at(30, 3), true, &AdminPanel::OnClickQuestStepUp, 30, 8, 0},
        {"step up stops at the last", at(30, nMaxStep - 2), true, &AdminPanel::OnClickQuestStepUp,
         30, nMaxStep, 0},
        {"step up when all are done", at(30, nMaxStep + 1), false, &AdminPanel::OnClickQuestStepUp,
         30, nMaxStep + 1, 2},
        {"step down", at(30, 3), false, &AdminPanel::OnClickQuestStepDown, 30, 2, 0},
        {"step down by five from three", at(30, 3), true, &AdminPanel::OnClickQuestStepDown, 30, 1,
         0},
        {"step down from one", at(30, 1), false, &AdminPanel::OnClickQuestStepDown, 30, 1, 2},
        {"quest clear", at(30, 40), false, &AdminPanel::OnClickQuestClear, 30, 1, 2},
        {"quest skip", at(30, 40), false, &AdminPanel::OnClickQuestSkip, 30, 41, 0},
        {"data clear", at(30, 40), false, &AdminPanel::OnClickLevelInit, 1, 1, 0},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each row keeps one action's result out of the next. The count and the
        // alphabet start non-empty so that a reset can be told from a value that was never set.
        AdminGame g({.store = [&] {
            c.store();
            P::QUEST_SUCCESS_COUNT(2);
            P::QUEST_ALPHABET("101000");
        }});
        if (c.control) g.HoldControl();
        (g.Panel().*c.action)();
        EXPECT_EQ(P::DB_LEVEL(), c.level);
        EXPECT_EQ(P::DB_QUEST_STEP(), c.step);
        // What the game shows is what is stored, even after a wipe.
        EXPECT_EQ(DataManager::instance()->LEVEL(), c.level);
        EXPECT_EQ(QuestManager::instance()->nQUEST_STEP(), c.step);
        EXPECT_EQ(TextOf(g.Panel().labelLevel.Get()), "Lv " + std::to_string(c.level));
        EXPECT_EQ(TextOf(g.Panel().labelQuestStep.Get()), "Step " + std::to_string(c.step));
        EXPECT_EQ(TextOf(g.Lobby().m_Quest.labelStep.Get()),
                  std::to_string(c.step) + "/" + std::to_string(nMaxStep));
        EXPECT_EQ(P::QUEST_SUCCESS_COUNT(), c.streak);
        // The collected letters are reset together with the success count, so they are checked
        // only in rows that expect 0.
        if (c.streak == 0) {
            EXPECT_EQ(P::QUEST_ALPHABET(), "");
        }
    }
}

TEST(AdminPanel, StarsClearKeepsTheLevelAndTheViewSwitchIsStored) {
    AdminGame g({.store = [] { P::DB_LEVEL(12); }});
    const int nStageId = TableManager::instance()->GetTbStage(3)->nStageId;
    // The star is written after the panel has opened, so the 0 read below comes from the click and
    // not from starting the game.
    P::SetLevelBestStar(nStageId, 4);
    g.Panel().OnClickLevelStar();
    EXPECT_EQ(P::GetLevelBestStar(nStageId), 0);
    EXPECT_EQ(P::DB_LEVEL(), 12);

    const bool bView = Global::IS_ADMIN_VIEW;
    // The label names what the next click will do, not the current state: with the view on it
    // reads "Admin Off".
    EXPECT_EQ(TextOf(g.Panel().labelAdmin.Get()), bView ? "Admin Off" : "Admin On");
    g.Click("LobbyManager/AdminPanel/Window/btnAdminOff");
    EXPECT_EQ(Global::IS_ADMIN_VIEW, !bView);
    EXPECT_EQ(P::IS_ADMIN_LOG(), !bView);
    EXPECT_EQ(TextOf(g.Panel().labelAdmin.Get()), bView ? "Admin On" : "Admin Off");
    // Later tests in the same process would otherwise inherit the switched view.
    Global::IS_ADMIN_VIEW = false;
}

TEST(AdminPanel, TheCouponIsTypedAndOnlyTheConfiguredOneGivesGold) {
    const std::string coupon = TEKKO_TEST_ADMIN_COUPON;
    AdminGame g({.store = [] { P::DB_GOLD(100); }});
    TextField& field = *g.Panel().inputCoupon;
    // Sets the field directly, without key input, and returns the gold held in memory, so a
    // refused coupon shows as an unchanged 100.
    const auto submit = [&](const std::string& text) {
        field.Text(text);
        g.Panel().OnSubmitCoupon();
        return DataManager::instance()->GOLD();
    };
    // An empty entry never matches, whether a coupon is configured or not.
    EXPECT_EQ(submit(""), 100);
    EXPECT_EQ(submit(coupon + "x"), 100);
    // Without a configured coupon no entry may give gold, and there is nothing valid to type, so
    // the test ends here.
    if (coupon.empty()) {
        EXPECT_EQ(submit("anything"), 100);
        return;
    }
    // Typed in the window: a press starts it, a backspace takes the last letter, Enter submits.
    field.Text("");
    // The field must be typing before text is sent, hence the click and the assertion ahead of
    // Type.
    g.Click("LobbyManager/AdminPanel/Window/inputCoupon");
    ASSERT_TRUE(field.IsTyping());
    g.Type(coupon + "z\b");
    EXPECT_EQ(field.Text(), coupon);
    EXPECT_EQ(
        TextOf(
            g.Panel().inputCoupon->gameObject().Find("labelText")->GetComponent<engine::UILabel>())
            .find(coupon),
        std::string::npos);  // never shown as typed
    g.player.Key(engine::InputButton::KeyReturn);
    EXPECT_FALSE(field.IsTyping());
    // Exactly one reward on top of the 100 shows that the earlier entries gave nothing and that
    // Enter submitted once. Memory and stored preferences must agree.
    EXPECT_EQ(DataManager::instance()->GOLD(), 100 + AdminPanel::GOLD_COUPON);
    EXPECT_EQ(P::DB_GOLD(), 100 + AdminPanel::GOLD_COUPON);
}

TEST(AdminPanel, TheLanguageListChangesTheLanguageByTheKeys) {
    AdminGame g;
    PopupList& list = *g.Panel().popupLang;
    EXPECT_EQ(list.Selected(), 0);  // English
    // Return acts on whatever Reach arrived at, so a failed Reach ends the test instead of
    // pressing another button.
    ASSERT_TRUE(g.Reach("btnOpen"));
    g.player.Key(engine::InputButton::KeyReturn);
    EXPECT_TRUE(list.IsOpen());
    ASSERT_TRUE(g.Reach("btnItem1"));
    g.player.Key(engine::InputButton::KeyReturn);
    EXPECT_FALSE(list.IsOpen());
    EXPECT_EQ(Global::LANG_CODE, "Korean");
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(QuestManager::instance()->QUEST_NAME.empty(), false);
    // The language is global, so English is put back for the tests that follow.
    Global::LANG_CODE = "English";
}

TEST(AdminPanel, TheBlockTimeReportComparesMeasuredWithTableTimes) {
    AdminGame g;
    TableManager* tables = TableManager::instance();
    const auto first = tables->GetTbBlocksByThema(1);
    const auto second = tables->GetTbBlocksByThema(2);
    const auto third = tables->GetTbBlocksByThema(3);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_FALSE(third.empty());
    // A reference into the table itself, so the count checked at the end is read from the same
    // row.
    tbBlock& slow = *first.front();
    // Twelve crossings, all two seconds slower than the table says.
    const float fTable = slow.fTimeSec > 9.9f ? slow.fTimeSec - 10.0f : slow.fTimeSec;
    for (int i = 0; i < 12; ++i) P::Admin_SetBlockTime(slow.nId, fTable + 2.0f);
    // Three crossings, as the table says.
    tbBlock& even = *third.front();
    for (int i = 0; i < 3; ++i) P::Admin_SetBlockTime(even.nId, even.fTimeSec);

    ASSERT_TRUE(g.Reach("btnQuestTime"));
    g.player.Key(engine::InputButton::KeyReturn);
    const std::string text = TextOf(g.Panel().labelQuestTime.Get());
    std::vector<std::string> lines;
    // Splits at each newline. On the last line end is npos, so substr takes the rest and the loop
    // stops; a trailing newline would therefore add an empty line to the count.
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(BlockTimeReport::LINES));
    // Searching backwards from position 0 can match only at the start, so this tests the line's
    // prefix. Ids are padded to two digits, 7 becoming "07".
    EXPECT_EQ(lines[0].rfind(fmt::format("{:02d} : ", slow.nId), 0), 0u) << lines[0];
    // Twelve crossings appear as the single digit 2, while the row's own count further down is
    // still 12.
    EXPECT_NE(lines[0].find("[00ff00] 2.0[-] [ffffff]2[-]"), std::string::npos) << lines[0];
    // The third theme starts the next column on the first line, measured as the table says.
    EXPECT_NE(lines[0].find(fmt::format("{:02d} : ", even.nId)), std::string::npos);
    EXPECT_NE(lines[0].find("[9f9f9f] 0.0[-] [afafaf]3[-]"), std::string::npos) << lines[0];
    // The second theme goes on below the first after three lines of dots.
    const std::size_t n = first.size();
    EXPECT_NE(lines[n % 34].find("..."), std::string::npos);
    EXPECT_EQ(lines[(n + 3) % 34].find(fmt::format("{:02d} : ", second.front()->nId)), 0u);
    EXPECT_EQ(slow.nAdminCount, 12);
    EXPECT_EQ(even.nAdminCount, 3);
    EXPECT_EQ(second.front()->nAdminCount, 0);

    // Closing the report hides the whole admin panel, not just the report.
    g.Click("LobbyManager/AdminPanel/QuestTimePanel/btnClose");
    EXPECT_FALSE(Shown(g.Lobby().m_AdminPanel.Get()));
}

TEST(AdminPanel, TheSoloRaceStartsALocalHostInTheOnlineMode) {
    AdminGame g({.store = [] { P::DB_LEVEL(30); }});
    g.Panel().OnClickMultiSolo();
    EXPECT_EQ(GameSettings::instance()->GAME_MODE(), GameMode::Multi);
    // Checked before another frame runs, so the handler itself must have started the match; the
    // scene change gets the 20 frames below.
    EXPECT_NE(SyncManager::instance()->STATE, Match::Inactive);
    g.game.RunFrames(20);
    EXPECT_EQ(g.Scene(), "Multi");
}
