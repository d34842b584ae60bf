/*
 * Builds the rating prompt as a template and runs it from the choice of stars to the closing. Two
 * pages share one window: the rating page, and a thank-you that starts hidden. A press on a star
 * stores its number, and the rate button acts on that number: the full five open the market and
 * close the prompt, fewer swap the pages. OnEnable switches the scene's event system off and keeps
 * hold of it, and OnClickOk switches it on again, so the prompt has to be closed through
 * OnClickOk.
 */
#include "ui/Review.h"

#include <any>

#include "app/GameString.h"
#include "app/Global.h"
#include "engine/core/Engine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "services/AnalyticsHelper.h"
#include "services/RemoteManager.h"
#include "ui/LobbyStyle.h"
#include "ui/SlotName.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;

namespace {

// Over the lobby's windows, under the message box.
constexpr int kReviewDepth = 900;
// Serves as the size of a star and as the step from one press area to the next, so the areas meet
// without a gap.
constexpr float kStarSize = 76.0f;

// Makes the first page and hands its labels and the gold row to the Review, whose handlers change
// them later. The texts set here are the English ones, which stay unless Start replaces them.
void BuildRating(Review& review, GameObject& window, GameObject& receiver) {
    GameObject& rating = UIBuilder::Node("objRating", window);
    review.objRating = &rating;
    UILabel* title =
        UIBuilder::Label(rating, "labelTitle", {0, 150}, "Enjoying Tekko?", 40, UIBuilder::kOrange);
    title->Bold(true);
    review.labelTitle = title;
    UILabel* text = UIBuilder::Label(rating, "labelText", {0, 75},
                                     "If the swinging makes you smile,\nplease tell us with a few "
                                     "stars!",
                                     28, UIBuilder::kInk);
    text->MaxWidth(560.0f);
    review.labelText = text;

    const engine::Vector2 starsAt{0, -20};
    LobbyStyle::StarRow(rating, "sprStars", starsAt, kStarSize, UIBuilder::kPaperDim, 3);
    engine::UISprite* fill =
        LobbyStyle::StarRow(rating, "sprFill", starsAt, kStarSize, UIBuilder::kGold, 4);
    // The gold row lies exactly over the dim one and is uncovered from nothing: three stars give 3
    // / 5 = 0.6 of it.
    fill->FillAmount(0.0f);
    review.sprFill = fill;
    for (int i = 1; i <= Review::MAX_STAR; ++i) {
        // The middle star, number 3, falls on the row's centre: star 1 stands at 76 * -2 = -152
        // and star 5 at 152. The 3 belongs to a row of five and must follow MAX_STAR if that
        // changes.
        const float x = starsAt.x + kStarSize * (static_cast<float>(i) - 3.0f);
        GameObject& star = UIBuilder::Node(SlotName::Make("Star", i), rating, {x, starsAt.y});
        // The stars are drawn as whole rows, so a press needs an area of its own: a bare widget
        // that shows nothing but takes the pointer.
        auto* area = star.AddComponent<engine::UIWidget>();
        area->Size(kStarSize, kStarSize);
        area->RaycastTarget(true);
        // The star sends itself along, and OnClickStar reads the number from its name, "Star_4"
        // giving 4.
        star.AddComponent<engine::UIButton>()->ClickMessage(&receiver, "OnClickStar", &star);
    }
    engine::UIButton* rate =
        UIBuilder::Button(rating, "btnRate", {0, -130}, {240, 76}, UIBuilder::kGreen, "Rate",
                          &receiver, "OnClickRate", {}, {.nFontSize = 32, .nDepth = 5});
    // UIBuilder::Button makes the "Caption" child only for a caption that is not empty; without
    // one, Find would have nothing to return here.
    review.labelRateBtn = rate->gameObject().Find("Caption")->GetComponent<UILabel>();
}

void BuildThanks(Review& review, GameObject& window, GameObject& receiver) {
    GameObject& thanks = UIBuilder::Node("objNoGood", window);
    review.objNoGood = &thanks;
    UIBuilder::Shape(thanks, "sprHeart", ShapeKind::Star, {0, 110}, {110, 110}, UIBuilder::kGold,
                     3);
    UILabel* text = UIBuilder::Label(thanks, "labelNoGoodText", {0, 0},
                                     "Thank you for rating!\nWe keep making Tekko better.", 30,
                                     UIBuilder::kInk);
    text->MaxWidth(560.0f);
    review.labelNoGoodText = text;
    UIBuilder::Button(thanks, "btnOk", {0, -130}, {200, 72}, UIBuilder::kGreen, "OK", &receiver,
                      "OnClickOk", {}, {.nFontSize = 32, .nDepth = 5});
    thanks.SetActive(false);
}

}  // namespace

void Review::BuildTemplate(GameObject& root) {
    engine::Engine::BuildScope scope(root.GetEngine());
    root.AddComponent<engine::UIRoot>();
    // Its own input, for the scene's is switched off while the prompt is up.
    UIBuilder::Node("ReviewEventSystem", root).AddComponent<engine::UIEventSystem>();
    auto* review = root.AddComponent<Review>();
    GameObject& window = UIBuilder::Node("Window", root);
    window.AddComponent<engine::UIPanel>()->Depth(kReviewDepth);
    // Covers the whole 1280 x 720 reference space and takes the pointer, so presses beside the
    // window end here.
    UIBuilder::Shape(window, "sprDim", ShapeKind::Box, {}, {1280, 720},
                     Color::Black().WithAlpha(0.55f), 0)
        ->RaycastTarget(true);
    UIBuilder::Shape(window, "sprFrame", ShapeKind::RoundedBox, {0, -4}, {656, 436},
                     UIBuilder::kInk, 1);
    UIBuilder::Shape(window, "sprBack", ShapeKind::RoundedBox, {}, {640, 420}, UIBuilder::kPaper,
                     1);
    BuildRating(*review, window, root);
    BuildThanks(*review, window, root);
}

void Review::Awake() {
    // The cast needs the exact type that was put in, a GameObject* as passed by BuildRating;
    // another type makes any_cast throw.
    RegisterMessage("OnClickStar",
                    [this](const std::any& a) { OnClickStar(std::any_cast<GameObject*>(a)); });
    RegisterMessage("OnClickRate", [this] { OnClickRate(); });
    RegisterMessage("OnClickOk", [this] { OnClickOk(); });
}

void Review::Start() {
    if (!Global::IsKoreanLang()) return;
    GameString* strings = GameString::instance();
    if (labelTitle) labelTitle->Text(strings->GetString(eString::REVIEW_TITLE));
    if (labelText) labelText->Text(strings->GetString(eString::REVIEW_TEXT));
    if (labelRateBtn) labelRateBtn->Text(strings->GetString(eString::REVIEW_RATE_BTN));
}

void Review::OnEnable() {
    // The prompt's own event system carries another name, "ReviewEventSystem". The one found is
    // remembered because OnClickOk must revive that same object; when none is found, there is
    // nothing to revive later.
    if (GameObject* events = engine::Find("EventSystem")) {
        events->SetActive(false);
        objEventSystem = events;
    }
}

void Review::OnClickStar(GameObject* obj) {
    if (obj == nullptr) return;
    // A name without a number counts as 0, which empties the gold row and makes OnClickRate do
    // nothing.
    m_nStarCount = SlotName::Number(obj->Name()).value_or(0);
    if (sprFill) sprFill->FillAmount(static_cast<float>(m_nStarCount) / MAX_STAR);
}

void Review::OnClickRate() {
    // Pressed before a star is chosen, the count is still 0 and the prompt simply stays.
    if (m_nStarCount < 1 || m_nStarCount > MAX_STAR) return;
    AnalyticsHelper::Review(m_nStarCount);
    const bool bKorean = Global::IsKoreanLang();
    // Five stars skip the thank-you page: the prompt closes at once, which also gives the scene
    // its input back.
    if (m_nStarCount == MAX_STAR) {
        RemoteManager::instance()->OpenMyMarket();
        OnClickOk();
        return;
    }
    if (bKorean && labelNoGoodText) {
        labelNoGoodText->Text(GameString::instance()->GetString(eString::REVIEW_THANK));
    }
    if (objRating) objRating->SetActive(false);
    if (objNoGood) objNoGood->SetActive(true);
}

void Review::OnClickOk() {
    // The scene's event system may be gone or never have been found; the prompt is hidden all the
    // same.
    if (GameObject* events = objEventSystem.Get()) events->SetActive(true);
    gameObject().SetActive(false);
}
