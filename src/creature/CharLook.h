// A character's colours, by the image name of its table row: the one source the lobby's
// portraits, the shop and the creature on a stage all draw from.
#pragma once

#include <optional>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Image.h"

struct CharLook {
    engine::Color body;
    engine::Color belly;
    std::optional<engine::ShapeKind> mark;  // worn on the head
    engine::Color markColor;

    // Limbs and pupils of every character.
    static constexpr engine::Color kDark = engine::Color::Rgb(0x2B2B36);
    // The creature's outline on a stage: a dark ring inside a light one, so that one of them
    // stands out from any ground, water or sky.
    static constexpr engine::Color kInk = engine::Color::Rgb(0x121218);
    static constexpr engine::Color kHalo = engine::Color::Rgb(0xFAFAF2);

    // The look of an image; an image the game does not know gets a steady colour of its own.
    static CharLook Of(const std::string& szImage);
};
