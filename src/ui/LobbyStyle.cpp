#include "ui/LobbyStyle.h"

#include <cstdlib>

#include "app/Define.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;

GameObject& LobbyStyle::Node(const std::string& name, GameObject& parent, Vector2 at) {
    GameObject& object = engine::NewObject(name, &parent);
    object.transform().LocalPosition(at);
    return object;
}

engine::UISprite* LobbyStyle::Sprite(GameObject& object, ShapeKind kind, Vector2 size,
                                     const Color& color, int depth) {
    auto* sprite = object.AddComponent<engine::UISprite>();
    sprite->Shape(kind);
    sprite->Size(size.x, size.y);
    sprite->Color(color);
    sprite->Depth(depth);
    return sprite;
}

engine::UISprite* LobbyStyle::Shape(GameObject& parent, const std::string& name, ShapeKind kind,
                                    Vector2 at, Vector2 size, const Color& color, int depth) {
    return Sprite(Node(name, parent, at), kind, size, color, depth);
}

engine::UILabel* LobbyStyle::Label(GameObject& parent, const std::string& name, Vector2 at,
                                   const std::string& text, int size, const Color& color,
                                   int depth) {
    auto* label = Node(name, parent, at).AddComponent<engine::UILabel>();
    label->Text(text);
    label->FontSize(size);
    label->Color(color);
    label->Depth(depth);
    // Dark text sits on paper and needs no shadow; light text may sit on anything.
    if (color.r + color.g + color.b > 1.5f) {
        label->Effect(engine::UITextEffect::Shadow);
        label->EffectColor(Color::Black().WithAlpha(0.45f));
    }
    return label;
}

engine::UIButton* LobbyStyle::Button(GameObject& parent, const std::string& name, Vector2 at,
                                     Vector2 size, const Color& face, const std::string& caption,
                                     GameObject* receiver, const std::string& method,
                                     std::any argument, int fontSize, int depth) {
    GameObject& button = Node(name, parent, at);
    const Color edge = face * Color(0.68f, 0.68f, 0.68f, 1.0f);
    Shape(button, "Edge", ShapeKind::RoundedBox, {0, -6}, size, edge, depth);
    engine::UISprite* faceSprite = Sprite(button, ShapeKind::RoundedBox, size, face, depth + 1);
    // A lighter band across the top half makes the face look rounded.
    Shape(button, "Shine", ShapeKind::RoundedBox, {0, size.y * 0.18f},
          {size.x - 12.0f, size.y * 0.42f}, Color::White().WithAlpha(0.16f), depth + 2);
    auto* pressable = button.AddComponent<engine::UIButton>();
    pressable->TintTarget(faceSprite);
    if (receiver != nullptr) pressable->ClickMessage(receiver, method, std::move(argument));
    if (!caption.empty()) {
        engine::UILabel* label =
            Label(button, "Caption", {0, 2}, caption, fontSize, Color::White(), depth + 4);
        label->Bold(true);
        label->EffectColor(edge.WithAlpha(0.95f));
    }
    return pressable;
}

GameObject& LobbyStyle::Window(GameObject& parent, const std::string& name, Vector2 size,
                               const std::string& title, int depth, GameObject& receiver,
                               const std::string& closeMethod) {
    GameObject& root = Node(name, parent);
    root.AddComponent<engine::UIPanel>()->Depth(depth);
    Shape(root, "sprDim", ShapeKind::Box, {}, {Define::SCREEN_WIDTH, Define::SCREEN_HEIGHT},
          Color::Black().WithAlpha(0.5f), 0)
        ->RaycastTarget(true);
    Shape(root, "sprFrame", ShapeKind::RoundedBox, {0, -4}, size + Vector2{16, 16}, kInk, 1);
    Shape(root, "sprBack", ShapeKind::RoundedBox, {}, size, kPaper, 1);

    const float top = size.y * 0.5f;
    Shape(root, "sprRibbon", ShapeKind::RoundedBox, {0, top}, {420, 72},
          kOrange * Color(0.7f, 0.7f, 0.7f, 1.0f), 2);
    Shape(root, "sprRibbonFace", ShapeKind::RoundedBox, {0, top + 4}, {412, 64}, kOrange, 3);
    engine::UILabel* caption = Label(root, "labelTitle", {0, top + 6}, title, 36);
    caption->Bold(true);

    Button(root, "btnClose", {size.x * 0.5f - 10.0f, top - 10.0f}, {64, 64}, kRed, "X", &receiver,
           closeMethod, {}, 32);
    return root;
}

GameObject& LobbyStyle::CoinIcon(GameObject& parent, const std::string& name, Vector2 at,
                                 float size, int depth) {
    GameObject& icon = Node(name, parent, at);
    Sprite(icon, ShapeKind::Circle, {size, size}, Color::Rgb(0xD99A1E), depth);
    Shape(icon, "Face", ShapeKind::Circle, {0, 1}, {size * 0.78f, size * 0.78f}, kGold, depth + 1);
    Shape(icon, "Mark", ShapeKind::Star, {0, 1}, {size * 0.5f, size * 0.5f}, Color::Rgb(0xFFF1B8),
          depth + 2);
    return icon;
}

GameObject& LobbyStyle::TicketIcon(GameObject& parent, const std::string& name, Vector2 at,
                                   float size, int depth) {
    GameObject& icon = Node(name, parent, at);
    const Color stub = Color::Rgb(0xFF6F91);
    Sprite(icon, ShapeKind::RoundedBox, {size * 1.3f, size * 0.8f}, stub, depth);
    for (float side : {-1.0f, 1.0f}) {
        Shape(icon, "Notch", ShapeKind::Circle, {side * size * 0.65f, 0},
              {size * 0.3f, size * 0.3f}, kInk, depth + 1);
    }
    Shape(icon, "Mark", ShapeKind::Star, {}, {size * 0.46f, size * 0.46f}, Color::White(),
          depth + 1);
    return icon;
}

engine::UISprite* LobbyStyle::StarRow(GameObject& parent, const std::string& name, Vector2 at,
                                      float starSize, const Color& color, int depth) {
    constexpr int kStars = 5;
    auto* row = Node(name, parent, at).AddComponent<engine::UISprite>();
    row->Sprite(engine::RenderWorld::Get().ShapeRow(ShapeKind::Star, kStars));
    row->Type(engine::UISpriteType::Filled);
    row->FillDirection(engine::UIFillDirection::Horizontal);
    row->Size(starSize * kStars, starSize);
    row->Color(color);
    row->Depth(depth);
    return row;
}

std::string LobbyStyle::Thousands(std::int64_t nValue) {
    const std::string digits = std::to_string(std::llabs(nValue));
    std::string text = nValue < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}
