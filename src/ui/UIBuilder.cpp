/*
 * Creates interface objects and sets them up in one call, so that screens share one look. Node
 * makes and places the object, Sprite puts a shape on an existing one, and Shape, Label and Button
 * are built from these. Places are relative to the parent, and the component is returned for
 * further changes. Button layers several pieces by depth, so neighbours must allow for the range
 * it takes up.
 */
#include "ui/UIBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vector2;

GameObject& UIBuilder::Node(const std::string& name, GameObject& parent, Vector2 at) {
    GameObject& object = engine::NewObject(name, &parent);
    object.transform().LocalPosition(at);
    return object;
}

engine::UISprite* UIBuilder::Sprite(GameObject& object, ShapeKind kind, Vector2 size,
                                    const Color& color, int depth) {
    auto* sprite = object.AddComponent<engine::UISprite>();
    sprite->Shape(kind);
    sprite->Size(size.x, size.y);
    sprite->Color(color);
    sprite->Depth(depth);
    return sprite;
}

engine::UISprite* UIBuilder::Shape(GameObject& parent, const std::string& name, ShapeKind kind,
                                   Vector2 at, Vector2 size, const Color& color, int depth) {
    return Sprite(Node(name, parent, at), kind, size, color, depth);
}

engine::UILabel* UIBuilder::Label(GameObject& parent, const std::string& name, Vector2 at,
                                  const std::string& text, int size, const Color& color, int depth,
                                  Shadow shadow, Anchor anchor, bool bBold) {
    auto* label = Node(name, parent, at).AddComponent<engine::UILabel>();
    label->Text(text);
    label->FontSize(size);
    label->Bold(bBold);
    label->Color(color);
    label->Depth(depth);
    // The pivot is the point of the text that sits on its place, so a left-anchored label grows to
    // the right as its text gets longer.
    const float fPivotX = anchor == Anchor::Left ? 0.0f : anchor == Anchor::Right ? 1.0f : 0.5f;
    label->Pivot({fPivotX, 0.5f});
    if (shadow == Shadow::Hard) {
        label->Effect(engine::UITextEffect::Shadow);
    } else if (color.r + color.g + color.b > 1.5f) {
        label->Effect(engine::UITextEffect::Shadow);
        label->EffectColor(Color::Black().WithAlpha(0.45f));
    }
    return label;
}

engine::UIButton* UIBuilder::Button(GameObject& parent, const std::string& name, Vector2 at,
                                    Vector2 size, const Color& face, const std::string& caption,
                                    GameObject* receiver, const std::string& method,
                                    std::any argument, const ButtonLook& look) {
    GameObject& button = Node(name, parent, at);
    const float shade = look.fEdgeShade;
    // Darkens the colour and keeps its alpha: at the default shade of 0.68, a channel of 0.5
    // becomes 0.34.
    const Color edge = face * Color(shade, shade, shade, 1.0f);
    // As large as the face but fDrop lower, so just that strip shows beneath it. With the default
    // look the layers are edge 2, face 3, shine 4 and caption 6, which leaves 5 for an icon.
    Shape(button, "Edge", ShapeKind::RoundedBox, {0, -look.fDrop}, size, edge, look.nDepth);
    engine::UISprite* faceSprite =
        Sprite(button, ShapeKind::RoundedBox, size, face, look.nDepth + 1);
    // A lighter band across the top half makes the face look rounded.
    if (look.bShine) {
        Shape(button, "Shine", ShapeKind::RoundedBox, {0, size.y * 0.18f},
              {size.x - 12.0f, size.y * 0.42f}, Color::White().WithAlpha(0.16f), look.nDepth + 2);
    }
    auto* pressable = button.AddComponent<engine::UIButton>();
    pressable->TintTarget(faceSprite);
    if (receiver != nullptr) pressable->ClickMessage(receiver, method, std::move(argument));
    // Without a caption there is no "Caption" child, so callers that look it up must pass some
    // text.
    if (!caption.empty()) {
        engine::UILabel* label = Label(
            button, "Caption", {0, look.fCaptionLift}, caption, look.nFontSize, Color::White(),
            look.nDepth + look.nCaptionAbove, look.bEdgeShadow ? Shadow::Soft : Shadow::Hard);
        label->Bold(true);
        // Recolours the shadow that Label has already given the white text under Shadow::Soft; the
        // colour must therefore be set after it.
        if (look.bEdgeShadow) label->EffectColor(edge.WithAlpha(0.95f));
    }
    return pressable;
}

engine::UIButton* UIBuilder::Button(GameObject& parent, const std::string& name, Vector2 at,
                                    Vector2 size, const Color& face, const std::string& caption,
                                    GameObject* receiver, const std::string& method,
                                    std::any argument) {
    return Button(parent, name, at, size, face, caption, receiver, method, std::move(argument),
                  ButtonLook{});
}
