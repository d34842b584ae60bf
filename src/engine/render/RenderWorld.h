// Everything drawn by the running engine: the backend, the cameras and renderers that exist,
// the overlays drawn over the world (the UI), and the textures made so far.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FrameContext.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"

namespace engine {

class Camera;
class Renderer;

// Something drawn after the world, in reference coordinates (the UI).
class Overlay {
  public:
    virtual ~Overlay() = default;
    virtual void DrawOverlay(FrameContext& frame) = 0;
};

class RenderWorld final : public EngineService {
  public:
    RenderWorld();
    ~RenderWorld() override;

    static RenderWorld& Get();

    RenderBackend& Backend() { return *m_backend; }
    // Swaps the backend; textures made before are dropped, so do it before loading any.
    void Backend(std::unique_ptr<RenderBackend> backend);

    void Add(Camera* camera);
    void Remove(Camera* camera);
    const std::vector<Camera*>& Cameras() const { return m_cameras; }
    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    void Add(Overlay* overlay);
    void Remove(Overlay* overlay);

    // A picture under resources (e.g. "Sprites/Stage/Rock"), loaded once; an invalid
    // sprite, with an error line, when it is missing.
    Sprite LoadSprite(const std::string& path);
    // The picture, or the shape when there is no such picture (said once at debug level).
    Sprite LoadSpriteOr(const std::string& path, ShapeKind fallback);
    // A white shape to tint, made once per kind and size.
    Sprite Shape(ShapeKind kind, int width = 64, int height = 64);
    // A row of count such shapes, size pixels each, made once per kind, count and size.
    Sprite ShapeRow(ShapeKind kind, int count, int size = 64);
    // A picture of width x height pixels painted by code, made once per key. Only a backend
    // that shows pixels has it painted; the null backend gets its size alone.
    Sprite Painted(const std::string& key, int width, int height, float pixelsPerUnit,
                   const std::function<void(Image&)>& paint);
    TextureHandle Upload(const Image& image, bool repeat = false);
    void Release(TextureHandle texture);
    TextRenderer& Text() { return m_text; }

    // The game area inside a window: the largest 16:9 rectangle, centred.
    static PixelRect GameArea(int windowWidth, int windowHeight);
    // A screen point (pixels, origin bottom-left, as the pointer reports it) in reference
    // coordinates (origin at the centre, y up, 1280 x 720).
    static Vector2 ScreenToReference(Vector2 screen);
    static Vector2 ReferenceToScreen(Vector2 reference);

    // Draws one frame: the main camera's world, then the overlays.
    void DrawFrame();
    // Builds the context of a frame drawn now (also used to map the pointer).
    FrameContext Context();

  private:
    void DrawWorld(FrameContext& frame);

    std::unique_ptr<RenderBackend> m_backend;
    std::vector<Camera*> m_cameras;
    std::vector<Renderer*> m_renderers;
    std::vector<Overlay*> m_overlays;
    std::map<std::string, Sprite> m_sprites;
    std::map<std::tuple<int, int, int>, Sprite> m_shapes;
    std::map<std::tuple<int, int, int>, Sprite> m_shapeRows;
    std::map<std::string, Sprite> m_painted;
    TextRenderer m_text;
};

}  // namespace engine
