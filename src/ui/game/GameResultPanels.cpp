/*
 * Builds the screens a run ends on and hands their parts to the scene, which can then fill, show
 * and hide them. Build makes one root for both cards; the cards start hidden, not the root.
 * BuildSuccess fills the scene's m_Success and has BuildStarBar add the bar inside its card, while
 * BuildRetry lets RetryOffer make the other card and copies the resulting pointers into m_Retry.
 * The buttons send their messages to the scene's own object.
 */
#include "ui/game/GameResultPanels.h"

#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "modes/GameScene.h"
#include "tables/StarScale.h"
#include "ui/UIBuilder.h"
#include "ui/game/HudKit.h"
#include "ui/game/RetryOffer.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;
using Anchor = UIBuilder::Anchor;

namespace {

constexpr const char* kStarGlyph = "\u2605";

}  // namespace

void GameResultPanels::Build(GameScene& scene, GameObject& parent) {
    GameObject& root = HudKit::Root("ResultPanels", parent, PANEL_DEPTH);
    BuildSuccess(scene, root);
    BuildRetry(scene, root);
}

// Labels made with {} start empty because their text depends on the run; the pointers kept in
// m_Success are how the scene reaches them. The card is 520 high, so its rows have to stay within
// 260 above or below the centre.
void GameResultPanels::BuildSuccess(GameScene& scene, GameObject& root) {
    GameScene::cSuccess& success = scene.m_Success;
    GameObject& panel = HudKit::Card(root, "SuccessPanel", {720, 520});
    success.objRoot = &panel;
    UIBuilder::Label(panel, "labelTitle", {0, 212}, "STAGE CLEAR", 46, UIBuilder::kGold, 10,
                     UIBuilder::Shadow::Hard, Anchor::Center, true);
    BuildStarBar(scene, panel);

    // Returns only the value's label, since the caption stays as it is. For TIME, x is -130: the
    // caption is anchored by its right end at -140 and the value by its left end at -130, so a
    // longer value grows away from its caption.
    const auto stat = [&panel](const char* name, float x, const char* caption) {
        UIBuilder::Label(panel, "labelCaption", {x - 10, 0}, caption, 22, UIBuilder::kMuted, 10,
                         UIBuilder::Shadow::Hard, Anchor::Right);
        return UIBuilder::Label(panel, name, {x, 0}, {}, 32, Color::White(), 10,
                                UIBuilder::Shadow::Hard, Anchor::Left, true);
    };
    success.labelTime = stat("labelTime", -130, "TIME");
    success.labelSpeed = stat("labelSpeed", 190, "TOP SPEED");
    GameObject& best =
        HudKit::Badge(panel, "objBest", {0, -48}, {250, 44}, UIBuilder::kRed, "NEW RECORD!");
    // Badge does not hide what it builds, as Card and Headline do, so this mark is switched off
    // here.
    best.SetActive(false);
    success.objBest = &best;
    success.labelGold = UIBuilder::Label(panel, "labelGold", {0, -98}, {}, 32, UIBuilder::kGold, 10,
                                         UIBuilder::Shadow::Hard, Anchor::Center, true);
    success.labelAdminStar = UIBuilder::Label(panel, "labelAdminStar", {0, -136}, {}, 18,
                                              UIBuilder::kMuted, 10, UIBuilder::Shadow::Hard);

    GameObject& buttons = UIBuilder::Node("objButtons", panel, {0, -200});
    GameObject& receiver = scene.gameObject();
    // Buttons 176 wide and 210 apart leave gaps of 34. The handler names are plain strings that
    // the compiler cannot check, so renaming a handler means changing it here too.
    HudKit::FlatButton(buttons, "btnRetry", {-210, 0}, HudKit::PANEL_BUTTON, UIBuilder::kCalm,
                       "RETRY", receiver, "OnClickRetryGame");
    HudKit::FlatButton(buttons, "btnNext", {0, 0}, HudKit::PANEL_BUTTON, UIBuilder::kGreen, "NEXT",
                       receiver, "OnClickNextStage");
    HudKit::FlatButton(buttons, "btnExit", {210, 0}, HudKit::PANEL_BUTTON, UIBuilder::kRed, "EXIT",
                       receiver, "OnClickExit");
    success.objButtons = &buttons;
}

void GameResultPanels::BuildStarBar(GameScene& scene, GameObject& panel) {
    GameScene::cSuccess& success = scene.m_Success;
    const Vector2 barSize{STAR_BAR_WIDTH, 48};
    GameObject& bar = UIBuilder::Node("StarBar", panel, {0, 138});
    UIBuilder::Shape(bar, "sprBack", ShapeKind::RoundedBox, {}, barSize, UIBuilder::kNight, 5);
    // Both bars have the same place and size. The pale one lies a depth lower, so it shows only
    // where it is filled further than the solid one.
    success.sprBestStar =
        HudKit::FillBar(bar, "sprBestStar", {}, barSize, UIBuilder::kGold.WithAlpha(0.35f), 6);
    success.sprCurStar = HudKit::FillBar(bar, "sprCurStar", {}, barSize, UIBuilder::kGold, 7);
    // With five stars a segment is 100 wide: dividers stand at -150, -50, 50 and 150, and the star
    // centres, half a segment in, run from -200 to 200.
    const float fSegment = STAR_BAR_WIDTH / static_cast<float>(StarScale::MAX_STARS);
    for (int i = 1; i < StarScale::MAX_STARS; ++i) {
        UIBuilder::Shape(bar, "sprDivider", ShapeKind::Box,
                         {-STAR_BAR_WIDTH / 2 + fSegment * static_cast<float>(i), 0}, {4, 48},
                         UIBuilder::kNight, 8);
    }
    // The spacing comes from MAX_STARS but the count from the scene's array, so the two must
    // agree, and labelStarTimes needs an entry for each index used here.
    for (std::size_t i = 0; i < success.objCurStars.size(); ++i) {
        const float x = -STAR_BAR_WIDTH / 2 + fSegment * (static_cast<float>(i) + 0.5f);
        auto* star = UIBuilder::Label(bar, "objCurStar", {x, 1}, kStarGlyph, 40, Color::White(), 9,
                                      UIBuilder::Shadow::Hard, Anchor::Center, true);
        star->gameObject().SetActive(false);
        success.objCurStars[i] = &star->gameObject();
        success.labelStarTimes[i] = UIBuilder::Label(bar, "labelStarTime", {x, -42}, {}, 20,
                                                     UIBuilder::kMuted, 9, UIBuilder::Shadow::Hard);
    }
    GameObject& allStars =
        HudKit::Badge(panel, "objOnStar", {0, 178}, {200, 30}, UIBuilder::kGreen, "ALL STARS");
    allStars.SetActive(false);
    success.objOnStar = &allStars;
    success.labelNextStar = UIBuilder::Label(panel, "labelNextStar", {0, 58}, {}, 24,
                                             Color::White(), 10, UIBuilder::Shadow::Hard);
}

void GameResultPanels::BuildRetry(GameScene& scene, GameObject& root) {
    // The order matters: BuildPanel returns the headlines in this order, and they are read back by
    // index below.
    static constexpr RetryOffer::Reason kReasons[] = {
        {"objDead", "CRASHED!", UIBuilder::kRed}, {"objTimeout", "TIME OUT!", UIBuilder::kGold}};
    const RetryOffer::Panel panel =
        RetryOffer::BuildPanel(root, kReasons, scene.gameObject(), "OnClickRetryGame");
    GameScene::cRetry& retry = scene.m_Retry;
    retry.objRoot = panel.root;
    retry.objDead = panel.reasons[0];
    retry.objTimeout = panel.reasons[1];
    // What a weekly retry costs.
    retry.objTicketMark = panel.price.ticket;
    retry.objGoldMark = panel.price.gold;
    retry.labelGold = panel.price.labelGold;
    retry.objButtons = panel.buttons;
    retry.objResumeBtn = panel.resume;
}
