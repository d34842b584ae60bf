/*
 * Looks an image name up in a fixed table and returns a copy of its colours and head mark. A name
 * outside the table gets a body colour computed from its hash, a paler belly and no mark, so
 * callers always receive a usable look.
 */
#include "creature/CharLook.h"

#include <functional>
#include <map>

using engine::Color;
using engine::ShapeKind;

namespace {

// Built on the first call, so a lookup does not depend on the order in which static objects are
// set up.
const std::map<std::string, CharLook>& Looks() {
    static const std::map<std::string, CharLook> s_looks = {
        {"Char_01", {Color::Rgb(0xFF7A3D), Color::Rgb(0xFFC59E), std::nullopt, {}}},
        {"Char_02",
         {Color::Rgb(0x5FB653), Color::Rgb(0xB9E3A4), ShapeKind::Diamond, Color::Rgb(0x2E7D32)}},
        {"Char_03",
         {Color::Rgb(0x3CC4B0), Color::Rgb(0xB4F0E6), ShapeKind::Triangle, Color::Rgb(0x7CD957)}},
        {"Char_04",
         {Color::Rgb(0xE8473C), Color::Rgb(0xFFB3A1), ShapeKind::Triangle, Color::Rgb(0xFFC83D)}},
        {"Char_05",
         {Color::Rgb(0x7DBEFF), Color::Rgb(0xE3F1FF), ShapeKind::Circle, Color::White()}},
        {"Char_06",
         {Color::Rgb(0x8797AD), Color::Rgb(0xD2DAE5), ShapeKind::Box, Color::Rgb(0xE5674B)}},
        {"Char_07",
         {Color::Rgb(0x9A68DE), Color::Rgb(0xD9C6F7), ShapeKind::Circle, Color::Rgb(0x3D4FC4)}},
        {"Char_08", {Color::Rgb(0xFFC23D), Color::Rgb(0xFFEBB0), ShapeKind::Star, Color::White()}},
        {"Char_09",
         {Color::Rgb(0xEDE3CD), Color::Rgb(0xFFFFFF), ShapeKind::Diamond, Color::Rgb(0xB2455E)}},
    };
    return s_looks;
}

}  // namespace

CharLook CharLook::Of(const std::string& szImage) {
    if (const auto it = Looks().find(szImage); it != Looks().end()) return it->second;
    // A steady colour from the name, bright enough to read on the slot's card.
    const std::size_t hash = std::hash<std::string>{}(szImage);
    // The three lowest bytes of the hash each set one channel between 0.35 and 0.95: byte 0 gives
    // 0.35, 128 about 0.65 and 255 gives 0.95.
    const Color body(0.35f + 0.6f * static_cast<float>(hash & 0xFF) / 255.0f,
                     0.35f + 0.6f * static_cast<float>((hash >> 8) & 0xFF) / 255.0f,
                     0.35f + 0.6f * static_cast<float>((hash >> 16) & 0xFF) / 255.0f, 1.0f);
    // The belly lies 55% of the way to white: a body channel of 0.35 becomes about 0.71.
    return {body, Color::Lerp(body, Color::White(), 0.55f), std::nullopt, {}};
}
