/*
 * Combines UIBuilder's shapes, labels and buttons into the larger pieces that screens share. The
 * functions keep no state: each works under the object it is given, and those that build something
 * return the part a caller may need later. Fixed depths decide the stacking inside a screen, from
 * the veil at 0 through a card's frame and face at 1 and 2 to badges at 10 and buttons at 20.
 */
#include "ui/game/HudKit.h"

#include "app/Define.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::UISprite;
using engine::Vector2;

GameObject& HudKit::Root(const char* name, GameObject& parent, int nDepth) {
    GameObject& root = UIBuilder::Node(name, parent);
    MakeRoot(root, nDepth);
    return root;
}

// Separate from Root so that an object made elsewhere, such as a template's root, can become a
// screen too.
void HudKit::MakeRoot(GameObject& object, int nDepth) {
    object.AddComponent<engine::UIRoot>();
    object.AddComponent<engine::UIPanel>()->Depth(nDepth);
}

UISprite* HudKit::Veil(GameObject& parent, float fAlpha) {
    UISprite* veil = UIBuilder::Shape(parent, "sprVeil", ShapeKind::Box, {},
                                      {Define::SCREEN_WIDTH, Define::SCREEN_HEIGHT},
                                      Color::Black().WithAlpha(fAlpha), 0);
    // Being a raycast target is what makes the veil stop presses; its colour alone would only
    // darken the view.
    veil->RaycastTarget(true);
    return veil;
}

GameObject& HudKit::Card(GameObject& root, const char* name, Vector2 size) {
    GameObject& panel = UIBuilder::Node(name, root);
    Veil(panel, 0.55f);
    UIBuilder::Shape(panel, "sprFrame", ShapeKind::RoundedBox, {}, size, UIBuilder::kNight, 1);
    // The face is 16 smaller each way, which leaves an 8 wide border of the frame showing. A card
    // of 720 by 520 gets a face of 704 by 504.
    UIBuilder::Shape(panel, "sprPanel", ShapeKind::RoundedBox, {}, {size.x - 16, size.y - 16},
                     UIBuilder::kInk, 2);
    panel.SetActive(false);
    return panel;
}

GameObject& HudKit::Badge(GameObject& parent, const char* name, Vector2 at, Vector2 size,
                          const Color& color, const char* caption) {
    GameObject& badge = UIBuilder::Node(name, parent, at);
    UIBuilder::Shape(badge, "sprBack", ShapeKind::RoundedBox, {}, size, color, 10);
    // The caption's size follows the badge's height and is cut to a whole number: 44 high gives
    // 24, and 30 high gives 16.
    UIBuilder::Label(badge, "labelCaption", {0, 1}, caption, static_cast<int>(size.y * 0.55f),
                     Color::White(), 11, UIBuilder::Shadow::Hard, UIBuilder::Anchor::Center, true);
    return badge;
}

GameObject& HudKit::Headline(GameObject& panel, const char* name, float y, const char* caption,
                             const Color& color) {
    GameObject& line = UIBuilder::Label(panel, name, {0, y}, caption, 48, color, 10,
                                        UIBuilder::Shadow::Hard, UIBuilder::Anchor::Center, true)
                           ->gameObject();
    line.SetActive(false);
    return line;
}

UISprite* HudKit::FillBar(GameObject& parent, const char* name, Vector2 at, Vector2 size,
                          const Color& color, int depth) {
    UISprite* bar = UIBuilder::Shape(parent, name, ShapeKind::RoundedBox, at, size, color, depth);
    bar->Type(engine::UISpriteType::Filled);
    bar->FillDirection(engine::UIFillDirection::Horizontal);
    return bar;
}

UIBuilder::ButtonLook HudKit::Button(Vector2 size) {
    // Designated initialisers must follow the order in which ButtonLook declares its fields. The
    // font size is cut to a whole number, so a button 66 high gets 27.
    return {.nFontSize = static_cast<int>(size.y * 0.42f),
            .nDepth = 20,
            .fDrop = 5.0f,
            .fEdgeShade = 0.65f,
            .bShine = false,
            .fCaptionLift = 1.0f,
            .nCaptionAbove = 2,
            .bEdgeShadow = false};
}

engine::UIButton* HudKit::FlatButton(GameObject& parent, const char* name, Vector2 at, Vector2 size,
                                     const Color& face, const char* caption, GameObject& receiver,
                                     const char* method) {
    return UIBuilder::Button(parent, name, at, size, face, caption, &receiver, method, {},
                             Button(size));
}
