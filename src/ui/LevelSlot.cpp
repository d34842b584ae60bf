/*
 * Builds one row of the stage list and fills it from the stage table and the player's records. A
 * row holds two views: the locked one directly on the root at low depths, and the open one in
 * objOpen at higher depths, which covers the locked view when active. Build stores the stage
 * number in the object's name, and Start reads it back before choosing the view. The leaderboard
 * buttons start hidden and are left alone by Start, while the play button leads to
 * OnClickGotoGame.
 */
#include "ui/LevelSlot.h"

#include <algorithm>

#include "app/CommonManager.h"
#include "app/SoundManager.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "modes/GameSettings.h"
#include "ranking/gRankManager.h"
#include "stage/ThemePalette.h"
#include "tables/TableManager.h"
#include "ui/LobbyStyle.h"
#include "ui/SlotName.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using engine::Vector2;

namespace {

constexpr float kBadgeX = -260.0f;
constexpr float kStarsX = -60.0f;
constexpr float kStarSize = 34.0f;
constexpr float kRankX = 150.0f;
constexpr float kPlayX = 250.0f;

// A small podium: the stage has a leaderboard.
GameObject& Podium(GameObject& parent, const char* name, Vector2 at, const Color& color,
                   int depth) {
    GameObject& podium = UIBuilder::Node(name, parent, at);
    // The three steps differ in height and centre but share a base line: -6 - 9, -2 - 13 and -8 -
    // 7 all give -15. Changing a height means moving the centre by half as much.
    UIBuilder::Shape(podium, "Second", ShapeKind::Box, {-14, -6}, {14, 18}, color, depth);
    UIBuilder::Shape(podium, "First", ShapeKind::Box, {0, -2}, {14, 26}, color, depth);
    UIBuilder::Shape(podium, "Third", ShapeKind::Box, {14, -8}, {14, 14}, color, depth);
    UIBuilder::Shape(podium, "Star", ShapeKind::Star, {0, 18}, {16, 16}, color, depth);
    return podium;
}

void BuildClosedView(LevelSlot& slot, GameObject& root) {
    UIBuilder::Shape(root, "sprBack", ShapeKind::RoundedBox, {},
                     {LevelSlot::WIDTH, LevelSlot::HEIGHT}, UIBuilder::kPaperDim, 1);
    UIBuilder::Shape(root, "sprBadge", ShapeKind::Circle, {kBadgeX, 0}, {72, 72}, UIBuilder::kGrey,
                     2);
    slot.labelLevelClose =
        UIBuilder::Label(root, "labelLevelClose", {kBadgeX, 0}, "", 30, UIBuilder::kPaperDim, 3);
    GameObject& lock = UIBuilder::Node("sprLock", root, {kStarsX - 40.0f, 0});
    UIBuilder::Shape(lock, "Shackle", ShapeKind::Circle, {0, 10}, {26, 30}, UIBuilder::kGrey, 2);
    // The shackle is a grey circle with a smaller one over it in the card's own colour, so this
    // colour has to match sprBack. The body, one depth higher, covers the lower part of both.
    UIBuilder::Shape(lock, "Hole", ShapeKind::Circle, {0, 10}, {14, 18}, UIBuilder::kPaperDim, 3);
    UIBuilder::Shape(lock, "Body", ShapeKind::RoundedBox, {0, -6}, {36, 28}, UIBuilder::kGrey, 4);
    UIBuilder::Label(root, "labelLocked", {kStarsX + 50.0f, 0}, "Locked", 26, UIBuilder::kGrey, 3);
    // The locked view has its own podium, because the one in the open view is hidden together with
    // objOpen.
    slot.objHasRank2 = &Podium(root, "objHasRank2", {kRankX, 0}, UIBuilder::kGrey, 3);
}

void BuildOpenView(LevelSlot& slot, GameObject& root) {
    GameObject& open = UIBuilder::Node("objOpen", root);
    slot.objOpen = &open;
    UIBuilder::Shape(open, "sprBack", ShapeKind::RoundedBox, {},
                     {LevelSlot::WIDTH, LevelSlot::HEIGHT}, Color::White(), 5);
    // The stage played last wears a gold ring.
    slot.objLastMark = &UIBuilder::Shape(open, "objLastMark", ShapeKind::Circle, {kBadgeX, 0},
                                         {86, 86}, UIBuilder::kGold, 6)
                            ->gameObject();
    slot.sprBadge = UIBuilder::Shape(open, "sprBadge", ShapeKind::Circle, {kBadgeX, 0}, {72, 72},
                                     UIBuilder::kBlue, 6);
    UILabel* number = UIBuilder::Label(open, "labelLevelOpen", {kBadgeX, 0}, "", 32);
    number->Bold(true);
    number->Effect(engine::UITextEffect::Outline);
    number->EffectColor(UIBuilder::kInk.WithAlpha(0.6f));
    slot.labelLevelOpen = number;

    const Vector2 starsAt{kStarsX, 14};
    LobbyStyle::StarRow(open, "sprStarsBack", starsAt, kStarSize, Color::Rgb(0xD3D8E0), 6);
    // One gold row is prepared for each possible star count, cut to its share of the full row:
    // three out of five fills 0.6. Start then shows the single row that matches the player's best.
    for (int i = 0; i < StarScale::MAX_STARS; ++i) {
        engine::UISprite* stars = LobbyStyle::StarRow(open, SlotName::Make("objStars", i + 1),
                                                      starsAt, kStarSize, UIBuilder::kGold, 7);
        stars->FillAmount(static_cast<float>(i + 1) / StarScale::MAX_STARS);
        slot.objStars[static_cast<std::size_t>(i)] = &stars->gameObject();
    }
    slot.labelLevelBest =
        UIBuilder::Label(open, "labelLevelBest", {kStarsX, -24}, "", 22, UIBuilder::kGrey, 7);

    slot.objHasRank = &Podium(open, "objHasRank", {kRankX, 0}, UIBuilder::kPurple, 7);
    slot.btnRank = UIBuilder::Button(open, "btnRank", {kRankX, 4}, {64, 64}, UIBuilder::kPurple, "",
                                     nullptr, "", {}, {.nFontSize = 30, .nDepth = 8});
    Podium(slot.btnRank->gameObject(), "Icon", {0, -2}, Color::White(), 12);
    // This one hangs on the root, not on objOpen, so it can show while the stage is locked.
    slot.btnRankDisable =
        UIBuilder::Button(root, "btnRankDisable", {kRankX, 4}, {64, 64}, UIBuilder::kGrey, "",
                          nullptr, "", {}, {.nFontSize = 30, .nDepth = 2});
    // The click goes to the root object, where Awake registers the handler under the same name.
    slot.transPlayBtn =
        &UIBuilder::Button(open, "transPlayBtn", {kPlayX, 4}, {130, 66}, UIBuilder::kGreen, "Play",
                           &root, "OnClickGotoGame", {}, {.nFontSize = 30, .nDepth = 8})
             ->gameObject();
}

}  // namespace

LevelSlot* LevelSlot::Build(GameObject& parent, int nLevel) {
    // The number in the name is the one record of the level made here; m_nLevel stays 0 until
    // Start. LevelPanel reads the same name to wire the buttons and find the clicked stage, so
    // renaming the object breaks both.
    GameObject& root = UIBuilder::Node(SlotName::Make("LevelSlot", nLevel), parent);
    engine::Engine::BuildScope scope(parent.GetEngine());
    auto* slot = root.AddComponent<LevelSlot>();
    BuildClosedView(*slot, root);
    BuildOpenView(*slot, root);
    // Shown by the level panel once it has a leaderboard view to open.
    slot->btnRank->gameObject().SetActive(false);
    slot->btnRankDisable->gameObject().SetActive(false);
    return slot;
}

void LevelSlot::Awake() {
    RegisterMessage("OnClickGotoGame", [this] { OnClickGotoGame(); });
}

void LevelSlot::Start() {
    // A name without a number keeps whatever m_nLevel already holds.
    m_nLevel = SlotName::Number(gameObject().Name()).value_or(m_nLevel);
    const std::string number = std::to_string(m_nLevel);
    if (labelLevelClose) labelLevelClose->Text(number);
    if (labelLevelOpen) labelLevelOpen->Text(number);

    const std::shared_ptr<tbStage> pStage = TableManager::instance()->GetTbStage(m_nLevel);
    // Open needs both a table row and a player level that has reached the stage: at level 5, stage
    // 5 is open and stage 6 is locked.
    const bool bOpen = pStage && DataManager::instance()->LEVEL() >= m_nLevel;
    const bool bHasRank = pStage && pStage->nRankNo != 0;
    if (objHasRank) objHasRank->SetActive(bHasRank);
    if (objHasRank2) objHasRank2->SetActive(bHasRank);
    if (objOpen) objOpen->SetActive(bOpen);
    int nStar = 0;
    if (pStage) {
        if (sprBadge) sprBadge->Color(ThemePalette::Of(pStage->nThema).hills);
        // The saved value is limited to the rows that exist, so with five stars a stored 7 counts
        // as 5. Like the score, it is saved under the stage id, not the level number.
        nStar =
            std::clamp(PrefsManager::GetLevelBestStar(pStage->nStageId), 0, StarScale::MAX_STARS);
    }
    // bOpen is true only with a table row, so pStage needs no further test in this block.
    if (bOpen) {
        const int nScore = PrefsManager::GetLevelBestScore(pStage->nStageId);
        if (labelLevelBest) {
            labelLevelBest->Text("Best " + gRankManager::GetScoreString(nScore, RankType::Point));
        }
        // The stage played last gets a red number as well as the gold ring. LevelPanel scrolls to
        // the same saved stage.
        const bool bLast = PrefsManager::LAST_LEVEL_STAGE() == m_nLevel;
        if (labelLevelOpen && bLast) labelLevelOpen->Color(Color::Rgb(0xFF4040));
        if (objLastMark) objLastMark->SetActive(bLast);
    }
    for (int i = 0; i < StarScale::MAX_STARS; ++i) {
        if (GameObject* stars = objStars[static_cast<std::size_t>(i)].Get()) {
            // With nStar 0 no gold row matches, and just the pale backing row remains. Otherwise
            // exactly one gold row shows.
            stars->SetActive(i + 1 == nStar);
        }
    }
}

void LevelSlot::OnClickGotoGame() {
    // If the settings refuse the stage, nothing else happens: no scene change, no sound, and the
    // lobby's return mode stays as it was.
    if (!GameSettings::instance()->SetStageNo(m_nLevel)) return;
    // Set ahead of the scene change, so the choice of the level panel is in place before the lobby
    // is left.
    GameSettings::eLobbyReturnMode = eLobbyPanel::Level;
    CommonManager::instance()->ChangeGameScene(GameMode::Level);
    SoundManager::instance()->PlaySound(eSound::UI_CLICK, 1.0f);
}
