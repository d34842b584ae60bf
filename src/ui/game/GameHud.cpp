#include "ui/game/GameHud.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"
#include "modes/GameScene.h"
#include "ui/game/HudKit.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using engine::Vector2;
using Anchor = HudKit::Anchor;

namespace {

constexpr Color kHudBack = HudKit::kInk.WithAlpha(0.72f);
constexpr Color kRevival = Color::Rgb(0xE5487A);
constexpr Color kTimer = Color::Rgb(0x34B6C9);
constexpr int kItemSlots = 2;

// One item of the item panel: its toggle with icon, name and price, and a tick while on.
engine::UIToggle* ItemToggle(GameObject& parent, const char* name, Vector2 at,
                             const GameScene::cItemImage& image, const std::string& caption,
                             GameObject& receiver, const char* method,
                             engine::Ref<UILabel>& labelGold) {
    GameObject& root = HudKit::Node(name, parent, at);
    auto* face = HudKit::Shape(root, "sprFace", ShapeKind::RoundedBox, {}, {230, 76},
                               HudKit::kPanelLight, 11);
    HudKit::Shape(root, "sprIcon", ShapeKind::Circle, {-78, 0}, {52, 52}, image.color, 12);
    HudKit::Label(root, "labelIcon", {-78, 1}, 24, Color::White(), 13, image.strGlyph,
                  Anchor::Center, true);
    HudKit::Label(root, "labelName", {-42, 13}, 22, Color::White(), 13, caption, Anchor::Left,
                  true);
    HudKit::Shape(root, "sprCoin", ShapeKind::Circle, {-32, -15}, {18, 18}, HudKit::kGold, 12);
    labelGold =
        HudKit::Label(root, "labelGold", {-18, -15}, 20, HudKit::kGold, 13, {}, Anchor::Left);
    UILabel* tick = HudKit::Label(root, "labelTick", {86, 0}, 34, HudKit::kGo, 13, "\u2714",
                                  Anchor::Center, true);
    auto* toggle = root.AddComponent<engine::UIToggle>();
    toggle->TintTarget(face);
    toggle->Checkmark(tick);
    toggle->ChangeMessage(&receiver, method);
    return toggle;
}

}  // namespace

void GameHud::Build(GameScene& scene, GameObject& parent) {
    GameObject& root = HudKit::Root("HUD", parent, PANEL_DEPTH);
    BuildHeaders(scene, root);
    BuildClock(scene, root);
    BuildSpeed(scene, root);
    BuildStartPrompt(scene, root);
    BuildItems(scene, root);
    BuildAdmin(scene, root);
}

void GameHud::BuildHeaders(GameScene& scene, GameObject& root) {
    const Header level = BuildHeader(root, "LevelHeader", Color::White(), "BEST TIME", "TOP SPEED");
    scene.m_Level.objRoot = level.root;
    scene.m_Level.labelStage = level.title;
    scene.m_Level.labelBestTime = level.first;
    scene.m_Level.labelBestSpeed = level.second;

    const Header weekly = BuildHeader(root, "WeeklyHeader", HudKit::kGold, "MY BEST", "WORLD BEST");
    weekly.title->Text("WEEKLY");
    weekly.root->SetActive(false);
    scene.m_Weekly.objRoot = weekly.root;
    scene.m_Weekly.labelBest = weekly.first;
    scene.m_Weekly.labelWorld = weekly.second;
}

GameHud::Header GameHud::BuildHeader(GameObject& root, const char* name, const Color& titleColor,
                                     const char* firstCaption, const char* secondCaption) {
    Header header;
    header.root = &HudKit::Node(name, root, {-620, 300});
    GameObject& card = *header.root;
    HudKit::Shape(card, "sprBack", ShapeKind::RoundedBox, {150, 0}, {330, 116}, kHudBack, 0);
    header.title =
        HudKit::Label(card, "labelTitle", {12, 30}, 34, titleColor, 10, {}, Anchor::Left, true);
    const auto row = [&card](const char* caption, float y) {
        HudKit::Label(card, "labelCaption", {12, y}, 20, HudKit::kMuted, 10, caption, Anchor::Left);
        return HudKit::Label(card, "labelValue", {170, y}, 24, Color::White(), 10, {},
                             Anchor::Left);
    };
    header.first = row(firstCaption, -8);
    header.second = row(secondCaption, -38);
    return header;
}

void GameHud::BuildClock(GameScene& scene, GameObject& root) {
    GameObject& clock = HudKit::Node("Clock", root, {0, 298});
    HudKit::Shape(clock, "sprBack", ShapeKind::RoundedBox, {}, {300, 120}, kHudBack, 0);
    scene.labelRaceTime = HudKit::Label(clock, "labelRaceTime", {0, 20}, 52, Color::White(), 10,
                                        "0.00", Anchor::Center, true);
    HudKit::Shape(clock, "sprTimerBack", ShapeKind::RoundedBox, {0, -22}, {250, 16}, HudKit::kInk,
                  5);
    scene.sprTimer = HudKit::FillBar(clock, "sprTimer", {0, -22}, {250, 16}, HudKit::kGold, 6);
    scene.labelTimer = HudKit::Label(clock, "labelTimer", {0, -44}, 20, HudKit::kMuted, 10);

    // The items carried into this run, in the order chosen.
    GameObject& grid = HudKit::Node("gridItem", root, {182, 318});
    auto* layout = grid.AddComponent<engine::UIGrid>();
    layout->CellWidth(50.0f);
    layout->CellHeight(50.0f);
    scene.m_Item.gridItem = layout;
    for (int i = 0; i < kItemSlots; ++i) {
        GameScene::cItemSlot slot;
        slot.sprDisc =
            HudKit::Shape(grid, "sprItem", ShapeKind::Circle, {}, {42, 42}, Color::White(), 10);
        slot.labelGlyph = HudKit::Label(slot.sprDisc->gameObject(), "labelGlyph", {0, 1}, 20,
                                        Color::White(), 11, {}, Anchor::Center, true);
        slot.sprDisc->gameObject().SetActive(false);
        scene.m_Item.sprItems.push_back(slot);
    }

    scene.objPauseBtn =
        &HudKit::Button(root, "objPauseBtn", {584, 306}, {76, 76}, HudKit::kPanelLight, "II",
                        scene.gameObject(), "OnClickTogglePause");
}

void GameHud::BuildSpeed(GameScene& scene, GameObject& root) {
    GameObject& speed = HudKit::Node("Speed", root, {530, -300});
    HudKit::Shape(speed, "sprBack", ShapeKind::RoundedBox, {}, {210, 96}, kHudBack, 0);
    scene.labelRaceSpeed = HudKit::Label(speed, "labelRaceSpeed", {0, 12}, 44, Color::White(), 10,
                                         "0.00", Anchor::Center, true);
    HudKit::Label(speed, "labelCaption", {0, -30}, 18, HudKit::kMuted, 10, "SPEED");
}

void GameHud::BuildStartPrompt(GameScene& scene, GameObject& root) {
    GameObject& prompt = HudKit::Node("objGameStart", root, {0, -40});
    UILabel* title = HudKit::Label(prompt, "labelPress", {0, 0}, 46, Color::White(), 10,
                                   "PRESS TO START", Anchor::Center, true);
    title->Effect(engine::UITextEffect::Outline);
    title->EffectColor(HudKit::kInk);
    HudKit::Label(prompt, "labelHow", {0, -48}, 24, Color::White(), 10,
                  "hold to swing on the rope, let go to fly");
    auto* pulse = engine::TweenScale::Begin(title->gameObject(), 0.6f, {1.08f, 1.08f});
    pulse->Style(engine::UITweenStyle::PingPong);
    pulse->Method(engine::UITweenMethod::EaseInOut);
    scene.objGameStart = &prompt;
}

void GameHud::BuildItems(GameScene& scene, GameObject& root) {
    scene.m_Item.sprItemImages = {{{kRevival, "\u2665"}, {kTimer, "+1s"}}};
    GameObject& panel = HudKit::Node("ItemPanel", root, {0, -268});
    HudKit::Shape(panel, "sprBack", ShapeKind::RoundedBox, {}, {540, 150}, kHudBack, 0);
    HudKit::Label(panel, "labelTitle", {0, 50}, 20, HudKit::kMuted, 10,
                  "TAKE ALONG  \u00b7  paid only when used");
    const auto& images = scene.m_Item.sprItemImages;
    scene.m_Item.tgItemRevival = ItemToggle(
        panel, "tgItemRevival", {-126, -12}, images[static_cast<int>(Item::Revival)], "Revival",
        scene.gameObject(), "OnClickToggleItemRevival", scene.m_Item.labelGoldRevival);
    scene.m_Item.tgItemTimer = ItemToggle(
        panel, "tgItemTimer", {126, -12}, images[static_cast<int>(Item::Timer)], "+1 second",
        scene.gameObject(), "OnClickToggleItemTimer", scene.m_Item.labelGoldTimer);
    panel.SetActive(false);
    scene.m_Item.objRoot = &panel;
}

void GameHud::BuildAdmin(GameScene& scene, GameObject& root) {
    GameObject& admin = HudKit::Node("AdminTools", root, {0, 200});
    HudKit::Button(admin, "btnPrev", {-150, 0}, {130, 48}, HudKit::kStop, "< Prev",
                   scene.gameObject(), "OnClickAdminPrev");
    HudKit::Button(admin, "btnTest", {0, 0}, {130, 48}, HudKit::kCalm, "Test", scene.gameObject(),
                   "OnClickAdminTest");
    HudKit::Button(admin, "btnNext", {150, 0}, {130, 48}, HudKit::kGo, "Next >", scene.gameObject(),
                   "OnClickAdminNext");
    admin.SetActive(false);
    scene.m_Admin.objRoot = &admin;
}
