/*
 * Creates the widgets of the run screen and hands them to the scene. Build makes one root, and
 * each step below it adds a group of widgets and stores pointers to those the scene changes later.
 * Labels created with empty text are left for the scene to fill. Clicks travel the other way, as
 * messages sent by name to the scene's game object, so the method strings here must match the
 * handlers there. The weekly header, the star times, the item panel and the admin tools start
 * hidden.
 */
#include "ui/game/GameHud.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"
#include "modes/GameScene.h"
#include "tables/StarScale.h"
#include "ui/UIBuilder.h"
#include "ui/game/HudKit.h"
#include "ui/game/RaceDash.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using engine::Vector2;
using Anchor = UIBuilder::Anchor;

namespace {

// One of each item at the most.
constexpr int kItemSlots = 2;

// One item of the item panel: its toggle with icon, name and price, and a tick while on.
engine::UIToggle* ItemToggle(GameObject& parent, const char* name, Vector2 at,
                             const GameScene::cItemImage& image, const std::string& caption,
                             GameObject& receiver, const char* method,
                             engine::Ref<UILabel>& labelGold) {
    // Positions inside are relative to this node, so one layout serves every item. Depths rise
    // from the face (11) through the icon and coin (12) to the texts (13), which keeps the texts
    // above what they lie on.
    GameObject& root = UIBuilder::Node(name, parent, at);
    auto* face = UIBuilder::Shape(root, "sprFace", ShapeKind::RoundedBox, {}, {230, 76},
                                  UIBuilder::kPanelLight, 11);
    UIBuilder::Shape(root, "sprIcon", ShapeKind::Circle, {-78, 0}, {52, 52}, image.color, 12);
    UIBuilder::Label(root, "labelIcon", {-78, 1}, image.strGlyph, 24, Color::White(), 13,
                     UIBuilder::Shadow::Hard, Anchor::Center, true);
    UIBuilder::Label(root, "labelName", {-42, 13}, caption, 22, Color::White(), 13,
                     UIBuilder::Shadow::Hard, Anchor::Left, true);
    UIBuilder::Shape(root, "sprCoin", ShapeKind::Circle, {-32, -15}, {18, 18}, UIBuilder::kGold,
                     12);
    // The price label goes back through the reference parameter, since the return value is the
    // toggle. It starts empty.
    labelGold = UIBuilder::Label(root, "labelGold", {-18, -15}, {}, 20, UIBuilder::kGold, 13,
                                 UIBuilder::Shadow::Hard, Anchor::Left);
    UILabel* tick = UIBuilder::Label(root, "labelTick", {86, 0}, "\u2714", 34, UIBuilder::kGreen,
                                     13, UIBuilder::Shadow::Hard, Anchor::Center, true);
    // The toggle works on parts made above: it tints the face, uses the tick as its checkmark and
    // reports changes to the receiver under the given method name.
    auto* toggle = root.AddComponent<engine::UIToggle>();
    toggle->TintTarget(face);
    toggle->Checkmark(tick);
    toggle->ChangeMessage(&receiver, method);
    return toggle;
}

}  // namespace

// The steps fill separate fields of the scene, and none reads what another has stored. A new group
// of widgets needs its own step here and fields in the scene to hold what must change later.
void GameHud::Build(GameScene& scene, GameObject& parent) {
    GameObject& root = HudKit::Root("HUD", parent, PANEL_DEPTH);
    BuildHeaders(scene, root);
    BuildClock(scene, root);
    BuildSpeed(scene, root);
    BuildStartPrompt(scene, root);
    BuildProgress(scene, root);
    BuildItems(scene, root);
    BuildAdmin(scene, root);
}

// Both headers come from BuildHeader and so stand at the same place. The weekly one is hidden
// here, and whoever shows it has to hide the level one, or the two overlap.
void GameHud::BuildHeaders(GameScene& scene, GameObject& root) {
    const Header level = BuildHeader(root, "LevelHeader", Color::White(), "BEST TIME", "TOP SPEED");
    scene.m_Level.objRoot = level.root;
    scene.m_Level.labelStage = level.title;
    scene.m_Level.labelBestTime = level.first;
    scene.m_Level.labelBestSpeed = level.second;

    const Header weekly =
        BuildHeader(root, "WeeklyHeader", UIBuilder::kGold, "MY BEST", "WORLD BEST");
    // The weekly title is fixed and set once, while the level header's title stays empty for the
    // scene to write the stage into.
    weekly.title->Text("WEEKLY");
    weekly.root->SetActive(false);
    scene.m_Weekly.objRoot = weekly.root;
    scene.m_Weekly.labelBest = weekly.first;
    scene.m_Weekly.labelWorld = weekly.second;
}

// Returns plain pointers to the parts that change; the objects themselves hang below root, and the
// struct is only a carrier for them. The captions are fixed here and are not handed back.
GameHud::Header GameHud::BuildHeader(GameObject& root, const char* name, const Color& titleColor,
                                     const char* firstCaption, const char* secondCaption) {
    Header header;
    header.root = &UIBuilder::Node(name, root, {-620, TOP_ROW_Y});
    GameObject& card = *header.root;
    // The node marks the left side of the card, not its middle: the backing is shifted 160 to the
    // right, and the texts start at 14.
    UIBuilder::Shape(card, "sprBack", ShapeKind::RoundedBox, {160, 0}, {340, 88}, HudKit::kCardBack,
                     0);
    header.title = UIBuilder::Label(card, "labelTitle", {14, 22}, {}, 30, titleColor, 10,
                                    UIBuilder::Shadow::Hard, Anchor::Left, true);
    // Makes a caption and its value at one height and returns the value label. Both rows use the
    // same object names, so the returned pointer is what tells the two values apart.
    const auto row = [&card](const char* caption, float y) {
        UIBuilder::Label(card, "labelCaption", {14, y}, caption, 18, UIBuilder::kMuted, 10,
                         UIBuilder::Shadow::Hard, Anchor::Left);
        return UIBuilder::Label(card, "labelValue", {170, y}, {}, 22, Color::White(), 10,
                                UIBuilder::Shadow::Hard, Anchor::Left);
    };
    header.first = row(firstCaption, -10);
    header.second = row(secondCaption, -32);
    return header;
}

// Besides the time and its bar, this fills the scene's slots for carried items and the pause
// button, which share the top row. The slot images are written into the scene's own sprItems.
void GameHud::BuildClock(GameScene& scene, GameObject& root) {
    const RaceDash::Clock clock = RaceDash::BuildClock(root, {0, TOP_ROW_Y});
    scene.labelRaceTime = clock.labelTime;
    scene.sprTimer = clock.sprBar;
    scene.labelTimer = clock.labelBar;
    // The items carried into this run, in the order chosen.
    scene.m_Item.gridItem =
        RaceDash::BuildItemSlots(root, {182, TOP_ROW_Y}, kItemSlots, scene.m_Item.sprItems);
    scene.objPauseBtn = &RaceDash::BuildPauseButton(root, scene.gameObject());
}

void GameHud::BuildProgress(GameScene& scene, GameObject& root) {
    scene.m_Progress = RaceDash::BuildProgress(root, {-80, -334});
}

void GameHud::BuildSpeed(GameScene& scene, GameObject& root) {
    scene.labelRaceSpeed = RaceDash::BuildSpeed(root, {530, -300});
}

// The star times hang below the prompt, so hiding the prompt hides them as well.
void GameHud::BuildStartPrompt(GameScene& scene, GameObject& root) {
    GameObject& prompt = RaceDash::BuildStartPrompt(root);
    scene.objGameStart = &prompt;
    // The stage's star times, read before the first press.
    GameObject& card = UIBuilder::Node("objStarTimes", prompt, {0, -130});
    const float fChip = 116.0f;
    // The backing grows with the number of stars: 116 for each chip and 24 over for the margins.
    // Three chips would make it 372 wide.
    UIBuilder::Shape(card, "sprBack", ShapeKind::RoundedBox, {},
                     {fChip * StarScale::MAX_STARS + 24, 96}, HudKit::kCardBack, 0);
    for (int k = 0; k < StarScale::MAX_STARS; ++k) {
        // Centres the row on the card: with three chips, k = 0, 1, 2 gives -116, 0 and 116.
        const float x = fChip * (static_cast<float>(k) - (StarScale::MAX_STARS - 1) * 0.5f);
        // Chip k shows k + 1 stars, so index k of labelStarTimes belongs to the time for k + 1
        // stars.
        std::string stars;
        for (int i = 0; i <= k; ++i) stars += "\u2605";
        UIBuilder::Label(card, "labelStars", {x, 20}, stars, 18, UIBuilder::kGold, 10,
                         UIBuilder::Shadow::Hard, Anchor::Center, true);
        scene.m_Level.labelStarTimes[static_cast<std::size_t>(k)] =
            UIBuilder::Label(card, "labelStarTime", {x, -14}, {}, 26, Color::White(), 10,
                             UIBuilder::Shadow::Hard, Anchor::Center, true);
    }
    UIBuilder::Label(card, "labelCaption", {0, -62}, "finish under these times for the stars", 18,
                     UIBuilder::kMuted, 10, UIBuilder::Shadow::Hard);
    card.SetActive(false);  // until the stage is set up
    scene.m_Level.objStarTimes = &card;
}

// The images are stored in the scene first, because the toggles below read them from there,
// indexed by the Item value. The order of RaceDash::ItemImages therefore has to follow that enum.
void GameHud::BuildItems(GameScene& scene, GameObject& root) {
    scene.m_Item.sprItemImages = RaceDash::ItemImages();
    GameObject& panel = UIBuilder::Node("ItemPanel", root, {0, -268});
    UIBuilder::Shape(panel, "sprBack", ShapeKind::RoundedBox, {}, {540, 150}, HudKit::kCardBack, 0);
    UIBuilder::Label(panel, "labelTitle", {0, 50}, "TAKE ALONG \u00b7 paid only when used", 20,
                     UIBuilder::kMuted, 10, UIBuilder::Shadow::Hard);
    const auto& images = scene.m_Item.sprItemImages;
    // The two toggles stand 252 apart and are 230 wide, which leaves 22 between them; together
    // they take 482 of the panel's 540. A wider face or a third item needs a new layout.
    scene.m_Item.tgItemRevival = ItemToggle(
        panel, "tgItemRevival", {-126, -12}, images[static_cast<int>(Item::Revival)], "Revival",
        scene.gameObject(), "OnClickToggleItemRevival", scene.m_Item.labelGoldRevival);
    scene.m_Item.tgItemTimer = ItemToggle(
        panel, "tgItemTimer", {126, -12}, images[static_cast<int>(Item::Timer)], "+1 second",
        scene.gameObject(), "OnClickToggleItemTimer", scene.m_Item.labelGoldTimer);
    // The panel is built complete but hidden, so its toggles and price labels can be set before it
    // is shown.
    panel.SetActive(false);
    scene.m_Item.objRoot = &panel;
}

// The buttons are built in every run of the HUD and only hidden; showing them is left to the scene
// through m_Admin.objRoot.
void GameHud::BuildAdmin(GameScene& scene, GameObject& root) {
    GameObject& admin = UIBuilder::Node("AdminTools", root, {0, 200});
    GameObject& receiver = scene.gameObject();
    HudKit::FlatButton(admin, "btnPrev", {-150, 0}, HudKit::TOOL_BUTTON, UIBuilder::kRed, "< Prev",
                       receiver, "OnClickAdminPrev");
    HudKit::FlatButton(admin, "btnTest", {0, 0}, HudKit::TOOL_BUTTON, UIBuilder::kCalm, "Test",
                       receiver, "OnClickAdminTest");
    HudKit::FlatButton(admin, "btnNext", {150, 0}, HudKit::TOOL_BUTTON, UIBuilder::kGreen, "Next >",
                       receiver, "OnClickAdminNext");
    admin.SetActive(false);
    scene.m_Admin.objRoot = &admin;
}
