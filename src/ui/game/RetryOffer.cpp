/*
 * Builds the card that offers another try, with the wording of each ending and the retry handler
 * chosen by the caller. BuildPanel makes the card, adds a hidden headline for each reason, has
 * BuildPrice add the two forms of price, and finishes with the buttons. Everything a caller may
 * need to switch is returned as pointers in Panel.
 */
#include "ui/game/RetryOffer.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "ui/UIBuilder.h"
#include "ui/game/HudKit.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;
using Anchor = UIBuilder::Anchor;

namespace {
constexpr Color kTicket = Color::Rgb(0x9B6BDF);
}  // namespace

// Both marks stand at the same spot and start hidden, so at most one should be shown at a time.
// The ticket's text is fixed, while the gold label is empty until an amount is written to it.
RetryOffer::Price RetryOffer::BuildPrice(GameObject& parent, Vector2 at) {
    Price price;
    GameObject& ticket = UIBuilder::Node("objTicketMark", parent, at);
    UIBuilder::Shape(ticket, "sprTicket", ShapeKind::RoundedBox, {-70, 0}, {54, 36}, kTicket, 10);
    UIBuilder::Label(ticket, "labelTicket", {-30, 0}, "1 ticket", 26, Color::White(), 10,
                     UIBuilder::Shadow::Hard, Anchor::Left, true);
    ticket.SetActive(false);
    price.ticket = &ticket;
    GameObject& gold = UIBuilder::Node("objGoldMark", parent, at);
    UIBuilder::Shape(gold, "sprCoin", ShapeKind::Circle, {-50, 0}, {40, 40}, UIBuilder::kGold, 10);
    price.labelGold = UIBuilder::Label(gold, "labelGold", {-18, 0}, {}, 28, UIBuilder::kGold, 10,
                                       UIBuilder::Shadow::Hard, Anchor::Left, true);
    gold.SetActive(false);
    price.gold = &gold;
    return price;
}

RetryOffer::Panel RetryOffer::BuildPanel(GameObject& root, std::span<const Reason> reasons,
                                         GameObject& receiver, const char* retryMethod) {
    Panel panel;
    GameObject& card = HudKit::Card(root, "RetryPanel", {580, 400});
    panel.root = &card;
    // The headlines share one height, so they would overlap if two were shown. Their order in
    // Panel is the order of the span, which callers rely on when they index it.
    for (const Reason& reason : reasons) {
        panel.reasons.push_back(
            &HudKit::Headline(card, reason.name, 130, reason.caption, reason.color));
    }
    UIBuilder::Label(card, "labelAsk", {0, 70}, "Have another go?", 26, UIBuilder::kMuted, 10,
                     UIBuilder::Shadow::Hard);
    panel.price = BuildPrice(card, {0, 4});

    GameObject& buttons = UIBuilder::Node("objButtons", card, {0, -110});
    HudKit::FlatButton(buttons, "btnRetry", {-110, 0}, HudKit::PANEL_BUTTON, UIBuilder::kCalm,
                       "RETRY", receiver, retryMethod);
    // Only the retry handler is a parameter; any receiver must also answer to OnClickExit and
    // OnClickResume.
    HudKit::FlatButton(buttons, "btnExit", {110, 0}, HudKit::PANEL_BUTTON, UIBuilder::kRed, "EXIT",
                       receiver, "OnClickExit");
    // Where the mark of how the run ended stands: a paused run has none.
    engine::UIButton* resume =
        HudKit::FlatButton(buttons, "btnResume", {0, 240}, HudKit::PANEL_BUTTON, UIBuilder::kGreen,
                           "RESUME", receiver, "OnClickResume");
    panel.resume = &resume->gameObject();
    panel.resume->SetActive(false);
    panel.buttons = &buttons;
    return panel;
}
