// The UI of the running engine as a whole: the enabled roots and event systems, the list of
// their widgets in drawing order (panel depth, widget depth, creation), which is drawn as an
// overlay over the world and searched from the top for the pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Color.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIRoot;
class UIWidget;
class UIEventSystem;

// One widget as it is drawn this frame.
struct UIDrawItem {
    UIWidget* widget;
    int panelDepth;
    float alpha;                 // the product of the alphas of the panels above it
    std::optional<UIRect> clip;  // reference coordinates; the panels' clips intersected
};

class UIScreen final : public EngineService, public Overlay {
  public:
    static UIScreen& Get();

    void Add(UIRoot* root);
    void Remove(UIRoot* root);
    const std::vector<UIRoot*>& Roots() const { return m_roots; }
    void Add(UIEventSystem* events);
    void Remove(UIEventSystem* events);
    const std::vector<UIEventSystem*>& EventSystems() const { return m_eventSystems; }

    // The active widgets below those roots, bottom first.
    static std::vector<UIDrawItem> Collect(std::span<UIRoot* const> roots);
    // The topmost raycast target below those roots under a point in reference coordinates,
    // outside the clipped-away parts; nullptr when there is none.
    static UIWidget* Raycast(std::span<UIRoot* const> roots, Vector2 reference);

    void DrawOverlay(FrameContext& frame) override;

    // The ring round a focused button: reference pixels off its edge, its width, its colour.
    static constexpr float kFocusGap = 5.0f;
    static constexpr float kFocusWidth = 5.0f;
    static constexpr Color kFocusColor = Color::Rgb(0xFFE34D);

  private:
    void DrawFocusRings(FrameContext& frame) const;

    std::vector<UIRoot*> m_roots;
    std::vector<UIEventSystem*> m_eventSystems;
};

}  // namespace engine
