/*
 * Builds the lobby's shared pieces as small trees of nodes below a given parent, through
 * UIBuilder. The functions keep no state and return what the caller goes on with: the root node of
 * a window or an icon, or the sprite of a star row. Offsets count from the parent's origin with y
 * pointing up.
 */
#include "ui/LobbyStyle.h"

#include <cstdlib>

#include "app/Define.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;

GameObject& LobbyStyle::Window(GameObject& parent, const std::string& name, Vector2 size,
                               const std::string& title, int depth, GameObject& receiver,
                               const std::string& closeMethod) {
    GameObject& root = UIBuilder::Node(name, parent);
    // The window has its own panel, so the depths 0 to 3 below order the pieces within it, while
    // the depth argument places the window as a whole.
    root.AddComponent<engine::UIPanel>()->Depth(depth);
    UIBuilder::Shape(root, "sprDim", ShapeKind::Box, {},
                     {Define::SCREEN_WIDTH, Define::SCREEN_HEIGHT}, Color::Black().WithAlpha(0.5f),
                     0)
        ->RaycastTarget(true);
    // The rim is 16 larger than the paper and sits 4 lower, so 4 show above it, 12 below and 8 at
    // each side.
    UIBuilder::Shape(root, "sprFrame", ShapeKind::RoundedBox, {0, -4}, size + Vector2{16, 16},
                     UIBuilder::kInk, 1);
    UIBuilder::Shape(root, "sprBack", ShapeKind::RoundedBox, {}, size, UIBuilder::kPaper, 1);

    // The ribbon is centred on the window's upper edge: a height of 600 gives top 300, and the
    // ribbon runs from 264 to 336.
    const float top = size.y * 0.5f;
    UIBuilder::Shape(root, "sprRibbon", ShapeKind::RoundedBox, {0, top}, {420, 72},
                     UIBuilder::kOrange * Color(0.7f, 0.7f, 0.7f, 1.0f), 2);
    UIBuilder::Shape(root, "sprRibbonFace", ShapeKind::RoundedBox, {0, top + 4}, {412, 64},
                     UIBuilder::kOrange, 3);
    engine::UILabel* caption = UIBuilder::Label(root, "labelTitle", {0, top + 6}, title, 36);
    caption->Bold(true);

    UIBuilder::Button(root, "btnClose", {size.x * 0.5f - 10.0f, top - 10.0f}, {64, 64},
                      UIBuilder::kRed, "X", &receiver, closeMethod, {}, {.nFontSize = 32});
    return root;
}

GameObject& LobbyStyle::CoinIcon(GameObject& parent, const std::string& name, Vector2 at,
                                 float size, int depth) {
    GameObject& icon = UIBuilder::Node(name, parent, at);
    // A size of 40 gives a face 31.2 wide and a star of 20. The icon takes up depth to depth + 2.
    UIBuilder::Sprite(icon, ShapeKind::Circle, {size, size}, Color::Rgb(0xD99A1E), depth);
    UIBuilder::Shape(icon, "Face", ShapeKind::Circle, {0, 1}, {size * 0.78f, size * 0.78f},
                     UIBuilder::kGold, depth + 1);
    UIBuilder::Shape(icon, "Mark", ShapeKind::Star, {0, 1}, {size * 0.5f, size * 0.5f},
                     Color::Rgb(0xFFF1B8), depth + 2);
    return icon;
}

GameObject& LobbyStyle::TicketIcon(GameObject& parent, const std::string& name, Vector2 at,
                                   float size, int depth) {
    GameObject& icon = UIBuilder::Node(name, parent, at);
    const Color stub = Color::Rgb(0xFF6F91);
    UIBuilder::Sprite(icon, ShapeKind::RoundedBox, {size * 1.3f, size * 0.8f}, stub, depth);
    // The notches are centred on the stub's ends: a size of 40 gives a stub 52 wide with notches
    // of radius 6 at -26 and 26.
    for (float side : {-1.0f, 1.0f}) {
        UIBuilder::Shape(icon, "Notch", ShapeKind::Circle, {side * size * 0.65f, 0},
                         {size * 0.3f, size * 0.3f}, UIBuilder::kInk, depth + 1);
    }
    UIBuilder::Shape(icon, "Mark", ShapeKind::Star, {}, {size * 0.46f, size * 0.46f},
                     Color::White(), depth + 1);
    return icon;
}

engine::UISprite* LobbyStyle::StarRow(GameObject& parent, const std::string& name, Vector2 at,
                                      float starSize, const Color& color, int depth) {
    constexpr int kStars = 5;
    auto* row = UIBuilder::Node(name, parent, at).AddComponent<engine::UISprite>();
    // One sprite holds the whole row, so a single horizontal fill rates it: a fill of 0.7 shows
    // three and a half stars.
    row->Sprite(engine::RenderWorld::Get().ShapeRow(ShapeKind::Star, kStars));
    row->Type(engine::UISpriteType::Filled);
    row->FillDirection(engine::UIFillDirection::Horizontal);
    row->Size(starSize * kStars, starSize);
    row->Color(color);
    row->Depth(depth);
    return row;
}
