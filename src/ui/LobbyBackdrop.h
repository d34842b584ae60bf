// The lobby's living background: sky, hills and ground in a theme's colours, a Tekko
// swinging on its rope under a hook, and the game's title with the build's version.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
class GameObject;
struct Color;
}  // namespace engine

class LobbyBackdrop : public engine::Component {
  public:
    explicit LobbyBackdrop(int nThema = 1) : m_nThema(nThema) {}

    void Awake() override;
    void Update() override;

    // Dresses the swinging Tekko in a character's colour.
    void BodyColor(const engine::Color& color);

  private:
    void BuildLandscape();
    void BuildSwinger();
    void BuildTitle();

    int m_nThema;
    float m_fSwingTime = 0.0f;
    engine::Ref<engine::GameObject> m_swinger;
    engine::Ref<engine::LineRenderer> m_rope;
};
