/*
 * Builds the panels that close a quest race and copies their widgets into the scene's result and
 * retry records. The result panel is put together here, while the retry panel comes ready-made
 * from RetryOffer and only its reasons are supplied. Both offer a retry through the same scene
 * handler, but each has its own price widgets, so the scene has to set the price on the panel it
 * is about to show.
 */
#include "ui/quest/QuestResultPanels.h"

#include <iterator>
#include <tuple>

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "modes/QuestScene.h"
#include "ui/UIBuilder.h"
#include "ui/game/HudKit.h"
#include "ui/game/RetryOffer.h"

using engine::GameObject;
using engine::UILabel;
using Anchor = UIBuilder::Anchor;

void QuestResultPanels::Build(QuestScene& scene, GameObject& parent) {
    GameObject& root = HudKit::Root("ResultPanels", parent, PANEL_DEPTH);
    BuildResult(scene, root);
    BuildRetry(scene, root);
}

void QuestResultPanels::BuildResult(QuestScene& scene, GameObject& root) {
    QuestScene::cResult& result = scene.m_Result;
    GameObject& panel = HudKit::Card(root, "ResultPanel", {640, 400});
    result.objRoot = &panel;
    // The texts start empty; the scene writes title, gold and reward when the race ends.
    result.labelTitle = UIBuilder::Label(panel, "labelTitle", {0, 128}, {}, 46, UIBuilder::kGold,
                                         10, UIBuilder::Shadow::Hard, Anchor::Center, true);
    result.labelAcquireGold =
        UIBuilder::Label(panel, "labelAcquireGold", {0, 68}, {}, 32, UIBuilder::kGold, 10,
                         UIBuilder::Shadow::Hard, Anchor::Center, true);
    UILabel* reward = UIBuilder::Label(panel, "labelReward", {0, -10}, {}, 36, UIBuilder::kGreen,
                                       10, UIBuilder::Shadow::Hard, Anchor::Center, true);
    // The caption hangs from the reward label itself, so hiding the reward takes its caption
    // along. Its 32 is counted from the label, which puts it at 22 on the panel.
    UIBuilder::Label(reward->gameObject(), "labelCaption", {0, 32}, "QUEST REWARD", 20,
                     UIBuilder::kMuted, 10, UIBuilder::Shadow::Hard);
    result.labelReward = reward;

    // Next and retry share a place: a lost quest can only be tried again, and only the retry
    // has a price.
    GameObject& buttons = UIBuilder::Node("objButtons", panel, {0, -130});
    GameObject& receiver = scene.gameObject();
    // Kept as the button's game object, so that it can be switched on and off like the retry
    // beside it.
    result.objNext = &HudKit::FlatButton(buttons, "objNext", {-110, 0}, HudKit::PANEL_BUTTON,
                                         UIBuilder::kGreen, "NEXT", receiver, "OnClickNextGame")
                          ->gameObject();
    // A node around the button and its price, so one switch shows or hides the two together.
    GameObject& retry = UIBuilder::Node("objRetry", buttons, {-110, 0});
    HudKit::FlatButton(retry, "btnRetry", {}, HudKit::PANEL_BUTTON, UIBuilder::kCalm, "RETRY",
                       receiver, "OnClickResetGame");
    const RetryOffer::Price price = RetryOffer::BuildPrice(retry, {0, 66});
    result.objRetryTicket = price.ticket;
    result.objRetryGold = price.gold;
    result.labelRetryGold = price.labelGold;
    // Next is left active and retry hidden, because both stand at x -110 and would cover each
    // other. When the scene shows one it must hide the other.
    retry.SetActive(false);
    result.objRetry = &retry;
    HudKit::FlatButton(buttons, "btnExit", {110, 0}, HudKit::PANEL_BUTTON, UIBuilder::kRed, "EXIT",
                       receiver, "OnClickExit");
    result.objButtons = &buttons;
}

void QuestResultPanels::BuildRetry(QuestScene& scene, GameObject& root) {
    // In the order of eQuestFail.
    static constexpr RetryOffer::Reason kReasons[] = {
        {"objDead", "CRASHED!", UIBuilder::kRed},
        {"objTimeOut", "TIME'S UP!", UIBuilder::kGold},
        {"objFail", "QUEST FAILED!", UIBuilder::kOrange},
    };
    // The loop below reads panel.reasons for as many entries as objFails has. A reason missing
    // from the table would make it read past the end, so the lengths are compared at compile time;
    // their order is not checked.
    static_assert(std::size(kReasons) == std::tuple_size_v<decltype(QuestScene::cRetry::objFails)>);
    const RetryOffer::Panel panel =
        RetryOffer::BuildPanel(root, kReasons, scene.gameObject(), "OnClickResetGame");
    QuestScene::cRetry& retry = scene.m_Retry;
    retry.objRoot = panel.root;
    // The panel returns its marks in the order given, so index 1, for example, is the "TIME'S UP!"
    // mark. Reordering kReasons without the enum would show the wrong cause.
    for (std::size_t i = 0; i < retry.objFails.size(); ++i) retry.objFails[i] = panel.reasons[i];
    retry.objRetryTicket = panel.price.ticket;
    retry.objRetryGold = panel.price.gold;
    retry.labelRetryGold = panel.price.labelGold;
    retry.objButtons = panel.buttons;
    // Resume is one of the panel's buttons and comes hidden; the scene turns it on when the panel
    // serves as the pause.
    retry.objResumeBtn = panel.resume;
}
