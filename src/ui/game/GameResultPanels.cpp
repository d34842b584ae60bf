#include "ui/game/GameResultPanels.h"

#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "modes/GameScene.h"
#include "ui/UIBuilder.h"
#include "ui/game/HudKit.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;
using Anchor = UIBuilder::Anchor;

namespace {

constexpr const char* kStarGlyph = "\u2605";
constexpr Vector2 kButtonSize{176, 66};

// A framed card in the middle of the screen over a veil.
GameObject& Card(GameObject& root, const char* name, Vector2 size) {
    GameObject& panel = UIBuilder::Node(name, root);
    HudKit::Veil(panel, 0.55f);
    UIBuilder::Shape(panel, "sprFrame", ShapeKind::RoundedBox, {}, size, UIBuilder::kNight, 1);
    UIBuilder::Shape(panel, "sprPanel", ShapeKind::RoundedBox, {}, {size.x - 16, size.y - 16},
                     UIBuilder::kInk, 2);
    panel.SetActive(false);
    return panel;
}

// A coloured tag with a bold caption on it.
GameObject& Badge(GameObject& parent, const char* name, Vector2 at, Vector2 size,
                  const Color& color, const char* caption) {
    GameObject& badge = UIBuilder::Node(name, parent, at);
    UIBuilder::Shape(badge, "sprBack", ShapeKind::RoundedBox, {}, size, color, 10);
    UIBuilder::Label(badge, "labelCaption", {0, 1}, caption, static_cast<int>(size.y * 0.55f),
                     Color::White(), 11, UIBuilder::Shadow::Hard, Anchor::Center, true);
    return badge;
}

}  // namespace

void GameResultPanels::Build(GameScene& scene, GameObject& parent) {
    GameObject& root = HudKit::Root("ResultPanels", parent, PANEL_DEPTH);
    BuildSuccess(scene, root);
    BuildRetry(scene, root);
}

void GameResultPanels::BuildSuccess(GameScene& scene, GameObject& root) {
    GameScene::cSuccess& success = scene.m_Success;
    GameObject& panel = Card(root, "SuccessPanel", {720, 500});
    success.objRoot = &panel;
    UIBuilder::Label(panel, "labelTitle", {0, 200}, "STAGE CLEAR", 46, UIBuilder::kGold, 10,
                     UIBuilder::Shadow::Hard, Anchor::Center, true);
    BuildStarBar(scene, panel);

    UIBuilder::Label(panel, "labelSpeedCaption", {-20, 6}, "TOP SPEED", 22, UIBuilder::kMuted, 10,
                     UIBuilder::Shadow::Hard, Anchor::Right);
    success.labelSpeed = UIBuilder::Label(panel, "labelSpeed", {0, 6}, {}, 32, Color::White(), 10,
                                          UIBuilder::Shadow::Hard, Anchor::Left, true);
    GameObject& best = Badge(panel, "objBest", {0, -44}, {250, 44}, UIBuilder::kRed, "NEW RECORD!");
    best.SetActive(false);
    success.objBest = &best;
    success.labelGold = UIBuilder::Label(panel, "labelGold", {0, -94}, {}, 32, UIBuilder::kGold, 10,
                                         UIBuilder::Shadow::Hard, Anchor::Center, true);
    success.labelAdminStar = UIBuilder::Label(panel, "labelAdminStar", {0, -132}, {}, 18,
                                              UIBuilder::kMuted, 10, UIBuilder::Shadow::Hard);

    GameObject& buttons = UIBuilder::Node("objButtons", panel, {0, -190});
    UIBuilder::Button(buttons, "btnRetry", {-210, 0}, kButtonSize, UIBuilder::kCalm, "RETRY",
                      &scene.gameObject(), "OnClickRetryGame", {}, HudKit::Button(kButtonSize));
    UIBuilder::Button(buttons, "btnNext", {0, 0}, kButtonSize, UIBuilder::kGreen, "NEXT",
                      &scene.gameObject(), "OnClickNextStage", {}, HudKit::Button(kButtonSize));
    UIBuilder::Button(buttons, "btnExit", {210, 0}, kButtonSize, UIBuilder::kRed, "EXIT",
                      &scene.gameObject(), "OnClickExit", {}, HudKit::Button(kButtonSize));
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
        Badge(panel, "objOnStar", {-40, 62}, {200, 34}, UIBuilder::kGreen, "ALL STARS");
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
    GameScene::cRetry& retry = scene.m_Retry;
    GameObject& panel = Card(root, "RetryPanel", {580, 400});
    retry.objRoot = &panel;
    auto* dead = UIBuilder::Label(panel, "objDead", {0, 130}, "CRASHED!", 48, UIBuilder::kRed, 10,
                                  UIBuilder::Shadow::Hard, Anchor::Center, true);
    dead->gameObject().SetActive(false);
    retry.objDead = &dead->gameObject();
    auto* timeout =
        UIBuilder::Label(panel, "objTimeout", {0, 130}, "TIME OUT!", 48, UIBuilder::kGold, 10,
                         UIBuilder::Shadow::Hard, Anchor::Center, true);
    timeout->gameObject().SetActive(false);
    retry.objTimeout = &timeout->gameObject();
    UIBuilder::Label(panel, "labelAsk", {0, 70}, "Have another go?", 26, UIBuilder::kMuted, 10,
                     UIBuilder::Shadow::Hard);

    // What a weekly retry costs: a ticket while there is one, else gold.
    GameObject& ticket = UIBuilder::Node("objTicketMark", panel, {0, 4});
    UIBuilder::Shape(ticket, "sprTicket", ShapeKind::RoundedBox, {-70, 0}, {54, 36},
                     Color::Rgb(0x9B6BDF), 10);
    UIBuilder::Label(ticket, "labelTicket", {-30, 0}, "1 ticket", 26, Color::White(), 10,
                     UIBuilder::Shadow::Hard, Anchor::Left, true);
    ticket.SetActive(false);
    retry.objTicketMark = &ticket;
    GameObject& gold = UIBuilder::Node("objGoldMark", panel, {0, 4});
    UIBuilder::Shape(gold, "sprCoin", ShapeKind::Circle, {-50, 0}, {40, 40}, UIBuilder::kGold, 10);
    retry.labelGold = UIBuilder::Label(gold, "labelGold", {-18, 0}, {}, 28, UIBuilder::kGold, 10,
                                       UIBuilder::Shadow::Hard, Anchor::Left, true);
    gold.SetActive(false);
    retry.objGoldMark = &gold;

    GameObject& buttons = UIBuilder::Node("objButtons", panel, {0, -110});
    UIBuilder::Button(buttons, "btnRetry", {-110, 0}, kButtonSize, UIBuilder::kCalm, "RETRY",
                      &scene.gameObject(), "OnClickRetryGame", {}, HudKit::Button(kButtonSize));
    UIBuilder::Button(buttons, "btnExit", {110, 0}, kButtonSize, UIBuilder::kRed, "EXIT",
                      &scene.gameObject(), "OnClickExit", {}, HudKit::Button(kButtonSize));
    retry.objButtons = &buttons;
}
