/*
 * Draws a character as flat shapes in the colours, and with the optional mark, that CharLook gives
 * for an image name. Build scales a figure laid out on a 100-unit square and stacks its parts by
 * depth, while BodyColor returns the main colour from the same look, so the two agree.
 */
#include "ui/CharPortrait.h"

#include "creature/CharLook.h"
#include "engine/ui/UISprite.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::ShapeKind;
using engine::Vector2;

Color CharPortrait::BodyColor(const std::string& szImage) {
    return CharLook::Of(szImage).body;
}

engine::GameObject& CharPortrait::Build(engine::GameObject& parent, const std::string& name,
                                        const std::string& szImage, float fSize, int nDepth) {
    const CharLook look = CharLook::Of(szImage);
    // Positions and sizes below are hundredths of fSize: at fSize 170 s is 1.7, and the 48 by 46
    // head becomes 81.6 by 78.2.
    const float s = fSize / 100.0f;
    const Color dark = CharLook::kDark;
    engine::GameObject& root = UIBuilder::Node(name, parent);
    auto part = [&](const char* partName, ShapeKind kind, Vector2 at, Vector2 size,
                    const Color& color, int depth) {
        // The parts take depths nDepth to nDepth + 7, so anything meant to cover the portrait has
        // to go above that.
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
        // Both pupils sit 2 to the right of their eye's centre, at x = -7 and 11, so the figure
        // glances sideways.
        part("Pupil", ShapeKind::Circle, {side * 9.0f + 2.0f, 24}, {6, 8}, dark, 7);
        part("Cheek", ShapeKind::Circle, {side * 16.0f, 13}, {9, 6}, Color::Rgb(0xFF6F91, 0.55f),
             6);
    }
    return root;
}
