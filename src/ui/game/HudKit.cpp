#include "ui/game/HudKit.h"

#include "app/Define.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

using engine::Color;
using engine::GameObject;
using engine::UISprite;
using engine::Vector2;

GameObject& HudKit::Root(const char* name, GameObject& parent, int nDepth) {
    GameObject& root = UIBuilder::Node(name, parent);
    MakeRoot(root, nDepth);
    return root;
}

void HudKit::MakeRoot(GameObject& object, int nDepth) {
    object.AddComponent<engine::UIRoot>();
    object.AddComponent<engine::UIPanel>()->Depth(nDepth);
}

UISprite* HudKit::Veil(GameObject& parent, float fAlpha) {
    UISprite* veil = UIBuilder::Shape(parent, "sprVeil", engine::ShapeKind::Box, {},
                                      {Define::SCREEN_WIDTH, Define::SCREEN_HEIGHT},
                                      Color::Black().WithAlpha(fAlpha), 0);
    veil->RaycastTarget(true);
    return veil;
}

UISprite* HudKit::FillBar(GameObject& parent, const char* name, Vector2 at, Vector2 size,
                          const Color& color, int depth) {
    UISprite* bar =
        UIBuilder::Shape(parent, name, engine::ShapeKind::RoundedBox, at, size, color, depth);
    bar->Type(engine::UISpriteType::Filled);
    bar->FillDirection(engine::UIFillDirection::Horizontal);
    return bar;
}

UIBuilder::ButtonLook HudKit::Button(Vector2 size) {
    return {.nFontSize = static_cast<int>(size.y * 0.42f),
            .nDepth = 20,
            .fDrop = 5.0f,
            .fEdgeShade = 0.65f,
            .bShine = false,
            .fCaptionLift = 1.0f,
            .nCaptionAbove = 2,
            .bEdgeShadow = false};
}
