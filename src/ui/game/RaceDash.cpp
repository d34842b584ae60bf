/*
 * Builds the separate pieces of a race's display and offers two functions that refresh them. The
 * Build functions add nodes under the given root and return the pointers a scene has to keep; the
 * class itself remembers nothing. ShowItems and ShowProgress therefore take those pointers back as
 * arguments, along with the current state, and can be called again whenever it changes.
 */
#include "ui/game/RaceDash.h"

#include <algorithm>

#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "ui/UIBuilder.h"
#include "ui/game/HudKit.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using engine::Vector2;
using Anchor = UIBuilder::Anchor;

namespace {

constexpr Color kRevival = Color::Rgb(0xE5487A);
constexpr Color kTimer = Color::Rgb(0x34B6C9);
constexpr Vector2 kTimeBar{190, 14};
constexpr Vector2 kPauseButton{64, 64};
constexpr Vector2 kProgressTrack{560, 12};

}  // namespace

RaceDash::Clock RaceDash::BuildClock(GameObject& root, Vector2 at) {
    Clock clock;
    clock.root = &UIBuilder::Node("Clock", root, at);
    GameObject& card = *clock.root;
    UIBuilder::Shape(card, "sprBack", ShapeKind::RoundedBox, {}, CLOCK_CARD, HudKit::kCardBack, 0);
    clock.labelTime = UIBuilder::Label(card, "labelRaceTime", {0, 14}, "0.00", 44, Color::White(),
                                       10, UIBuilder::Shadow::Hard, Anchor::Center, true);
    // The bar runs from -129 to 61 on a card that reaches 140 each way, which leaves room on the
    // right for the seconds at 101.
    clock.sprBar = HudKit::FillBar(card, "sprTimeBar", {-34, -27}, kTimeBar, UIBuilder::kGold, 6);
    GameObject& bar = clock.sprBar->gameObject();
    // Track and seconds are children of the bar, so hiding the bar's object hides them with it.
    // The track's lower depth keeps it behind the fill.
    UIBuilder::Shape(bar, "sprTrack", ShapeKind::RoundedBox, {}, kTimeBar, UIBuilder::kNight, 5);
    // The seconds left, beside the bar.
    clock.labelBar = UIBuilder::Label(bar, "labelTimeBar", {kTimeBar.x / 2 + 40, 0}, {}, 18,
                                      UIBuilder::kMuted, 10, UIBuilder::Shadow::Hard);
    return clock;
}

UILabel* RaceDash::BuildSpeed(GameObject& root, Vector2 at) {
    GameObject& speed = UIBuilder::Node("Speed", root, at);
    UIBuilder::Shape(speed, "sprBack", ShapeKind::RoundedBox, {}, {210, 96}, HudKit::kCardBack, 0);
    UIBuilder::Label(speed, "labelCaption", {0, -30}, "SPEED", 18, UIBuilder::kMuted, 10,
                     UIBuilder::Shadow::Hard);
    return UIBuilder::Label(speed, "labelRaceSpeed", {0, 12}, "0.00", 44, Color::White(), 10,
                            UIBuilder::Shadow::Hard, Anchor::Center, true);
}

GameObject& RaceDash::BuildStartPrompt(GameObject& root) {
    GameObject& prompt = UIBuilder::Node("objGameStart", root, {0, -40});
    UILabel* title =
        UIBuilder::Label(prompt, "labelPress", {0, 0}, "PRESS TO START", 46, Color::White(), 10,
                         UIBuilder::Shadow::Hard, Anchor::Center, true);
    title->Effect(engine::UITextEffect::Outline);
    title->EffectColor(UIBuilder::kNight);
    UIBuilder::Label(prompt, "labelHow", {0, -48}, "hold to swing on the rope, let go to fly", 24,
                     Color::White(), 10, UIBuilder::Shadow::Hard);
    // The pulse is put on the title alone, so the hint below keeps its size. Returning the parent
    // node lets a caller hide both at once.
    auto* pulse = engine::TweenScale::Begin(title->gameObject(), 0.6f, {1.08f, 1.08f});
    pulse->Style(engine::UITweenStyle::PingPong);
    pulse->Method(engine::UITweenMethod::EaseInOut);
    return prompt;
}

std::array<GameScene::cItemImage, 2> RaceDash::ItemImages() {
    // ShowItems uses an item's value as the index into this array, so the order here must match
    // Item, and a new kind of item needs a larger array.
    return {{{kRevival, "\u2665"}, {kTimer, "+1s"}}};
}

// New slots are appended to the vector without clearing it, so it should be empty on entry. Discs
// of 42 in cells of 50 leave 8 between neighbours.
engine::UIGrid* RaceDash::BuildItemSlots(GameObject& root, Vector2 at, int nSlots,
                                         std::vector<GameScene::cItemSlot>& slots) {
    GameObject& grid = UIBuilder::Node("gridItem", root, at);
    auto* layout = grid.AddComponent<engine::UIGrid>();
    layout->CellWidth(50.0f);
    layout->CellHeight(50.0f);
    for (int i = 0; i < nSlots; ++i) {
        GameScene::cItemSlot slot;
        slot.sprDisc =
            UIBuilder::Shape(grid, "sprItem", ShapeKind::Circle, {}, {42, 42}, Color::White(), 10);
        slot.labelGlyph =
            UIBuilder::Label(slot.sprDisc->gameObject(), "labelGlyph", {0, 1}, {}, 20,
                             Color::White(), 11, UIBuilder::Shadow::Hard, Anchor::Center, true);
        // Hiding the disc hides its glyph as well, because the glyph is its child.
        slot.sprDisc->gameObject().SetActive(false);
        slots.push_back(slot);
    }
    return layout;
}

void RaceDash::ShowItems(const std::array<GameScene::cItemImage, 2>& images,
                         const std::vector<GameScene::cItemSlot>& slots, engine::UIGrid* grid,
                         const std::vector<Item>& items) {
    // The loop goes over slots, not items, so that slots left over from a longer list are hidden
    // again. With three slots and one item, slot 0 shows and 1 and 2 hide; items beyond the last
    // slot are not shown.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const GameScene::cItemSlot& slot = slots[i];
        const bool bShown = i < items.size();
        if (engine::UISprite* disc = slot.sprDisc.Get()) {
            disc->gameObject().SetActive(bShown);
            if (bShown) disc->Color(images[static_cast<std::size_t>(items[i])].color);
        }
        // Text is written only for a shown slot, since items[i] does not exist for the others.
        if (engine::UILabel* glyph = slot.labelGlyph.Get(); glyph != nullptr && bShown) {
            glyph->Text(images[static_cast<std::size_t>(items[i])].strGlyph);
        }
    }
    // This comes after the loop because the layout has to reflect which discs are now active.
    if (grid != nullptr) grid->Reposition();
}

GameObject& RaceDash::BuildPauseButton(GameObject& root, GameObject& receiver) {
    engine::UIButton* button =
        HudKit::FlatButton(root, "objPauseBtn", {596, 316}, kPauseButton, UIBuilder::kPanelLight,
                           "II", receiver, "OnClickTogglePause");
    // Escape pauses; a focus on it would take the pad's rope button for a pause.
    button->Focusable(false);
    return button->gameObject();
}

GameScene::cProgress RaceDash::BuildProgress(GameObject& root, Vector2 at) {
    GameScene::cProgress progress;
    GameObject& node = UIBuilder::Node("Progress", root, at);
    UIBuilder::Shape(node, "sprBack", ShapeKind::RoundedBox, {0, 0},
                     {kProgressTrack.x + 80, kProgressTrack.y + 22}, HudKit::kCardBack, 0);
    // Depths stack the track at 5, the fill at 6, the mark at 7 and the flag at 8. The flag stands
    // at 302, beyond the track's end at 280, so the mark does not cover its centre.
    UIBuilder::Shape(node, "sprTrack", ShapeKind::RoundedBox, {}, kProgressTrack, UIBuilder::kNight,
                     5);
    progress.sprFill =
        HudKit::FillBar(node, "sprProgress", {}, kProgressTrack, UIBuilder::kGreen, 6);
    progress.sprFill->FillAmount(0.0f);
    UIBuilder::Label(node, "labelFinish", {kProgressTrack.x / 2 + 22, 1}, "\u2691", 24,
                     Color::White(), 8, UIBuilder::Shadow::Hard, Anchor::Center, true);
    // The creature's place on the way, at the end of the fill.
    progress.objMark = &UIBuilder::Shape(node, "sprMark", ShapeKind::Circle,
                                         {-kProgressTrack.x / 2, 0}, {22, 22}, Color::White(), 7)
                            ->gameObject();
    return progress;
}

void RaceDash::ShowProgress(const GameScene::cProgress& progress, float fDone) {
    // Clamping keeps the mark on the track when the creature is behind the start or past the
    // finish.
    fDone = std::clamp(fDone, 0.0f, 1.0f);
    if (engine::UISprite* fill = progress.sprFill.Get()) fill->FillAmount(fDone);
    if (GameObject* mark = progress.objMark.Get()) {
        // The track is centred on its node, hence the shift by a half: 0 gives -280, 0.25 gives
        // -140 and 1 gives 280. The first is also where BuildProgress puts the mark.
        mark->transform().LocalPosition({kProgressTrack.x * (fDone - 0.5f), 0.0f, 0.0f});
    }
}
