/*
 * Builds and fills one row of a leaderboard. Build lays out the labels and the flag, SetType picks
 * which of two overlapping score labels is visible, and SetInfo writes a player's record into the
 * row. SetType has to come before SetInfo, since the type decides both the label written to and
 * the format of the score. RankPanel places pooled rows through SetScrollInfo and SetHeight.
 */
#include "ranking/RankSlot.h"

#include <algorithm>

#include "app/Define.h"
#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "ranking/CountryFlag.h"
#include "ranking/gRankManager.h"
#include "ui/SlotName.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UILabel;
using Anchor = UIBuilder::Anchor;
using Shadow = UIBuilder::Shadow;

namespace {

// The name cut to that many letters (UTF-8 sequences kept whole), with an ellipsis when cut.
std::string Shortened(const std::string& strName, int nChars) {
    int nSeen = 0;
    for (std::size_t i = 0; i < strName.size(); ++i) {
        const bool bStart = (static_cast<unsigned char>(strName[i]) & 0xC0) != 0x80;
        if (bStart && ++nSeen > nChars) return strName.substr(0, i) + "\u2026";
    }
    return strName;
}

}  // namespace

// The row is centred on its origin, so positions run from -fWidth / 2 to fWidth / 2. The width
// also limits the name: 800 allows (800 - 270) / 13, so 40 letters, and a narrow row still gets 6.
RankSlot* RankSlot::Build(GameObject& parent, const std::string& name, float fWidth, int nDepth) {
    engine::Engine::BuildScope scope(parent.GetEngine());
    GameObject& row = UIBuilder::Node(name, parent);
    auto* slot = row.AddComponent<RankSlot>();
    const float left = -fWidth * 0.5f;
    slot->sprBg = UIBuilder::Sprite(row, ShapeKind::RoundedBox, {fWidth, HEIGHT - 6.0f},
                                    Color::White(), nDepth);
    const Color ink = UIBuilder::kInk;
    slot->labelRank = UIBuilder::Label(row, "labelRank", {left + 36.0f, 0}, "-", 26, ink,
                                       nDepth + 3, Shadow::Soft, Anchor::Center, true);
    slot->sprFlag = CountryFlag::Build(row, {left + 94.0f, 0}, nDepth + 1);
    slot->labelFlagAdmin =
        UIBuilder::Label(row, "labelFlagAdmin", {left + 94.0f, 0}, "", 16, ink, nDepth + 3);
    slot->labelName = UIBuilder::Label(row, "labelName", {left + 124.0f, 0}, "", 24, ink,
                                       nDepth + 3, Shadow::Soft, Anchor::Left);
    // About as many letters as fit between the flag and the score at this font size.
    slot->m_nNameChars = std::max(6, static_cast<int>((fWidth - 270.0f) / 13.0f));
    slot->labelScore = UIBuilder::Label(row, "labelScore", {-left - 16.0f, 0}, "", 26, ink,
                                        nDepth + 3, Shadow::Soft, Anchor::Right, true);
    slot->labelScoreSplit = UIBuilder::Label(row, "labelScoreSplit", {-left - 16.0f, 0}, "", 24,
                                             ink, nDepth + 3, Shadow::Soft, Anchor::Right, true);
    // Needs the labels above; until it runs, both score labels are active in the same place.
    slot->SetType(slot->m_colorBg, slot->m_eRankType);
    return slot;
}

void RankSlot::SetType(const Color& colorBg, RankType eRankType) {
    m_colorBg = colorBg;
    m_eRankType = eRankType;
    Is_bSprit = eRankType == RankType::Star || eRankType == RankType::Tilex;
    // The flag belongs to the previous record and stays hidden until SetInfo draws one.
    if (sprFlag) sprFlag->gameObject().SetActive(false);
    if (labelScore) labelScore->gameObject().SetActive(!Is_bSprit);
    if (labelScoreSplit) labelScoreSplit->gameObject().SetActive(Is_bSprit);
}

void RankSlot::SetInfo(const cUser& info) {
    if (sprBg) sprBg->Color(m_colorBg);
    if (labelName) labelName->Text(Shortened(info.strName, m_nNameChars));
    // A rank of 0 or less stands for a player without a place.
    if (labelRank) labelRank->Text(info.nRank > 0 ? std::to_string(info.nRank) : "-");
    bool bDrawn = false;
    if (sprFlag) {
        const bool bCode = info.strCountry.size() == 2;
        // Codes that are not two characters long never reach the flag. One without art returns
        // false, which hides the flag instead of leaving the last one up.
        bDrawn = bCode && sprFlag->SetCode(info.strCountry);
        sprFlag->gameObject().SetActive(bDrawn);
    }
    // Only the administrator sees which code came without a flag.
    if (labelFlagAdmin) {
        const bool bShowCode = Define::READONLY_IS_ADMIN && !bDrawn;
        labelFlagAdmin->Text(bShowCode ? info.strCountry : "");
        labelFlagAdmin->gameObject().SetActive(bShowCode);
    }
    // Only the visible label is written, so after a change of type the score needs a new SetInfo.
    UILabel* score = Is_bSprit ? labelScoreSplit.Get() : labelScore.Get();
    if (score != nullptr) score->Text(gRankManager::GetScoreString(info.nScore, m_eRankType));
}

void RankSlot::SetScrollInfo(const cUser& info, float fHeight) {
    // Brings back rows that RankPanel hid when it changed boards.
    gameObject().SetActive(true);
    gameObject().Name(SlotName::Make("RankSlot", info.nRank));
    SetHeight(fHeight);
    SetInfo(info);
}

void RankSlot::SetHeight(float fHeight) {
    // Only y changes, which keeps the row in its column: 0 is the first place and -58 the second.
    engine::Vector3 p = transform().LocalPosition();
    p.y = fHeight;
    transform().LocalPosition(p);
}
