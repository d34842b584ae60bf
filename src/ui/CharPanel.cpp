/*
 * Builds and runs the window where characters are bought and equipped. Build lays out the hidden
 * window, and Start fills its grid with a slot per listed character. Slot buttons and the message
 * box call back by message name, matched by the handlers that Awake registers. A purchase runs
 * from OnClickBuyChar through the confirmation to OnMsgOkBuyChar, BuyCharOk and the card of
 * ShowBuyBox. The character id travels in the slot object's name; ownership is kept by
 * PrefsManager, gold and the equipped character by DataManager.
 */
#include "ui/CharPanel.h"

#include <any>

#include "app/Global.h"
#include "app/MsgBox.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "services/AnalyticsHelper.h"
#include "tables/TableManager.h"
#include "ui/CharPortrait.h"
#include "ui/CharSlot.h"
#include "ui/LobbyStyle.h"
#include "ui/SlotName.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;

namespace {

constexpr float kCellWidth = 270.0f;
constexpr Vector2 kListAt{0, -20};
constexpr float kViewWidth = kCellWidth * CharPanel::VISIBLE_SLOTS;

GameObject& Arrow(GameObject& parent, const char* name, float x, float rotation) {
    GameObject& arrow = UIBuilder::Node(name, parent, {x, kListAt.y});
    UIBuilder::Sprite(arrow, ShapeKind::Triangle, {44, 52}, UIBuilder::kOrange, 6)
        ->transform()
        .LocalRotation(rotation);
    // A slow pulse draws the eye to the side with more characters.
    auto* pulse = engine::TweenScale::Begin(arrow, 0.6f, {1.18f, 1.18f});
    pulse->Style(engine::UITweenStyle::PingPong);
    return arrow;
}

// Reads back the id that BuildSlots wrote into the slot's name. A null object or a name without a
// number gives 0.
int CharIdOf(const GameObject* obj) {
    return obj != nullptr ? SlotName::Number(obj->Name()).value_or(0) : 0;
}

}  // namespace

CharPanel* CharPanel::Build(GameObject& parent, int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& window = UIBuilder::Node("CharPanel", parent);
    auto* panel = window.AddComponent<CharPanel>();
    GameObject& frame =
        LobbyStyle::Window(window, "Window", {1200, 600}, "Characters", nDepth, window);
    panel->pfSlot = CharSlot::TEMPLATE;

    GameObject& scroll = UIBuilder::Node("scrollChar", frame, kListAt);
    auto* clip = scroll.AddComponent<engine::UIPanel>();
    clip->Clip(kViewWidth, CharSlot::HEIGHT + 40.0f);
    // The layers are stacked by depth: the window at nDepth, the list one above it and the
    // purchase card two above, so the card covers the slots.
    clip->Depth(nDepth + 1);
    // The whole view takes drags, also between the slots.
    UIBuilder::Sprite(scroll, ShapeKind::Box, {kViewWidth, CharSlot::HEIGHT + 40.0f},
                      Color::Clear(), 0)
        ->RaycastTarget(true);
    auto* view = scroll.AddComponent<engine::UIScrollView>();
    view->Movement(engine::UIScrollMovement::Horizontal);
    GameObject& content = UIBuilder::Node("transCliping", scroll);
    view->Content(&content);
    // Puts the grid's origin half a cell in from the view's left edge: -kViewWidth / 2 +
    // kCellWidth / 2.
    GameObject& grid = UIBuilder::Node("gridChar", content, {(kCellWidth - kViewWidth) * 0.5f, 0});
    auto* layout = grid.AddComponent<engine::UIGrid>();
    layout->Arrangement(engine::UIGridArrangement::Horizontal);
    layout->CellWidth(kCellWidth);
    layout->CellHeight(CharSlot::HEIGHT);
    panel->scrollChar = view;
    panel->transCliping = &content;
    panel->gridChar = layout;
    panel->objArrowPrev = &Arrow(frame, "objArrowPrev", -kViewWidth * 0.5f - 30.0f, 90.0f);
    panel->objArrowNext = &Arrow(frame, "objArrowNext", kViewWidth * 0.5f + 30.0f, -90.0f);

    // The card that announces a purchase, over the list.
    GameObject& buy = UIBuilder::Node("BuyBox", frame);
    buy.AddComponent<engine::UIPanel>()->Depth(nDepth + 2);
    // Shows as a dark border around the 420 x 440 card: 8 units at each side, but 4 at the top and
    // 12 at the bottom, as it sits 4 lower.
    UIBuilder::Shape(buy, "sprFrame", ShapeKind::RoundedBox, {0, -4}, {436, 456}, UIBuilder::kInk,
                     1);
    UIBuilder::Shape(buy, "sprCard", ShapeKind::RoundedBox, {}, {420, 440}, UIBuilder::kPaper, 2)
        ->RaycastTarget(true);
    UIBuilder::Label(buy, "labelTitle", {0, 178}, "New friend!", 38, UIBuilder::kOrange)
        ->Bold(true);
    UIBuilder::Shape(buy, "sprGlow", ShapeKind::Star, {0, 40}, {300, 300},
                     UIBuilder::kGold.WithAlpha(0.45f), 3);
    panel->m_Buy.sprChar = &UIBuilder::Node("sprChar", buy, {0, 40});
    engine::UILabel* name = UIBuilder::Label(buy, "labelName", {0, -100}, "", 34, UIBuilder::kInk);
    name->Bold(true);
    panel->m_Buy.labelName = name;
    // The OK button is a child of the box it hides, so the captured pointer refers to the button's
    // own parent.
    GameObject* buyRoot = &buy;
    UIBuilder::Button(buy, "btnOk", {0, -170}, {200, 70}, UIBuilder::kGreen, "OK", nullptr, "", {},
                      {.nFontSize = 30, .nDepth = 5})
        ->OnClick.Subscribe([buyRoot] { buyRoot->SetActive(false); });
    panel->m_Buy.objRoot = &buy;
    buy.SetActive(false);

    window.SetActive(false);
    return panel;
}

void CharPanel::Awake() {
    RegisterMessage("OnClickClose", [this] { OnClickClose(); });
    // The type in each any_cast must match what the sender passes exactly, or it throws: a slot's
    // GameObject* from the buttons, an int from the message box.
    RegisterMessage("OnClickBuyChar",
                    [this](const std::any& a) { OnClickBuyChar(std::any_cast<GameObject*>(a)); });
    RegisterMessage("OnClickEquipChar",
                    [this](const std::any& a) { OnClickEquipChar(std::any_cast<GameObject*>(a)); });
    RegisterMessage("OnMsgOkBuyChar",
                    [this](const std::any& a) { OnMsgOkBuyChar(std::any_cast<int>(a)); });
}

void CharPanel::Start() {
    BuildSlots();
}

// Adds slots without removing earlier ones, so a second call would list each character twice. The
// order is that of GetTbChars, cheapest first.
void CharPanel::BuildSlots() {
    GameObject* grid = gridChar ? &gridChar->gameObject() : nullptr;
    if (grid == nullptr) return;
    int nSlots = 0;
    for (const std::shared_ptr<tbChar>& pChar : TableManager::instance()->GetTbChars()) {
        if (!pChar->bSell && !Global::IS_ADMIN_VIEW) continue;
        GameObject* object = engine::Instantiate(pfSlot, grid);
        CharSlot* slot = object != nullptr ? object->GetComponent<CharSlot>() : nullptr;
        // One template serves the whole list, so a failure here would only repeat for the
        // characters that follow.
        if (slot == nullptr) {
            engine::Log::Error("# the slot template {} makes no CharSlot", pfSlot);
            return;
        }
        // The name has two readers: CharIdOf takes the id from it, and ShowBuyBox searches the
        // grid for it. It must therefore stay unique within the grid.
        object->Name(SlotName::Make("CharSlot", pChar->nId));
        object->transform().LocalScale({1, 1});
        slot->InitSet(pChar->nId);
        // Each button sends its slot object along, as the handlers on the panel have no other way
        // to tell which character was meant.
        if (slot->btnEquip) slot->btnEquip->ClickMessage(&gameObject(), "OnClickEquipChar", object);
        if (slot->btnBuy) slot->btnBuy->ClickMessage(&gameObject(), "OnClickBuyChar", object);
        ++nSlots;
    }
    gridChar->Reposition();
    const float w = gridChar->CellWidth();
    // The content's x falls as the list moves left. With cells of 270, the previous arrow needs
    // half a cell of scrolling, x <= -135. With two more slots than fit, the limit for the next
    // arrow is 10 - 2 * 270 = -530, so it goes out 10 units before the end at -540. If all slots
    // fit, the limit is at least 10 and the arrow stays off at rest.
    m_fMinPos = -w / 2.0f;
    m_fMaxPos = 10.0f - static_cast<float>(nSlots - VISIBLE_SLOTS) * w;
}

void CharPanel::Update() {
    if (!transCliping) return;
    // Polled each update, so the arrows follow drags as well as any other movement of the content.
    const float x = transCliping->transform().LocalPosition().x;
    if (objArrowPrev) objArrowPrev->SetActive(x <= m_fMinPos);
    if (objArrowNext) objArrowNext->SetActive(x > m_fMaxPos);
}

void CharPanel::OnClickBuyChar(GameObject* obj) {
    if (obj == nullptr) return;
    // Kept for ShowBuyBox, which runs after the confirmation and by then has just the character id
    // to go by.
    m_strBuyItemName = obj->Name();
    const int nId = CharIdOf(obj);
    if (PrefsManager::IsHaveChar(nId)) return;
    // This test only spares the player a pointless question. Nothing is spent until
    // OnMsgOkBuyChar.
    if (DataManager::instance()->GOLD() < TableManager::instance()->GetTbCharPrice(nId)) {
        MsgBox::instance()->ShowStatusBar(eString::NOT_ENOUGH_GOLD, 1.5f);
        return;
    }
    MsgBox::instance()->ShowMsgBox(eString::ASK_BUY, MsgType::MB_OK_CANCEL, &gameObject(),
                                   "OnMsgOkBuyChar", nId);
}

void CharPanel::OnMsgOkBuyChar(int nId) {
    // The price is looked up afresh and ConsumeGold has the final word, as the balance may have
    // changed while the question was open. If it refuses, nothing is granted.
    if (DataManager::instance()->ConsumeGold(TableManager::instance()->GetTbCharPrice(nId))) {
        BuyCharOk(nId);
    }
}

// Expects the gold to be spent already. Ownership and equipment are set before UpdateInven so that
// the slots refresh from the new state, and the balance sent to analytics is the one after the
// purchase.
void CharPanel::BuyCharOk(int nId) {
    PrefsManager::SetHaveChar(nId);
    DataManager* data = DataManager::instance();
    data->EQUIP_CHAR(nId);
    UpdateInven();
    AnalyticsHelper::Gold_Char(nId, data->GOLD());
    ShowBuyBox(nId);
}

void CharPanel::ShowBuyBox(int nId) {
    GameObject* box = m_Buy.objRoot.Get();
    const std::shared_ptr<tbChar> pChar = TableManager::instance()->GetTbChar(nId);
    // Without a box or a table record only the announcement is skipped; the purchase itself is
    // already complete.
    if (box == nullptr || !pChar) return;
    if (m_Buy.labelName) m_Buy.labelName->Text(pChar->szName);
    if (GameObject* picture = m_Buy.sprChar.Get()) {
        // Clears the portrait of an earlier purchase, as the same card is used each time.
        for (std::size_t i = 0; i < picture->ChildCount(); ++i) engine::Destroy(picture->Child(i));
        CharPortrait::Build(*picture, "Portrait", pChar->szImage, 220.0f, 4);
    }
    // The card is first shown centred and at full size, so if the pressed slot cannot be found
    // below, it still appears, just without the animation.
    box->transform().LocalPosition({0, 0, 0});
    box->transform().LocalScale({1, 1});
    box->SetActive(true);

    // The card grows out of the slot's button that the player pressed.
    GameObject* grid = gridChar ? &gridChar->gameObject() : nullptr;
    GameObject* slot = grid != nullptr ? grid->Find(m_strBuyItemName) : nullptr;
    CharSlot* charSlot = slot != nullptr ? slot->GetComponent<CharSlot>() : nullptr;
    if (charSlot == nullptr || !charSlot->btnEquip || box->Parent() == nullptr) return;
    // LocalPosition is relative to the box's parent, so the button's world position has to be
    // converted into that parent's space. From there the card moves to the centre while growing
    // from 0.2 to full size, both in 0.35 seconds so that they end together.
    const Vector2 from = box->Parent()->transform().InverseTransformPoint(
        charSlot->btnEquip->transform().Position().XY());
    box->transform().LocalPosition({from.x, from.y, 0});
    box->transform().LocalScale({0.2f, 0.2f});
    engine::TweenPosition::Begin(*box, 0.35f, {0, 0, 0})->Method(engine::UITweenMethod::EaseOut);
    engine::TweenScale::Begin(*box, 0.35f, {1, 1})->Method(engine::UITweenMethod::EaseOut);
}

void CharPanel::OnClickEquipChar(GameObject* obj) {
    // A null object becomes id 0 here, and the ownership test then decides, as it does for any
    // character not yet bought.
    const int nId = CharIdOf(obj);
    if (!PrefsManager::IsHaveChar(nId)) return;
    DataManager::instance()->EQUIP_CHAR(nId);
    UpdateInven();
}

void CharPanel::UpdateInven() {
    if (!gridChar) return;
    // Refreshes the whole grid and not just the clicked slot, because equipping one character also
    // affects the slot of the one worn before.
    for (CharSlot* slot : gridChar->gameObject().GetComponentsInChildren<CharSlot>(true)) {
        slot->Reset();
    }
}

void CharPanel::OnClickClose() {
    // Hides the window without destroying it, so the slots built in Start remain for the next
    // opening.
    gameObject().SetActive(false);
}
