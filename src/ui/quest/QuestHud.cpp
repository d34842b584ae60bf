/*
 * Builds the quest race's screen and stores in the scene the widgets it changes while the race
 * runs. Build makes the root, and the helpers add the progress line, the quest word's letters, the
 * dash and the admin tools under it. Parts that depend on the quest or its state, such as the met
 * mark, the letter row, the no-limit mark and the tools, are built for every quest but left
 * inactive. The scene picks what to show through its stored references, and buttons call back to
 * its game object by method name.
 */
#include "ui/quest/QuestHud.h"

#include <string>

#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "modes/QuestScene.h"
#include "stage/QuestLetters.h"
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

// The letter loop below indexes QUEST_LETTERS by the scene's tile slots and centres the row by
// MAX_ALPHABET. If the word and the limit differed in length, letters would be left out or read
// past the end, so a mismatch stops the build.
static_assert(QUEST_LETTERS.size() == QuestObjective::MAX_ALPHABET);
constexpr Vector2 kLetterTile{50, 50};

// Fading back and forth; held at full opacity until played.
engine::TweenAlpha* Blink(GameObject& object, float fSeconds, float fLow) {
    auto* tween = object.AddComponent<engine::TweenAlpha>();
    tween->From(1.0f);
    tween->To(fLow);
    tween->Duration(fSeconds);
    tween->Style(engine::UITweenStyle::PingPong);
    tween->Enabled(false);
    return tween;
}

}  // namespace

void QuestHud::Build(QuestScene& scene, GameObject& parent) {
    GameObject& root = HudKit::Root("HUD", parent, PANEL_DEPTH);
    BuildProgress(scene, root);
    BuildLetters(scene, root);
    BuildDash(scene, root);
    BuildAdmin(scene, root);
}

void QuestHud::BuildProgress(QuestScene& scene, GameObject& root) {
    QuestScene::cQuest& quest = scene.m_Quest;
    GameObject& progress = UIBuilder::Node("Progress", root, {0, 318});
    // The scene sizes the backing to the printed line.
    quest.sprTextBg = UIBuilder::Shape(progress, "sprTextBg", ShapeKind::RoundedBox, {}, {360, 50},
                                       HudKit::kCardBack, 0);
    UILabel* title = UIBuilder::Label(progress, "labelTitle", {0, 0}, {}, 30, Color::White(), 10,
                                      UIBuilder::Shadow::Hard, Anchor::Center, true);
    quest.labelTitle = title;
    // The tween is on the text's own object, so the line blinks down to 0.4 while its backing, a
    // sibling, stays steady.
    quest.tweenTitle = Blink(title->gameObject(), 0.5f, 0.4f);

    // A seal hanging from the line, where the scene's effect flies to.
    GameObject& ok = UIBuilder::Node("objOk", progress, {0, -46});
    UIBuilder::Sprite(ok, ShapeKind::Circle, {44, 44}, UIBuilder::kGreen, 8);
    UIBuilder::Label(ok, "labelTick", {0, 1}, "\u2714", 28, Color::White(), 9,
                     UIBuilder::Shadow::Hard, Anchor::Center, true);
    // Off until an objective is met; badge and tick share this object, so one switch shows both.
    ok.SetActive(false);
    quest.objOk = &ok;
}

void QuestHud::BuildLetters(QuestScene& scene, GameObject& root) {
    QuestScene::cQuest& quest = scene.m_Quest;
    // In the top row, right of the objective line: the band under it is where ropes land.
    GameObject& row = UIBuilder::Node("objAlphabetRoot", root, {372, 318});
    // Centres the row on its node: n tiles span n - 1 spacings, and the first lies half of that to
    // the left. Five tiles, for example, would start at -116 and go on at -58, 0, 58 and 116.
    // Dividing by 2.0f keeps the half step when n is even.
    const float fFirst = -LETTER_SPACING * (QuestObjective::MAX_ALPHABET - 1) / 2.0f;
    for (std::size_t i = 0; i < quest.objAlphabets.size(); ++i) {
        const std::string letter(1, QUEST_LETTERS[i]);
        GameObject& tile =
            UIBuilder::Node("Tile", row, {fFirst + LETTER_SPACING * static_cast<float>(i), 0});
        UIBuilder::Sprite(tile, ShapeKind::RoundedBox, kLetterTile, HudKit::kCardBack, 0);
        // What is still to find shows faint; a held letter lights its tile.
        UIBuilder::Label(tile, "labelMissing", {0, 1}, letter, 30,
                         UIBuilder::kMuted.WithAlpha(0.4f), 9, UIBuilder::Shadow::Soft,
                         Anchor::Center, true);
        // The lit tile is a separate object on top of the faint one: its depths 10 and 11 cover
        // the backing at 0 and the missing letter at 9. Finding a letter therefore means switching
        // this one object on, with nothing to hide.
        GameObject& held = UIBuilder::Node("objAlphabet", tile);
        UIBuilder::Sprite(held, ShapeKind::RoundedBox, kLetterTile, UIBuilder::kGold, 10);
        UIBuilder::Label(held, "labelLetter", {0, 1}, letter, 34, UIBuilder::kNight, 11,
                         UIBuilder::Shadow::Soft, Anchor::Center, true);
        held.SetActive(false);
        // Object and tween share index i with the letter, and the scene has to go through these
        // arrays, since the tiles all bear the same name.
        quest.objAlphabets[i] = &held;
        quest.tweenAlphabets[i] = Blink(held, 0.25f, 0.3f);
    }
    // The whole row is hidden on top of the single letters, so a quest without a word shows none
    // of it, not even the faint tiles.
    row.SetActive(false);
    quest.objAlphabetRoot = &row;
}

void QuestHud::BuildDash(QuestScene& scene, GameObject& root) {
    QuestScene::cDash& dash = scene.m_Dash;
    const RaceDash::Clock clock = RaceDash::BuildClock(root, {-470, 310});
    dash.labelRaceTime = clock.labelTime;
    dash.sprTimeBar = clock.sprBar;
    dash.labelTimeBar = clock.labelBar;
    // A child of the clock's root, so the mark is placed relative to the clock and moves or hides
    // with it.
    GameObject& unlimited = UIBuilder::Node("objUnlimited", *clock.root);
    UIBuilder::Label(unlimited, "labelMark", {0, 10}, "\u221e", 52, UIBuilder::kGold, 10,
                     UIBuilder::Shadow::Hard, Anchor::Center, true);
    UIBuilder::Label(unlimited, "labelCaption", {0, -30}, "NO TIME LIMIT", 18, UIBuilder::kMuted,
                     10, UIBuilder::Shadow::Hard);
    unlimited.SetActive(false);
    dash.objUnlimited = &unlimited;

    dash.labelRaceSpeed = RaceDash::BuildSpeed(root, {530, -300});

    // Carried from race to race, at the foot of the screen.
    scene.m_Top.sprItemImages = RaceDash::ItemImages();
    // The slot count is how many items can be seen, not how many can be carried; ITEM_SLOTS may
    // change without touching the inventory.
    scene.m_Top.gridItem =
        RaceDash::BuildItemSlots(root, {-600, -320}, ITEM_SLOTS, scene.m_Top.sprItems);

    // Start prompt and pause button are returned as references and kept by address, so the scene
    // can switch them without a search by name.
    scene.objPauseBtn = &RaceDash::BuildPauseButton(root, scene.gameObject());
    scene.objGameStart = &RaceDash::BuildStartPrompt(root);
}

void QuestHud::BuildAdmin(QuestScene& scene, GameObject& root) {
    struct Tool {
        const char* name;
        float x;
        Color face;
        const char* caption;
        const char* method;
    };
    // One row per button, with x as its centre. The step from -270 to -10 is wider than the others
    // because the step readout sits midway, at -140. The table is static and its texts are
    // literals, so the name and method pointers passed on stay valid after this function returns.
    static constexpr Tool kTools[] = {
        {"btnPrev", -270, UIBuilder::kRed, "< Prev", "OnClickAdminPrev"},
        {"btnNext", -10, UIBuilder::kGreen, "Next >", "OnClickAdminNext"},
        {"btnTime", 140, UIBuilder::kCalm, "+Time", "OnClickAdminGetTime"},
        {"btnRevival", 280, UIBuilder::kCalm, "+Revival", "OnClickAdminGetRevival"},
    };
    GameObject& admin = UIBuilder::Node("AdminTools", root, {0, -300});
    for (const Tool& tool : kTools) {
        HudKit::FlatButton(admin, tool.name, {tool.x, 0}, HudKit::TOOL_BUTTON, tool.face,
                           tool.caption, scene.gameObject(), tool.method);
    }
    GameObject& step = UIBuilder::Node("Step", admin, {-140, 0});
    UIBuilder::Sprite(step, ShapeKind::RoundedBox, {110, 52}, HudKit::kCardBack, 0);
    UIBuilder::Label(step, "labelCaption", {0, 14}, "STEP", 14, UIBuilder::kMuted, 10,
                     UIBuilder::Shadow::Hard);
    scene.m_Admin.labelStep = UIBuilder::Label(step, "labelStep", {0, -7}, {}, 26, Color::White(),
                                               10, UIBuilder::Shadow::Hard, Anchor::Center, true);
    // Hidden as a group, so players see none of the tools unless the scene switches objRoot on.
    admin.SetActive(false);
    scene.m_Admin.objRoot = &admin;
}
