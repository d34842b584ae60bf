#include "ui/game/HudKit.h"

#include "app/Define.h"
#include "engine/core/Engine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

using engine::Color;
using engine::GameObject;
using engine::UILabel;
using engine::UISprite;
using engine::Vector2;

GameObject& HudKit::Node(const char* name, GameObject& parent, Vector2 at) {
    GameObject& node = engine::NewObject(name, &parent);
    node.transform().LocalPosition(at);
    return node;
}

GameObject& HudKit::Root(const char* name, GameObject& parent, int nDepth) {
    GameObject& root = Node(name, parent);
    MakeRoot(root, nDepth);
    return root;
}

void HudKit::MakeRoot(GameObject& object, int nDepth) {
    object.AddComponent<engine::UIRoot>();
    object.AddComponent<engine::UIPanel>()->Depth(nDepth);
}

UISprite* HudKit::Shape(GameObject& parent, const char* name, engine::ShapeKind kind, Vector2 at,
                        Vector2 size, const Color& color, int depth) {
    auto* sprite = Node(name, parent, at).AddComponent<UISprite>();
    sprite->Shape(kind);
    sprite->Size(size.x, size.y);
    sprite->Color(color);
    sprite->Depth(depth);
    return sprite;
}

UISprite* HudKit::Veil(GameObject& parent, float fAlpha) {
    UISprite* veil =
        Shape(parent, "sprVeil", engine::ShapeKind::Box, {},
              {Define::SCREEN_WIDTH, Define::SCREEN_HEIGHT}, Color::Black().WithAlpha(fAlpha), 0);
    veil->RaycastTarget(true);
    return veil;
}

UISprite* HudKit::FillBar(GameObject& parent, const char* name, Vector2 at, Vector2 size,
                          const Color& color, int depth) {
    UISprite* bar = Shape(parent, name, engine::ShapeKind::RoundedBox, at, size, color, depth);
    bar->Type(engine::UISpriteType::Filled);
    bar->FillDirection(engine::UIFillDirection::Horizontal);
    return bar;
}

UILabel* HudKit::Label(GameObject& parent, const char* name, Vector2 at, int nFontSize,
                       const Color& color, int depth, const std::string& text, Anchor anchor,
                       bool bBold) {
    auto* label = Node(name, parent, at).AddComponent<UILabel>();
    label->FontSize(nFontSize);
    label->Bold(bBold);
    label->Color(color);
    label->Depth(depth);
    label->Effect(engine::UITextEffect::Shadow);
    const float fPivotX = anchor == Anchor::Left ? 0.0f : anchor == Anchor::Right ? 1.0f : 0.5f;
    label->Pivot({fPivotX, 0.5f});
    label->Text(text);
    return label;
}

GameObject& HudKit::Button(GameObject& parent, const char* name, Vector2 at, Vector2 size,
                           const Color& face, const std::string& caption, GameObject& receiver,
                           const char* method) {
    GameObject& root = Node(name, parent, at);
    const Color edge{face.r * 0.65f, face.g * 0.65f, face.b * 0.65f, 1.0f};
    Shape(root, "sprEdge", engine::ShapeKind::RoundedBox, {0, -5}, size, edge, 20);
    UISprite* top = Shape(root, "sprFace", engine::ShapeKind::RoundedBox, {}, size, face, 21);
    auto* button = root.AddComponent<engine::UIButton>();
    button->TintTarget(top);
    button->ClickMessage(&receiver, method);
    Label(root, "labelCaption", {0, 1}, static_cast<int>(size.y * 0.42f), Color::White(), 22,
          caption, Anchor::Center, true);
    return root;
}
