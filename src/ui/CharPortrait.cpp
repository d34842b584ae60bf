#include "ui/CharPortrait.h"

#include <functional>
#include <map>
#include <optional>

#include "engine/ui/UISprite.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::ShapeKind;
using engine::Vector2;

namespace {

struct Look {
    Color body;
    Color belly;
    std::optional<ShapeKind> mark;  // worn on the head
    Color markColor;
};

const std::map<std::string, Look>& Looks() {
    static const std::map<std::string, Look> s_looks = {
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

Look LookOf(const std::string& szImage) {
    if (const auto it = Looks().find(szImage); it != Looks().end()) return it->second;
    // A steady colour from the name, bright enough to read on the slot's card.
    const std::size_t hash = std::hash<std::string>{}(szImage);
    const Color body(0.35f + 0.6f * static_cast<float>(hash & 0xFF) / 255.0f,
                     0.35f + 0.6f * static_cast<float>((hash >> 8) & 0xFF) / 255.0f,
                     0.35f + 0.6f * static_cast<float>((hash >> 16) & 0xFF) / 255.0f, 1.0f);
    return {body, Color::Lerp(body, Color::White(), 0.55f), std::nullopt, {}};
}

}  // namespace

Color CharPortrait::BodyColor(const std::string& szImage) {
    return LookOf(szImage).body;
}

engine::GameObject& CharPortrait::Build(engine::GameObject& parent, const std::string& name,
                                        const std::string& szImage, float fSize, int nDepth) {
    const Look look = LookOf(szImage);
    const float s = fSize / 100.0f;
    const Color dark = Color::Rgb(0x2B2B36);
    engine::GameObject& root = UIBuilder::Node(name, parent);
    auto part = [&](const char* partName, ShapeKind kind, Vector2 at, Vector2 size,
                    const Color& color, int depth) {
        return UIBuilder::Shape(root, partName, kind, at * s, size * s, color, nDepth + depth);
    };
    part("Shadow", ShapeKind::Circle, {0, -46}, {62, 12}, Color::Black().WithAlpha(0.18f), 0);
    part("LegL", ShapeKind::RoundedBox, {-12, -34}, {13, 26}, dark, 1);
    part("LegR", ShapeKind::RoundedBox, {12, -34}, {13, 26}, dark, 1);
    part("ArmL", ShapeKind::RoundedBox, {-30, -4}, {12, 34}, dark, 1)
        ->transform()
        .LocalRotation(-25.0f);
    part("ArmR", ShapeKind::RoundedBox, {30, -4}, {12, 34}, dark, 1)
        ->transform()
        .LocalRotation(25.0f);
    part("Body", ShapeKind::Circle, {0, -10}, {56, 54}, look.body, 2);
    part("Belly", ShapeKind::Circle, {0, -15}, {32, 30}, look.belly, 3);
    part("Head", ShapeKind::Circle, {0, 22}, {48, 46}, look.body, 4);
    if (look.mark) {
        part("Mark", *look.mark, {0, 49}, {20, 20}, look.markColor, 5);
    }
    for (float side : {-1.0f, 1.0f}) {
        part("Eye", ShapeKind::Circle, {side * 9.0f, 25}, {13, 16}, Color::White(), 6);
        part("Pupil", ShapeKind::Circle, {side * 9.0f + 2.0f, 24}, {6, 8}, dark, 7);
        part("Cheek", ShapeKind::Circle, {side * 16.0f, 13}, {9, 6}, Color::Rgb(0xFF6F91, 0.55f),
             6);
    }
    return root;
}
