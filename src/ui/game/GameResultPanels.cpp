#include "ui/game/GameResultPanels.h"

#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "modes/GameScene.h"
#include "ui/game/HudKit.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;
using Anchor = HudKit::Anchor;

namespace {

constexpr const char* kStarGlyph = "\u2605";
constexpr Vector2 kButtonSize{176, 66};

// A framed card in the middle of the screen over a veil.
GameObject& Card(GameObject& root, const char* name, Vector2 size) {
    GameObject& panel = HudKit::Node(name, root);
    HudKit::Veil(panel, 0.55f);
    HudKit::Shape(panel, "sprFrame", ShapeKind::RoundedBox, {}, size, HudKit::kInk, 1);
    HudKit::Shape(panel, "sprPanel", ShapeKind::RoundedBox, {}, {size.x - 16, size.y - 16},
                  HudKit::kPanel, 2);
    panel.SetActive(false);
    return panel;
}

// A coloured tag with a bold caption on it.
GameObject& Badge(GameObject& parent, const char* name, Vector2 at, Vector2 size,
                  const Color& color, const char* caption) {
    GameObject& badge = HudKit::Node(name, parent, at);
    HudKit::Shape(badge, "sprBack", ShapeKind::RoundedBox, {}, size, color, 10);
    HudKit::Label(badge, "labelCaption", {0, 1}, static_cast<int>(size.y * 0.55f), Color::White(),
                  11, caption, Anchor::Center, true);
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
    HudKit::Label(panel, "labelTitle", {0, 200}, 46, HudKit::kGold, 10, "STAGE CLEAR",
                  Anchor::Center, true);
    BuildStarBar(scene, panel);

    HudKit::Label(panel, "labelSpeedCaption", {-20, 6}, 22, HudKit::kMuted, 10, "TOP SPEED",
                  Anchor::Right);
    success.labelSpeed =
        HudKit::Label(panel, "labelSpeed", {0, 6}, 32, Color::White(), 10, {}, Anchor::Left, true);
    GameObject& best = Badge(panel, "objBest", {0, -44}, {250, 44}, HudKit::kStop, "NEW RECORD!");
    best.SetActive(false);
    success.objBest = &best;
    success.labelGold = HudKit::Label(panel, "labelGold", {0, -94}, 32, HudKit::kGold, 10, {},
                                      Anchor::Center, true);
    success.labelAdminStar =
        HudKit::Label(panel, "labelAdminStar", {0, -132}, 18, HudKit::kMuted, 10);

    GameObject& buttons = HudKit::Node("objButtons", panel, {0, -190});
    HudKit::Button(buttons, "btnRetry", {-210, 0}, kButtonSize, HudKit::kCalm, "RETRY",
                   scene.gameObject(), "OnClickRetryGame");
    HudKit::Button(buttons, "btnNext", {0, 0}, kButtonSize, HudKit::kGo, "NEXT", scene.gameObject(),
                   "OnClickNextStage");
    HudKit::Button(buttons, "btnExit", {210, 0}, kButtonSize, HudKit::kStop, "EXIT",
                   scene.gameObject(), "OnClickExit");
    success.objButtons = &buttons;
}

void GameResultPanels::BuildStarBar(GameScene& scene, GameObject& panel) {
    GameScene::cSuccess& success = scene.m_Success;
    const Vector2 barSize{STAR_BAR_WIDTH, 48};
    GameObject& bar = HudKit::Node("StarBar", panel, {-40, 110});
    HudKit::Shape(bar, "sprBack", ShapeKind::RoundedBox, {}, barSize, HudKit::kInk, 5);
    success.sprBestStar =
        HudKit::FillBar(bar, "sprBestStar", {}, barSize, HudKit::kGold.WithAlpha(0.35f), 6);
    success.sprCurStar = HudKit::FillBar(bar, "sprCurStar", {}, barSize, HudKit::kGold, 7);
    const float fQuarter = STAR_BAR_WIDTH / 4.0f;
    for (int i = 1; i < 4; ++i) {
        HudKit::Shape(bar, "sprDivider", ShapeKind::Box,
                      {-STAR_BAR_WIDTH / 2 + fQuarter * static_cast<float>(i), 0}, {4, 48},
                      HudKit::kInk, 8);
    }
    for (std::size_t i = 0; i < success.objCurStars.size(); ++i) {
        const float x = -STAR_BAR_WIDTH / 2 + fQuarter * (static_cast<float>(i) + 0.5f);
        auto* star = HudKit::Label(bar, "objCurStar", {x, 1}, 40, Color::White(), 9, kStarGlyph,
                                   Anchor::Center, true);
        star->gameObject().SetActive(false);
        success.objCurStars[i] = &star->gameObject();
    }
    GameObject& allStars =
        Badge(panel, "objOnStar", {-40, 62}, {200, 34}, HudKit::kGo, "ALL STARS");
    allStars.SetActive(false);
    success.objOnStar = &allStars;

    // The fifth star, beyond the bar: how far past the fourth the run went.
    GameObject& big = HudKit::Node("objBigStarRoot", panel, {250, 110});
    HudKit::Shape(big, "sprBack", ShapeKind::Circle, {}, {104, 104}, HudKit::kInk, 5);
    success.labelBigRate =
        HudKit::Label(big, "labelBigRate", {0, 1}, 30, HudKit::kGold, 10, {}, Anchor::Center, true);
    auto* bigStar = HudKit::Label(big, "objBigStar", {0, 4}, 84, HudKit::kGold, 11, kStarGlyph,
                                  Anchor::Center, true);
    bigStar->gameObject().SetActive(false);
    success.objBigStar = &bigStar->gameObject();
    big.SetActive(false);
    success.objBigStarRoot = &big;
}

void GameResultPanels::BuildRetry(GameScene& scene, GameObject& root) {
    GameScene::cRetry& retry = scene.m_Retry;
    GameObject& panel = Card(root, "RetryPanel", {580, 400});
    retry.objRoot = &panel;
    auto* dead = HudKit::Label(panel, "objDead", {0, 130}, 48, HudKit::kStop, 10, "CRASHED!",
                               Anchor::Center, true);
    dead->gameObject().SetActive(false);
    retry.objDead = &dead->gameObject();
    auto* timeout = HudKit::Label(panel, "objTimeout", {0, 130}, 48, HudKit::kGold, 10, "TIME OUT!",
                                  Anchor::Center, true);
    timeout->gameObject().SetActive(false);
    retry.objTimeout = &timeout->gameObject();
    HudKit::Label(panel, "labelAsk", {0, 70}, 26, HudKit::kMuted, 10, "Have another go?");

    // What a weekly retry costs: a ticket while there is one, else gold.
    GameObject& ticket = HudKit::Node("objTicketMark", panel, {0, 4});
    HudKit::Shape(ticket, "sprTicket", ShapeKind::RoundedBox, {-70, 0}, {54, 36},
                  Color::Rgb(0x9B6BDF), 10);
    HudKit::Label(ticket, "labelTicket", {-30, 0}, 26, Color::White(), 10, "1 ticket", Anchor::Left,
                  true);
    ticket.SetActive(false);
    retry.objTicketMark = &ticket;
    GameObject& gold = HudKit::Node("objGoldMark", panel, {0, 4});
    HudKit::Shape(gold, "sprCoin", ShapeKind::Circle, {-50, 0}, {40, 40}, HudKit::kGold, 10);
    retry.labelGold =
        HudKit::Label(gold, "labelGold", {-18, 0}, 28, HudKit::kGold, 10, {}, Anchor::Left, true);
    gold.SetActive(false);
    retry.objGoldMark = &gold;

    GameObject& buttons = HudKit::Node("objButtons", panel, {0, -110});
    HudKit::Button(buttons, "btnRetry", {-110, 0}, kButtonSize, HudKit::kCalm, "RETRY",
                   scene.gameObject(), "OnClickRetryGame");
    HudKit::Button(buttons, "btnExit", {110, 0}, kButtonSize, HudKit::kStop, "EXIT",
                   scene.gameObject(), "OnClickExit");
    retry.objButtons = &buttons;
}
