/*
 * Drives the character shop through the real lobby: each test starts the game with a stored amount
 * of gold, opens the panel by its lobby button and works on slots found by name. Results are read
 * from places that must agree: the slot's visible buttons and labels, the live values in
 * DataManager and the stored preferences. A purchase passes through the shared message box, so
 * gold and ownership are checked around its OK or Cancel.
 */
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "tables/TableManager.h"
#include "ui/CharPanel.h"
#include "ui/CharSlot.h"
#include "ui/LobbyFixture.h"

using ui_test::LobbyGame;
using ui_test::Shown;
using ui_test::TextOf;

namespace {

// The gold goes in through the store callback, which the base runs before it loads any scene; the
// click waits for the body, when the lobby already stands.
struct CharGame : LobbyGame {
    explicit CharGame(int nGold) : LobbyGame({.store = [nGold] { PrefsManager::DB_GOLD(nGold); }}) {
        Click("LobbyManager/Home/btnChar");
    }
    CharPanel& Panel() { return *Lobby().m_CharPanel; }
    CharSlot& Slot(int nId) {
        engine::GameObject* object = engine::Find("CharSlot_" + std::to_string(nId));
        EXPECT_NE(object, nullptr) << nId;
        return *object->GetComponent<CharSlot>();
    }
    int Gold() { return DataManager::instance()->GOLD(); }
};

}  // namespace

TEST(CharPanel, ListsTheCharactersOnSaleCheapestFirst) {
    CharGame g(0);
    ASSERT_TRUE(Shown(g.Lobby().m_CharPanel.Get()));
    engine::GameObject& grid = g.Panel().gridChar->gameObject();
    ASSERT_EQ(grid.ChildCount(), 8u);  // character 9 is not for sale
    // The order is checked by name alone: child 0 must be CharSlot_1 and child 7 CharSlot_8.
    for (std::size_t i = 0; i < grid.ChildCount(); ++i) {
        EXPECT_EQ(grid.Child(i)->Name(), "CharSlot_" + std::to_string(i + 1));
    }
    CharSlot& moss = g.Slot(2);
    EXPECT_EQ(moss.m_nIndex, 2);
    EXPECT_EQ(TextOf(moss.labelName.Get()), "Moss");
    EXPECT_EQ(TextOf(moss.labelPrice.Get()), "1,500");
    EXPECT_TRUE(Shown(moss.btnBuy.Get()));
    EXPECT_FALSE(Shown(moss.objOwner.Get()));
    EXPECT_GT(moss.sprChar->ChildCount(), 0u);  // its picture
    // Character 1 is owned and plays from the start.
    EXPECT_TRUE(Shown(g.Slot(1).objOwner.Get()));
    EXPECT_TRUE(Shown(g.Slot(1).objEquip.Get()));
    EXPECT_FALSE(Shown(g.Slot(1).btnBuy.Get()));
    // Four slots show at a time; the hint to the next ones is up at the start.
    EXPECT_FLOAT_EQ(g.Panel().m_fMaxPos, 10.0f - 4 * g.Panel().gridChar->CellWidth());
    EXPECT_TRUE(Shown(g.Panel().objArrowNext.Get()));
    EXPECT_FALSE(Shown(g.Panel().objArrowPrev.Get()));
}

TEST(CharPanel, BuyingWithTooLittleGoldSaysSoAndChangesNothing) {
    // One below the price of 1,500, the closest amount that must still be refused.
    CharGame g(1499);
    g.Click(g.Slot(2).btnBuy->gameObject());
    EXPECT_EQ(g.StatusBar(), "Not enough gold.");
    // The refusal comes before the question, so only the status bar is up.
    EXPECT_FALSE(g.BoxShown());
    EXPECT_EQ(g.Gold(), 1499);
    EXPECT_FALSE(PrefsManager::IsHaveChar(2));
    EXPECT_EQ(DataManager::instance()->EQUIP_CHAR(), 1);
    EXPECT_TRUE(g.Events("Gold_Char", "CharNo").empty());
}

TEST(CharPanel, BuyingWithExactlyThePriceOwnsAndEquipsThenEquipSwitchesBack) {
    CharGame g(1500);
    g.Click(g.Slot(2).btnBuy->gameObject());
    ASSERT_TRUE(g.BoxShown());
    EXPECT_EQ(TextOf(MsgBox::instance()->m_Box.labelMsgText.Get()),
              "Do you want to buy this character?");
    EXPECT_EQ(g.Gold(), 1500);  // nothing is paid before OK
    g.Click(*MsgBox::instance()->m_Box.objOkBtn);

    EXPECT_EQ(g.Gold(), 0);
    EXPECT_TRUE(PrefsManager::IsHaveChar(2));
    EXPECT_EQ(DataManager::instance()->EQUIP_CHAR(), 2);
    EXPECT_EQ(g.Events("Gold_Char", "CharNo"), std::vector<std::int64_t>{2});
    // The Gold parameter is the balance left after paying, 1500 - 1500 = 0, not the price.
    EXPECT_EQ(g.Events("Gold_Char", "Gold"), std::vector<std::int64_t>{0});
    EXPECT_TRUE(Shown(g.Panel().m_Buy.objRoot.Get()));
    EXPECT_EQ(TextOf(g.Panel().m_Buy.labelName.Get()), "Moss");
    EXPECT_TRUE(Shown(g.Slot(2).objEquip.Get()));
    EXPECT_TRUE(Shown(g.Slot(1).btnEquip.Get()));

    // Half a second is 25 frames here. A click aims at where the object is now, so the card has to
    // arrive first.
    g.Seconds(0.5f);  // the card has flown in
    g.Click(*g.Panel().m_Buy.objRoot->Find("btnOk"));
    EXPECT_FALSE(Shown(g.Panel().m_Buy.objRoot.Get()));
    g.Click(g.Slot(1).btnEquip->gameObject());
    EXPECT_EQ(DataManager::instance()->EQUIP_CHAR(), 1);
    EXPECT_TRUE(Shown(g.Slot(2).btnEquip.Get()));
    // Ownership outlasts the switch: slot 2 offers equipping, not a second purchase.
    EXPECT_FALSE(Shown(g.Slot(2).btnBuy.Get()));

    // Bought once; the store keeps it for the next start.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefsManager::KEY_CLIENT_EQUIP_CHAR), 1);
}

TEST(CharPanel, OwnedOrUnownedClicksThatChangeNothing) {
    CharGame g(100000);
    // Called directly, because an owned slot hides its buy button and no click could reach the
    // handler.
    g.Panel().OnClickBuyChar(&g.Slot(1).gameObject());  // owned: not even a question
    EXPECT_FALSE(g.BoxShown());
    EXPECT_EQ(g.StatusBar(), "");
    g.Panel().OnClickEquipChar(&g.Slot(3).gameObject());  // not owned: stays on 1
    EXPECT_EQ(DataManager::instance()->EQUIP_CHAR(), 1);
    // Cancel buys nothing.
    g.Click(g.Slot(3).btnBuy->gameObject());
    g.Click(*MsgBox::instance()->m_Box.objCancelBtn);
    EXPECT_EQ(g.Gold(), 100000);
    EXPECT_FALSE(PrefsManager::IsHaveChar(3));
}

TEST(CharPanel, TheGoldSpentMeanwhileIsCheckedAgainOnOk) {
    CharGame g(1500);
    g.Click(g.Slot(2).btnBuy->gameObject());
    // Leaves 1490 for a price of 1500 while the question is open: the check made at the buy click
    // no longer holds, so OK has to repeat it before paying.
    DataManager::instance()->ConsumeGold(10);
    g.Click(*MsgBox::instance()->m_Box.objOkBtn);
    EXPECT_EQ(g.StatusBar(), "Not enough gold.");
    EXPECT_EQ(g.Gold(), 1490);
    EXPECT_FALSE(PrefsManager::IsHaveChar(2));
}
