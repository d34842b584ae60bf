#include "ui/game/GameResultPanels.h"

#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "modes/GameScene.h"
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

void GameResultPanels::BuildSuccess(GameScene& scene, GameObject& root) {
    GameScene::cSuccess& success = scene.m_Success;
    GameObject& panel = HudKit::Card(root, "SuccessPanel", {720, 500});
    success.objRoot = &panel;
    UIBuilder::Label(panel, "labelTitle", {0, 200}, "STAGE CLEAR", 46, UIBuilder::kGold, 10,
                     UIBuilder::Shadow::Hard, Anchor::Center, true);
    BuildStarBar(scene, panel);

    UIBuilder::Label(panel, "labelSpeedCaption", {-20, 6}, "TOP SPEED", 22, UIBuilder::kMuted, 10,
                     UIBuilder::Shadow::Hard, Anchor::Right);
    success.labelSpeed = UIBuilder::Label(panel, "labelSpeed", {0, 6}, {}, 32, Color::White(), 10,
                                          UIBuilder::Shadow::Hard, Anchor::Left, true);
    GameObject& best =
        HudKit::Badge(panel, "objBest", {0, -44}, {250, 44}, UIBuilder::kRed, "NEW RECORD!");
    best.SetActive(false);
    success.objBest = &best;
    success.labelGold = UIBuilder::Label(panel, "labelGold", {0, -94}, {}, 32, UIBuilder::kGold, 10,
                                         UIBuilder::Shadow::Hard, Anchor::Center, true);
    success.labelAdminStar = UIBuilder::Label(panel, "labelAdminStar", {0, -132}, {}, 18,
                                              UIBuilder::kMuted, 10, UIBuilder::Shadow::Hard);

    GameObject& buttons = UIBuilder::Node("objButtons", panel, {0, -190});
    GameObject& receiver = scene.gameObject();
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
    GameObject& bar = UIBuilder::Node("StarBar", panel, {-40, 110});
    UIBuilder::Shape(bar, "sprBack", ShapeKind::RoundedBox, {}, barSize, UIBuilder::kNight, 5);
    success.sprBestStar =
        HudKit::FillBar(bar, "sprBestStar", {}, barSize, UIBuilder::kGold.WithAlpha(0.35f), 6);
    success.sprCurStar = HudKit::FillBar(bar, "sprCurStar", {}, barSize, UIBuilder::kGold, 7);
    const float fQuarter = STAR_BAR_WIDTH / 4.0f;
    for (int i = 1; i < 4; ++i) {
        UIBuilder::Shape(bar, "sprDivider", ShapeKind::Box,
                         {-STAR_BAR_WIDTH / 2 + fQuarter * static_cast<float>(i), 0}, {4, 48},
                         UIBuilder::kNight, 8);
    }
    for (std::size_t i = 0; i < success.objCurStars.size(); ++i) {
        const float x = -STAR_BAR_WIDTH / 2 + fQuarter * (static_cast<float>(i) + 0.5f);
        auto* star = UIBuilder::Label(bar, "objCurStar", {x, 1}, kStarGlyph, 40, Color::White(), 9,
                                      UIBuilder::Shadow::Hard, Anchor::Center, true);
        star->gameObject().SetActive(false);
        success.objCurStars[i] = &star->gameObject();
    }
    GameObject& allStars =
        HudKit::Badge(panel, "objOnStar", {-40, 62}, {200, 34}, UIBuilder::kGreen, "ALL STARS");
    allStars.SetActive(false);
    success.objOnStar = &allStars;

    // The fifth star, beyond the bar: how far past the fourth the run went.
    GameObject& big = UIBuilder::Node("objBigStarRoot", panel, {250, 110});
    UIBuilder::Shape(big, "sprBack", ShapeKind::Circle, {}, {104, 104}, UIBuilder::kNight, 5);
    success.labelBigRate = UIBuilder::Label(big, "labelBigRate", {0, 1}, {}, 30, UIBuilder::kGold,
                                            10, UIBuilder::Shadow::Hard, Anchor::Center, true);
    auto* bigStar = UIBuilder::Label(big, "objBigStar", {0, 4}, kStarGlyph, 84, UIBuilder::kGold,
                                     11, UIBuilder::Shadow::Hard, Anchor::Center, true);
    bigStar->gameObject().SetActive(false);
    success.objBigStar = &bigStar->gameObject();
    big.SetActive(false);
    success.objBigStarRoot = &big;
}

void GameResultPanels::BuildRetry(GameScene& scene, GameObject& root) {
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
}
