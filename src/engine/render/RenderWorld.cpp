/*
 * Collects cameras, renderers and overlays, caches the sprites they use and draws the frame
 * through a replaceable backend. DrawFrame builds a FrameContext from the main camera, draws the
 * world in sorting order inside the centred game area, then lets the overlays draw on top. Sprites
 * are made on first request and kept by path, shape or key until the backend changes. Cameras,
 * renderers and overlays are held as plain pointers, so they must be removed before they are
 * destroyed.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"

namespace engine {

namespace {
constexpr Color kLetterbox = Color::Rgb(0x101418);
}

// Starting with the null backend gives sizes and texture handles a working source before a real
// one is set.
RenderWorld::RenderWorld() : m_backend(std::make_unique<NullRenderBackend>()) {}
RenderWorld::~RenderWorld() = default;

RenderWorld& RenderWorld::Get() {
    return Engine::Current().Service<RenderWorld>();
}

void RenderWorld::Backend(std::unique_ptr<RenderBackend> backend) {
    // Cached sprites hold texture handles of the old backend, which mean nothing to the new one.
    // Sprites handed out earlier are copies and are not updated.
    m_sprites.clear();
    m_shapes.clear();
    m_shapeRows.clear();
    m_painted.clear();
    m_backend = std::move(backend);
}

void RenderWorld::Add(Camera* camera) {
    m_cameras.push_back(camera);
}
void RenderWorld::Remove(Camera* camera) {
    std::erase(m_cameras, camera);
}
void RenderWorld::Add(Renderer* renderer) {
    // The place in this list decides which of two renderers with equal layer and order is drawn
    // first. Removing one keeps the sequence of the others.
    m_renderers.push_back(renderer);
}
void RenderWorld::Remove(Renderer* renderer) {
    std::erase(m_renderers, renderer);
}
void RenderWorld::Add(Overlay* overlay) {
    m_overlays.push_back(overlay);
}
void RenderWorld::Remove(Overlay* overlay) {
    std::erase(m_overlays, overlay);
}

Sprite RenderWorld::LoadSprite(const std::string& path) {
    if (const auto it = m_sprites.find(path); it != m_sprites.end()) return it->second;
    Sprite sprite;
    if (const auto found = Resources::FullPath(path + ".png")) {
        if (const auto image = Image::Load(*found)) sprite.texture = Upload(*image);
    } else {
        Log::Error("# sprite not found : {}", path);
    }
    // Failures are stored too, as an invalid sprite, so a missing file is searched for and logged
    // only once per path.
    m_sprites[path] = sprite;
    return sprite;
}

Sprite RenderWorld::LoadSpriteOr(const std::string& path, ShapeKind fallback) {
    // An invalid entry left by LoadSprite does not count, so the file is tried again here. The
    // fallback shape is not stored under the path, and a missing file is neither cached nor
    // logged.
    if (const auto it = m_sprites.find(path); it != m_sprites.end() && it->second.Valid()) {
        return it->second;
    }
    if (const auto found = Resources::FullPath(path + ".png")) {
        if (const auto image = Image::Load(*found)) {
            Sprite sprite;
            sprite.texture = Upload(*image);
            m_sprites[path] = sprite;
            return sprite;
        }
    }
    return Shape(fallback);
}

Sprite RenderWorld::Shape(ShapeKind kind, int width, int height) {
    const auto key = std::make_tuple(static_cast<int>(kind), width, height);
    if (const auto it = m_shapes.find(key); it != m_shapes.end()) return it->second;
    Sprite sprite;
    sprite.texture = Upload(Image::Shape(kind, width, height));
    // Scaled by the longer side: a 64 by 32 shape gets 64 pixels per unit and so measures 1 by 0.5
    // units.
    sprite.pixelsPerUnit = static_cast<float>(std::max(width, height));
    m_shapes[key] = sprite;
    return sprite;
}

Sprite RenderWorld::ShapeRow(ShapeKind kind, int count, int size) {
    const auto key = std::make_tuple(static_cast<int>(kind), count, size);
    if (const auto it = m_shapeRows.find(key); it != m_shapeRows.end()) return it->second;
    Sprite sprite;
    sprite.texture = Upload(Image::ShapeRow(kind, count, size));
    // Uses the size of one shape and not the whole row, so the count does not change the scale.
    sprite.pixelsPerUnit = static_cast<float>(size);
    m_shapeRows[key] = sprite;
    return sprite;
}

Sprite RenderWorld::Painted(const std::string& key, int width, int height, float pixelsPerUnit,
                            const std::function<void(Image&)>& paint) {
    // The key alone identifies the picture. Asking again with another size or painter returns the
    // first one, so whatever changes the look belongs in the key.
    if (const auto it = m_painted.find(key); it != m_painted.end()) return it->second;
    Image image;
    image.width = width;
    image.height = height;
    // Without visible pixels the painter is not called, so it must not do work that others depend
    // on. The texture still gets its size for layout.
    if (m_backend->DrawsPixels()) {
        image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
        paint(image);
    }
    Sprite sprite;
    sprite.texture = Upload(image);
    sprite.pixelsPerUnit = pixelsPerUnit;
    m_painted[key] = sprite;
    return sprite;
}

TextureHandle RenderWorld::Upload(const Image& image, bool repeat) {
    return m_backend->CreateTexture(image, repeat);
}

void RenderWorld::Release(TextureHandle texture) {
    // The sprite caches are not touched, so a texture that a cached sprite still uses must not be
    // released here.
    if (texture.Valid()) m_backend->DestroyTexture(texture);
}

PixelRect RenderWorld::GameArea(int windowWidth, int windowHeight) {
    // The smaller ratio lets the whole reference area fit. In a window of reference height but
    // twice the reference width, the scale is min(2, 1) = 1 and half a reference width stays free
    // on each side.
    const float scale = std::min(windowWidth / kReferenceWidth, windowHeight / kReferenceHeight);
    const int width = static_cast<int>(kReferenceWidth * scale + 0.5f);
    const int height = static_cast<int>(kReferenceHeight * scale + 0.5f);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

Vector2 RenderWorld::ScreenToReference(Vector2 screen) {
    const PixelRect area = GameArea(Screen::Width(), Screen::Height());
    const float scale = area.width / kReferenceWidth;
    // Screen y counts up from the bottom, while area.y is measured from the top. With height 721
    // and an area 700 high, area.y is 10 and the bottom margin 11, so the two cannot be swapped.
    const float bottom = static_cast<float>(Screen::Height() - area.y - area.height);
    return {(screen.x - area.x) / scale - kReferenceWidth * 0.5f,
            (screen.y - bottom) / scale - kReferenceHeight * 0.5f};
}

// The inverse of ScreenToReference, with the reference origin at the centre of the game area.
// Change both together.
Vector2 RenderWorld::ReferenceToScreen(Vector2 reference) {
    const PixelRect area = GameArea(Screen::Width(), Screen::Height());
    const float scale = area.width / kReferenceWidth;
    const float bottom = static_cast<float>(Screen::Height() - area.y - area.height);
    return {area.x + (reference.x + kReferenceWidth * 0.5f) * scale,
            bottom + (reference.y + kReferenceHeight * 0.5f) * scale};
}

FrameContext RenderWorld::Context() {
    const int w = m_backend->Width(), h = m_backend->Height();
    const PixelRect area = GameArea(w, h);
    Camera* camera = Camera::Main();
    // The orthographic size is half the view height. Without a camera the view is 0 by 0, and
    // DrawFrame skips the world.
    const float viewHeight = camera != nullptr ? 2.0f * camera->OrthographicSize() : 0.0f;
    return FrameContext{*m_backend,
                        area.width / kReferenceWidth,
                        {area.x + area.width * 0.5f, area.y + area.height * 0.5f},
                        camera,
                        camera != nullptr ? camera->transform().Position().XY() : Vector2{},
                        camera != nullptr ? viewHeight * camera->Aspect() : 0.0f,
                        viewHeight};
}

void RenderWorld::DrawFrame() {
    FrameContext frame = Context();
    // Comes before the clip is set. Later drawing is confined to the game area, so the bars around
    // it keep this colour.
    m_backend->BeginFrame(kLetterbox);
    const PixelRect area = GameArea(m_backend->Width(), m_backend->Height());
    m_backend->Clip(area);
    if (frame.camera != nullptr) DrawWorld(frame);
    // Loops over a copy, so an overlay may add or remove overlays while drawing. One removed
    // meanwhile is still called this frame and has to live until then.
    for (Overlay* overlay : std::vector<Overlay*>(m_overlays)) overlay->DrawOverlay(frame);
    m_backend->Clip(std::nullopt);
    m_backend->EndFrame();
}

void RenderWorld::DrawWorld(FrameContext& frame) {
    // The camera's background fills the game area.
    const Color& sky = frame.camera->BackgroundColor();
    const PixelRect area = GameArea(m_backend->Width(), m_backend->Height());
    const float x0 = static_cast<float>(area.x), y0 = static_cast<float>(area.y);
    const float x1 = x0 + area.width, y1 = y0 + area.height;
    const Vertex quad[4] = {
        {{x0, y0}, sky, {}}, {{x1, y0}, sky, {}}, {{x1, y1}, sky, {}}, {{x0, y1}, sky, {}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // The empty handle has id -1 and is therefore invalid, which makes the backend draw plain
    // colour. This goes first so that all renderers land on top of it.
    m_backend->DrawGeometry({}, quad, indices);

    struct Entry {
        int layer;
        int order;
        std::size_t sequence;
        Renderer* renderer;
    };
    std::vector<Entry> visible;
    visible.reserve(m_renderers.size());
    for (std::size_t i = 0; i < m_renderers.size(); ++i) {
        Renderer* r = m_renderers[i];
        if (!r->IsActiveAndEnabled()) continue;
        // The layer index is looked up once per renderer here instead of in each comparison of the
        // sort.
        visible.push_back({SortingLayers::Index(r->SortingLayerName()), r->SortingOrder(), i, r});
    }
    // std::sort may reorder equal entries, which would make overlapping renderers flicker. The
    // sequence makes each key unique: (1, 0, 5) comes before (1, 2, 3), and both before (2, -4,
    // 0).
    std::sort(visible.begin(), visible.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.layer, a.order, a.sequence) < std::tie(b.layer, b.order, b.sequence);
    });
    for (const Entry& e : visible) e.renderer->Render(frame);
}

}  // namespace engine
