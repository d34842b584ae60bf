/*
 * Drives the lobby's option panel through simulated clicks and compares each switch with the
 * stored preferences. Each test builds its own LobbyGame, and the store callback seeds preferences
 * before the panel is opened. The last test goes through the secede popup, first cancelled and
 * then confirmed, up to the wiped store and the quit request.
 */
#include <gtest/gtest.h>

#include "app/SoundManager.h"
#include "data/DataManager.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIToggle.h"
#include "ui/LobbyFixture.h"
#include "ui/OptionPanel.h"

using ui_test::LobbyGame;
using ui_test::Shown;

TEST(OptionPanel, SwitchesStartAsTheStoredStatesAndStoreEveryFlip) {
    LobbyGame g({.store = [] {
        PrefsManager::MUTE_SOUND(true);
        PrefsManager::SHAKE_OFF(true);
    }});
    g.Click("LobbyManager/Home/btnOption");
    OptionPanel& panel = *g.Lobby().m_OptionPanel;
    ASSERT_TRUE(Shown(&panel));
    // The switches carry the "off" sense: true means muted or shake disabled. MUTE_BGM was not
    // seeded, so its switch reads false.
    EXPECT_FALSE(panel.tgBgm->Value());
    EXPECT_TRUE(panel.tgSound->Value());
    EXPECT_TRUE(panel.tgShake->Value());

    // Two flips cover both directions, and each must reach the running SoundManager as well as the
    // stored preference.
    for (bool bMuted : {true, false}) {
        g.Click(panel.tgBgm->gameObject());
        EXPECT_EQ(SoundManager::instance()->MUTE_BGM(), bMuted);
        EXPECT_EQ(PrefsManager::MUTE_BGM(), bMuted);
    }
    g.Click(panel.tgSound->gameObject());
    EXPECT_FALSE(SoundManager::instance()->MUTE_SOUND());
    EXPECT_FALSE(PrefsManager::MUTE_SOUND());
    g.Click(panel.tgShake->gameObject());
    EXPECT_FALSE(PrefsManager::SHAKE_OFF());
}

TEST(OptionPanel, TheAimSwitchReadsAutoUntilFlippedAndThenStoresTheChoice) {
    LobbyGame g;
    g.Click("LobbyManager/Home/btnOption");
    OptionPanel& panel = *g.Lobby().m_OptionPanel;
    // Looks the label up on every call, so each check sees the text after the latest click.
    const auto state = [&] {
        return panel.tgAim->gameObject()
            .Find("labelState")
            ->GetComponent<engine::UILabel>()
            ->Text();
    };
    EXPECT_EQ(PrefsManager::AIM_LINE(), PrefsManager::AIM_LINE_AUTO);
    EXPECT_EQ(state(), "AUTO");
    // AUTO is a third state beside 0 and 1: the first flip leaves it for 0, the second goes to 1.
    g.Click(panel.tgAim->gameObject());
    EXPECT_EQ(PrefsManager::AIM_LINE(), 0);
    EXPECT_EQ(state(), "OFF");
    g.Click(panel.tgAim->gameObject());
    EXPECT_EQ(PrefsManager::AIM_LINE(), 1);
    EXPECT_EQ(state(), "ON");
}

TEST(OptionPanel, SecedeWipesEveryStoredValueAndQuits) {
    LobbyGame g({.store = [] {
        PrefsManager::DB_GOLD(5000);
        PrefsManager::DB_LEVEL(30);
        PrefsManager::SetHaveChar(4);
    }});
    g.Lobby().OnClickOptionPanel();
    g.game.RunFrames(1);
    OptionPanel& panel = *g.Lobby().m_OptionPanel;
    g.Click(*panel.gameObject().Find("Window/btnSecede"));
    ASSERT_TRUE(Shown(panel.objSecedePopup.Get()));
    // Cancelling must close the popup and leave the stored gold of 5000 alone.
    g.Click(*panel.objSecedePopup->Find("btnSecedeCancel"));
    EXPECT_FALSE(Shown(panel.objSecedePopup.Get()));
    EXPECT_EQ(PrefsManager::DB_GOLD(), 5000);

    g.Click(*panel.gameObject().Find("Window/btnSecede"));
    g.Click(*panel.objSecedePopup->Find("btnSecedeOk"));
    EXPECT_TRUE(MsgBox::instance()->IS_WAIT_SERVER());
    // The event has to carry the level from before the wipe; read afterwards it would be 1, not
    // 30.
    EXPECT_EQ(g.Events("Secede", "Level"), std::vector<std::int64_t>{30});
    EXPECT_FALSE(g.game.Engine().QuitRequested());
    // The lobby runs on meanwhile, and its ticket clock refills and writes.
    g.game.Clock().Advance(3600.0);
    // With the clock an hour ahead, a ticket refill falls due during the wait. A write from it
    // that outlived the wipe would leave an entry in the store.
    g.Seconds(1.5f);
    EXPECT_TRUE(g.game.Engine().QuitRequested());
    EXPECT_TRUE(engine::PlayerPrefs::Store()->Entries().empty());
    // A fresh install's defaults on the next start.
    EXPECT_EQ(PrefsManager::DB_LEVEL(), 1);
    EXPECT_EQ(PrefsManager::DB_GOLD(), 0);
    EXPECT_EQ(PrefsManager::USER_TICKET(), 5);
    EXPECT_FALSE(PrefsManager::IsHaveChar(4));
}
