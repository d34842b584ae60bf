/*
 * Builds the character card as a template and fills a card from the character table and the
 * player's data. BuildTemplate creates the widgets and stores references to them in the CharSlot;
 * InitSet then picks the character, and UpdateSlot writes the texts, draws the portrait and
 * chooses which widgets show. What is shown follows from m_nIndex and the saved state, so
 * UpdateSlot, or Reset, has to run again when either changes.
 */
#include "ui/CharSlot.h"

#include <fmt/format.h>

#include "app/Global.h"
#include "app/NumberText.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "tables/TableManager.h"
#include "ui/CharPortrait.h"
#include "ui/LobbyStyle.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;

namespace {

constexpr float kPortraitSize = 170.0f;
constexpr engine::Vector2 kPortraitAt{0, 70};

// A ribbon over the card's corner.
GameObject& Tag(GameObject& parent, const char* name, const std::string& text, const Color& color,
                engine::Vector2 at) {
    GameObject& tag = UIBuilder::Node(name, parent, at);
    UIBuilder::Sprite(tag, ShapeKind::RoundedBox, {120, 36}, color, 8);
    UILabel* label = UIBuilder::Label(tag, "labelTag", {0, 1}, text, 20, Color::White(), 9);
    label->Bold(true);
    return tag;
}

}  // namespace

void CharSlot::BuildTemplate(GameObject& root) {
    engine::Engine::BuildScope scope(root.GetEngine());
    auto* slot = root.AddComponent<CharSlot>();
    // The same size as the card but 5 lower and a fifth darker, so a strip of it shows below as
    // the card's edge.
    UIBuilder::Shape(root, "sprEdge", ShapeKind::RoundedBox, {0, -5}, {WIDTH, HEIGHT},
                     UIBuilder::kPaperDim * Color(0.8f, 0.8f, 0.8f, 1.0f), 1);
    UIBuilder::Shape(root, "sprCard", ShapeKind::RoundedBox, {}, {WIDTH, HEIGHT}, Color::White(),
                     2);
    UIBuilder::Shape(root, "sprStage", ShapeKind::Circle, kPortraitAt, {190, 190},
                     UIBuilder::kPaperDim, 3);
    slot->sprChar = &UIBuilder::Node("sprChar", root, kPortraitAt);

    UILabel* name = UIBuilder::Label(root, "labelName", {0, -48}, "", 30, UIBuilder::kInk);
    name->Bold(true);
    slot->labelName = name;

    // The buy button, the equip button and the "Playing" plate share one place and size, and
    // UpdateSlot switches between them. Neither button gets a click target here, so one has to be
    // set on the finished slot.
    slot->btnBuy = UIBuilder::Button(root, "btnBuy", {0, -128}, {200, 70}, UIBuilder::kGreen, "",
                                     nullptr, "", {}, {.nFontSize = 30, .nDepth = 5});
    GameObject& buy = slot->btnBuy->gameObject();
    // Coin and price hang below the buy button, so they vanish with it once the character is
    // owned.
    slot->objCoin = &LobbyStyle::CoinIcon(buy, "objCoin", {-62, 2}, 38, 8);
    UILabel* price = UIBuilder::Label(buy, "labelPrice", {18, 2}, "", 28, Color::White(), 11);
    price->Bold(true);
    slot->labelPrice = price;

    slot->btnEquip = UIBuilder::Button(root, "btnEquip", {0, -128}, {200, 70}, UIBuilder::kBlue,
                                       "Equip", nullptr, "", {}, {.nFontSize = 30, .nDepth = 5});
    GameObject& equipped = UIBuilder::Node("objEquip", root, {0, -128});
    UIBuilder::Sprite(equipped, ShapeKind::RoundedBox, {200, 70}, UIBuilder::kPaperDim, 4);
    UIBuilder::Label(equipped, "labelEquipped", {0, 2}, "Playing", 28, UIBuilder::kGreen)
        ->Bold(true);
    slot->objEquip = &equipped;
    // Centred at x = -62 and 120 wide, the tag has its left edge at -122, just inside the card's
    // edge at -125.
    slot->objOwner = &Tag(root, "objOwner", "OWNED", UIBuilder::kPurple, {-62, 166});

    GameObject& admin = UIBuilder::Node("Admin", root, {0, -80});
    slot->m_Admin.objRoot = &admin;
    slot->m_Admin.labelForce =
        UIBuilder::Label(admin, "labelForce", {-55, 0}, "", 20, UIBuilder::kGrey);
    slot->m_Admin.labelAngle =
        UIBuilder::Label(admin, "labelAngle", {55, 0}, "", 20, UIBuilder::kGrey);
    admin.SetActive(false);
}

void CharSlot::InitSet(int k) {
    // The id has to be stored first, because UpdateSlot looks everything up by m_nIndex.
    m_nIndex = k;
    UpdateSlot();
}

void CharSlot::UpdateSlot() {
    const std::shared_ptr<tbChar> pChar = TableManager::instance()->GetTbChar(m_nIndex);
    // An id without a table row leaves the slot as it was.
    if (!pChar) return;
    const bool bOwned = PrefsManager::IsHaveChar(m_nIndex);
    const bool bEquipped = DataManager::instance()->EQUIP_CHAR() == m_nIndex;

    if (labelName) labelName->Text(pChar->szName);
    // The portrait is rebuilt only when the image name differs from the one drawn last, so a plain
    // refresh keeps the existing shapes.
    if (sprChar && m_strShownImage != pChar->szImage) {
        for (std::size_t i = 0; i < sprChar->ChildCount(); ++i) engine::Destroy(sprChar->Child(i));
        CharPortrait::Build(*sprChar, "Portrait", pChar->szImage, kPortraitSize, 4);
        m_strShownImage = pChar->szImage;
    }
    if (labelPrice) labelPrice->Text(GroupThousands(pChar->nPrice));
    if (objCoin) objCoin->SetActive(true);
    // Not owned shows the buy button; owned shows the tag and "Equip"; owned and equipped shows
    // the tag and "Playing". This relies on an equipped character being owned as well, or two
    // widgets would share the place.
    if (btnBuy) btnBuy->gameObject().SetActive(!bOwned);
    if (btnEquip) btnEquip->gameObject().SetActive(bOwned && !bEquipped);
    if (objOwner) objOwner->SetActive(bOwned);
    if (objEquip) objEquip->SetActive(bEquipped);
    if (m_Admin.objRoot) {
        m_Admin.objRoot->SetActive(Global::IS_ADMIN_VIEW);
        if (m_Admin.labelForce) m_Admin.labelForce->Text(fmt::format("F {}", pChar->nForce));
        if (m_Admin.labelAngle) m_Admin.labelAngle->Text(fmt::format("A {}", pChar->nAngle));
    }
}
