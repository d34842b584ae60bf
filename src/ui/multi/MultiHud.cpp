/*
 * Builds the widgets of a running online race and hands the scene references to the ones it
 * updates later. Build makes the root, fills in the clock and item slots itself, then passes scene
 * and root to the helpers, which each add one group under that root. Nothing is kept here: after
 * Build the scene's fields are the link to the widgets, and clicks reach the scene's game object
 * by method name. The opponents' marks, the player's own time and the admin log start inactive and
 * wait for the scene to switch them on.
 */
#include "ui/multi/MultiHud.h"

#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"
#include "modes/GameSettings.h"
#include "multi/MultiScene.h"
#include "ui/UIBuilder.h"
#include "ui/game/GameHud.h"
#include "ui/game/HudKit.h"
#include "ui/game/RaceDash.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;
using Anchor = UIBuilder::Anchor;
using Shadow = UIBuilder::Shadow;

namespace {

// Taken from GameHud, so this screen's top row moves along with it if that row is moved.
constexpr float kTopRowY = GameHud::TOP_ROW_Y;
constexpr Vector2 kSwitch{200, 64};

// A sound switch of the pause card: on (the cross showing) mutes it.
engine::UIToggle* MuteSwitch(GameObject& parent, const char* name, Vector2 at, const char* caption,
                             GameObject& receiver, const char* method) {
    GameObject& root = UIBuilder::Node(name, parent, at);
    auto* face = UIBuilder::Shape(root, "sprFace", ShapeKind::RoundedBox, {}, kSwitch,
                                  UIBuilder::kPanelLight, 11);
    // Caption and cross share one face: it is 200 wide, so it ends at x 100, and the caption is
    // shifted 20 left of centre to leave room for the cross at x 68. A longer caption would run
    // into the cross.
    UIBuilder::Label(root, "labelCaption", {-20, 1}, caption, 26, Color::White(), 13, Shadow::Hard,
                     Anchor::Center, true);
    engine::UILabel* cross =
        UIBuilder::Label(root, "labelMuted", {68, 1}, "\u2716", 30, UIBuilder::kRed, 13,
                         Shadow::Hard, Anchor::Center, true);
    // The toggle sits on the switch's root and is given the face to tint and the cross as its
    // checkmark. The change message names its handler by string, so renaming the handler in the
    // scene compiles without a complaint and has to be repeated at the calls below.
    auto* toggle = root.AddComponent<engine::UIToggle>();
    toggle->TintTarget(face);
    toggle->Checkmark(cross);
    toggle->ChangeMessage(&receiver, method);
    return toggle;
}

}  // namespace

void MultiHud::Build(MultiScene& scene, GameObject& parent) {
    GameObject& root = HudKit::Root("HUD", parent, PANEL_DEPTH);
    const RaceDash::Clock clock = RaceDash::BuildClock(root, {0, kTopRowY});
    scene.labelTime = clock.labelTime;
    scene.sprTimer = clock.sprBar;
    scene.labelTimeLeft = clock.labelBar;
    scene.m_Item.sprIteImages = RaceDash::ItemImages();
    scene.m_Item.gridItem = RaceDash::BuildItemSlots(
        root, {182, kTopRowY}, MultiScene::MULTI_REVIVAL_ITEMS, scene.m_Item.sprItems);
    BuildPurse(scene, root);
    BuildMarks(scene, root);
    BuildPause(scene, root);
    BuildAdmin(scene, root);
}

void MultiHud::BuildPurse(MultiScene& scene, GameObject& root) {
    GameObject& card = UIBuilder::Node("Purse", root, {-460, kTopRowY});
    UIBuilder::Shape(card, "sprBack", ShapeKind::RoundedBox, {}, {340, 88}, HudKit::kCardBack, 0);
    UIBuilder::Label(card, "labelPotCaption", {-150, 22}, "POT", 18, UIBuilder::kMuted, 10,
                     Shadow::Hard, Anchor::Left);
    UIBuilder::Shape(card, "sprCoin", ShapeKind::Circle, {-138, -12}, {22, 22}, UIBuilder::kGold,
                     9);
    // The dash stands in for the pot until the scene writes an amount.
    scene.labelBetGold = UIBuilder::Label(card, "labelBetGold", {-120, -12}, "-", 32,
                                          UIBuilder::kGold, 10, Shadow::Hard, Anchor::Left, true);
    UIBuilder::Label(card, "labelMyTimeCaption", {10, 22}, "MY TIME", 18, UIBuilder::kMuted, 10,
                     Shadow::Hard, Anchor::Left);
    scene.labelMyTime = UIBuilder::Label(card, "labelMyTime", {10, -12}, {}, 32, Color::White(), 10,
                                         Shadow::Hard, Anchor::Left, true);
    // Hides the time alone. The caption "MY TIME" is a child of the card, not of this label, so it
    // stays in view while there is no time to show.
    scene.labelMyTime->gameObject().SetActive(false);
}

void MultiHud::BuildMarks(MultiScene& scene, GameObject& root) {
    GameObject& marks = UIBuilder::Node("PlayerMarks", root);
    // Marks are appended in the order of PlayerColor, so entry i of transPlayerMarks carries
    // colour i and the scene can index both alike. A second Build on the same scene would append
    // another set behind the first.
    for (std::size_t i = 0; i < GameSettings::PlayerColor.size(); ++i) {
        // Drawn pointing right; the scene mirrors it for a creature behind.
        GameObject& mark = UIBuilder::Node("Mark_" + std::to_string(i), marks);
        const Color& color = GameSettings::PlayerColor[i];
        // The dark disc is 46 across and the coloured dot 34, which leaves a rim of 6 all round;
        // the dot's higher depth, 5 over 4, keeps it on top.
        UIBuilder::Shape(mark, "sprBack", ShapeKind::Circle, {}, {46, 46}, UIBuilder::kNight, 4);
        UIBuilder::Shape(mark, "sprDot", ShapeKind::Circle, {}, {34, 34}, color, 5);
        // The quarter turn makes the triangle point along x. Its height of 20 then lies sideways,
        // so around x 32 it covers 22 to 42 and just touches the disc, whose edge is at 23.
        UIBuilder::Shape(mark, "sprArrow", ShapeKind::Triangle, {32, 0}, {26, 20}, color, 5)
            ->transform()
            .LocalRotation(-90.0f);
        mark.SetActive(false);
        scene.transPlayerMarks.emplace_back(&mark);
    }
}

void MultiHud::BuildPause(MultiScene& scene, GameObject& root) {
    GameObject& receiver = scene.gameObject();
    scene.objPauseBtn = &RaceDash::BuildPauseButton(root, receiver);
    GameObject& panel = HudKit::Card(root, "PausePanel", {560, 380});
    UIBuilder::Label(panel, "labelTitle", {0, 140}, "PAUSE", 44, Color::White(), 10, Shadow::Hard,
                     Anchor::Center, true);
    UIBuilder::Label(panel, "labelRaceOn", {0, 96}, "the race goes on meanwhile", 20,
                     UIBuilder::kMuted, 10, Shadow::Hard);
    scene.m_Pause.tgBgm =
        MuteSwitch(panel, "tgBgm", {-120, 20}, "Music", receiver, "OnClickToggleBGM");
    scene.m_Pause.tgSound =
        MuteSwitch(panel, "tgSound", {120, 20}, "Sound", receiver, "OnClickToggleSound");
    // Giving up uses the scene's exit handler and going back its resume handler, so the card needs
    // no handlers of its own for the two buttons.
    HudKit::FlatButton(panel, "btnGiveUp", {-120, -110}, HudKit::PANEL_BUTTON, UIBuilder::kRed,
                       "GIVE UP", receiver, "OnClickExit");
    HudKit::FlatButton(panel, "btnBack", {120, -110}, HudKit::PANEL_BUTTON, UIBuilder::kGreen,
                       "BACK", receiver, "OnClickResume");
    scene.m_Pause.objRoot = &panel;
}

void MultiHud::BuildAdmin(MultiScene& scene, GameObject& root) {
    GameObject& admin = UIBuilder::Node("AdminLog", root, {-620, 200});
    scene.m_Admin.labelLog = UIBuilder::Label(admin, "labelLog", {}, "Admin Log", 18,
                                              UIBuilder::kMuted, 10, Shadow::Hard, Anchor::Left);
    // Log and parent go off together, so the scene needs to switch objRoot only. The label is
    // anchored left, so longer lines grow to the right from x -620.
    admin.SetActive(false);
    scene.m_Admin.objRoot = &admin;
}
