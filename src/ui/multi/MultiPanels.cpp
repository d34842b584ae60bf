/*
 * Builds the panels that lie over the online race's screen and stores their roots, rows and
 * message label in the scene. Build makes one root at PANEL_DEPTH, which is higher than the HUD's,
 * and the helpers hang the intro, the result table and the message line under it. The intro's
 * slots and the table's rows get their flag and name from RacePlayerRow, whose child names are
 * also what its lookups use to fill them in.
 */
#include "ui/multi/MultiPanels.h"

#include <string>

#include "engine/ui/UILabel.h"
#include "modes/GameSettings.h"
#include "multi/MultiScene.h"
#include "ui/UIBuilder.h"
#include "ui/game/HudKit.h"
#include "ui/multi/RacePlayerRow.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;
using Anchor = UIBuilder::Anchor;
using Shadow = UIBuilder::Shadow;

namespace {

constexpr float kIntroRowStep = 56.0f;
constexpr float kResultWidth = 680.0f;
// Placed so that a full table sits in the middle of the screen; the scene moves it down to
// centre fewer rows.
constexpr float kResultY = -30.0f;

}  // namespace

void MultiPanels::Build(MultiScene& scene, GameObject& parent) {
    GameObject& root = HudKit::Root("Panels", parent, PANEL_DEPTH);
    BuildIntro(scene, root);
    BuildResult(scene, root);
    BuildMessage(scene, root);
}

void MultiPanels::BuildIntro(MultiScene& scene, GameObject& root) {
    GameObject& intro = UIBuilder::Node("IntroPanel", root, {0, 20});
    UIBuilder::Shape(intro, "sprBack", ShapeKind::RoundedBox, {}, {560, 320}, HudKit::kCardBack, 0);
    UIBuilder::Label(intro, "labelTitle", {0, 118}, "GET READY", 40, UIBuilder::kGold, 10,
                     Shadow::Hard, Anchor::Center, true);
    for (std::size_t i = 0; i < GameSettings::PlayerColor.size(); ++i) {
        // Rows go down from 56 in steps of 56: slot 0 at 56, slot 1 at 0, slot 2 at -56. The card
        // ends at -160, so a change of step or player count has to stay above that.
        const float y = 56.0f - kIntroRowStep * static_cast<float>(i);
        GameObject& slot = UIBuilder::Node("Player_" + std::to_string(i), intro, {0, y});
        UIBuilder::Shape(slot, "sprColor", ShapeKind::Circle, {-220, 0}, {26, 26},
                         GameSettings::PlayerColor[i], 4);
        RacePlayerRow::BuildPlayer(slot, {-170, 0}, {-136, 0}, 28, 4);
        slot.SetActive(false);
        // Slot i has colour i, the same order as the HUD's marks. Slots start hidden one by one,
        // so places without a racer can stay empty.
        scene.m_Intro.transPlayer.emplace_back(&slot);
    }
    intro.SetActive(false);
    scene.m_Intro.objRoot = &intro;
}

void MultiPanels::BuildResult(MultiScene& scene, GameObject& root) {
    GameObject& table = UIBuilder::Node("ResultPanel", root, {0, kResultY});
    // One row step above the first row: 90 + 60 puts the title at 150, and it follows if either
    // constant changes.
    HudKit::Badge(table, "objTitle", {0, RESULT_TOP_ROW_Y + RESULT_ROW_STEP}, {280, 56},
                  UIBuilder::kGold, "RESULT");
    // The columns at the left are measured from the row's left edge, here -340: rank at -300, flag
    // at -240, name from -206.
    const float left = -kResultWidth / 2;
    for (int i = 0; i < MultiScene::RESULT_ROWS; ++i) {
        const float y = RESULT_TOP_ROW_Y - RESULT_ROW_STEP * static_cast<float>(i);
        GameObject& row = UIBuilder::Node("Rank_" + std::to_string(i), table, {0, y});
        UIBuilder::Shape(row, "sprBack", ShapeKind::RoundedBox, {}, {kResultWidth, 52},
                         HudKit::kCardBack, 0);
        // "RankLabel", "ScoreLabel" and "GoldLabel" are child names that RacePlayerRow::Label can
        // look up, so a rename here must be made at the lookups too.
        UIBuilder::Label(row, "RankLabel", {left + 40, 0}, "-", 32, UIBuilder::kGold, 10,
                         Shadow::Hard, Anchor::Center, true);
        RacePlayerRow::BuildPlayer(row, {left + 100, 0}, {left + 134, 0}, 26, 4);
        UIBuilder::Label(row, "ScoreLabel", {150, 0}, "-", 28, Color::White(), 10, Shadow::Hard,
                         Anchor::Right, true);
        UIBuilder::Label(row, "GoldLabel", {250, 0}, {}, 28, UIBuilder::kGold, 10, Shadow::Hard,
                         Anchor::Center, true)
            ->gameObject()
            .SetActive(false);
        // Rows are hidden apart from the table, so showing a result takes both: the table's root
        // and the rows that are filled.
        row.SetActive(false);
        scene.m_Result.transRank.emplace_back(&row);
    }
    table.SetActive(false);
    scene.m_Result.objRoot = &table;
}

void MultiPanels::BuildMessage(MultiScene& scene, GameObject& root) {
    GameObject& line = HudKit::Headline(root, "labelMsg", 40, "", UIBuilder::kGold);
    scene.labelMsg = line.GetComponent<engine::UILabel>();
}
