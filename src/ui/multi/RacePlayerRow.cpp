/*
 * Builds and fills the part of a row that names a player, a framed flag and a name. BuildPlayer
 * creates the children under fixed names, and ShowPlayer finds them again by those names, so no
 * pointers need to be kept between the two calls.
 */
#include "ui/multi/RacePlayerRow.h"

#include "engine/core/Log.h"
#include "engine/ui/UILabel.h"
#include "ranking/CountryFlag.h"
#include "ui/UIBuilder.h"

using engine::GameObject;

void RacePlayerRow::BuildPlayer(GameObject& row, engine::Vector2 flagAt, engine::Vector2 nameAt,
                                int nFontSize, int nDepth) {
    GameObject& panel = UIBuilder::Node("FlagPanel", row, flagAt);
    // Four units larger than the flag both ways, so a white border of 2 shows on each side.
    UIBuilder::Shape(panel, "sprFrame", engine::ShapeKind::Box, {},
                     {CountryFlag::WIDTH + 4, CountryFlag::HEIGHT + 4}, engine::Color::White(),
                     nDepth);
    // The flag names its own object after the code it draws, so it sits under the fixed name.
    CountryFlag::Build(UIBuilder::Node("Flag", panel), {}, nDepth + 1);
    UIBuilder::Label(row, NAME_LABEL, nameAt, "", nFontSize, engine::Color::White(), nDepth + 4,
                     UIBuilder::Shadow::Hard, UIBuilder::Anchor::Left, true);
}

void RacePlayerRow::ShowPlayer(GameObject& row, const std::string& strName,
                               const std::string& strCountryCode) {
    if (engine::UILabel* name = Label(row, NAME_LABEL)) name->Text(strName);
    GameObject* flag = row.Find(FLAG);
    // Inactive children are searched as well, because the code below switches the flag's object
    // off for a code without art; the next call must still find it to show another player.
    auto* art = flag != nullptr ? flag->GetComponentInChildren<CountryFlag>(true) : nullptr;
    if (art == nullptr) {
        engine::Log::Warning("# {0} has no {1}", row.Name(), FLAG);
        return;
    }
    // A code without art leaves the frame empty rather than showing another country.
    const bool bDrawn = art->SetCode(strCountryCode);
    // Only the drawn flag is switched, in both directions, so the frame stays and a later code
    // with art brings the flag back.
    art->gameObject().SetActive(bDrawn);
}

engine::UILabel* RacePlayerRow::Label(GameObject& row, std::string_view path) {
    GameObject* child = row.Find(path);
    // A missing child and a child without a label end the same way, logged and null, so callers
    // have one case to check.
    auto* label = child != nullptr ? child->GetComponent<engine::UILabel>() : nullptr;
    if (label == nullptr) engine::Log::Warning("# {0} has no label {1}", row.Name(), path);
    return label;
}
