/*
 * Checks cameras, drawing order, generated geometry, particles, animated poses and text in a game
 * without a window. Tests that look at geometry hand RenderWorld a RecordingBackend, call
 * DrawFrame and read back the recorded calls, of which the first is the sky. RenderWorld takes
 * ownership of the backend, so each such test keeps a plain pointer from before the move. The
 * others act on components directly and read their state, running frames only where time has to
 * pass.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "support/HeadlessGame.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// A backend that keeps what it was asked to draw.
class RecordingBackend : public engine::NullRenderBackend {
  public:
    // Holds copies, because the spans passed to DrawGeometry need not outlive the call.
    struct Call {
        int texture;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Call> calls;
    // Claims to draw so that it is given the vertices; a backend that answers false only hears how
    // many triangles there were.
    bool DrawsPixels() const override { return true; }
    void DrawGeometry(engine::TextureHandle texture, std::span<const engine::Vertex> vertices,
                      std::span<const int> indices) override {
        calls.push_back(
            {texture.id, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
};

// The size is half the visible height in world units: with size 5 at y = 4, the top edge lies at y
// = 9. The tag is set so that the camera serves as the main one, and the engine keeps the object.
engine::Camera& MakeCamera(Vector3 at, float size) {
    engine::GameObject& object = engine::NewObject("Main Camera");
    object.Tag("MainCamera");
    object.transform().LocalPosition(at);
    auto* camera = object.AddComponent<engine::Camera>();
    camera->OrthographicSize(size);
    return *camera;
}

}  // namespace

TEST(Camera, ConversionsRoundTrip) {
    testing_support::HeadlessGame game({.screenWidth = 1000, .screenHeight = 1000});  // letterboxed
    engine::Camera& camera = MakeCamera({10, 4, -10}, 5);
    EXPECT_EQ(engine::Camera::Main(), &camera);

    const Vector3 centre = camera.WorldToViewportPoint({10, 4, 0});
    EXPECT_NEAR(centre.x, 0.5f, 1e-6);
    EXPECT_NEAR(centre.y, 0.5f, 1e-6);
    // The camera stands at z = -10 and the point at z = 0, hence 10.
    EXPECT_NEAR(centre.z, 10.0f, 1e-6);  // depth in front of the camera
    // Half the height is 5, so half the width is 5 * 16 / 9, about 8.89. The point (18.89, 9) is
    // then the top right corner of the view, (1, 1) in viewport terms.
    const Vector3 corner = camera.WorldToViewportPoint({10 + 5 * 16.0f / 9.0f, 9, 0});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5);

    // The points include some outside the view and one off the z = 0 plane; the conversions must
    // neither clamp nor lose the depth.
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{13.5f, -2.25f, 3}, Vector3{-40, 80, 0}}) {
        const Vector3 viaViewport = camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p));
        const Vector3 viaScreen = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p));
        for (const Vector3& q : {viaViewport, viaScreen}) {
            EXPECT_NEAR(q.x, p.x, 1e-3);
            EXPECT_NEAR(q.y, p.y, 1e-3);
            EXPECT_NEAR(q.z, p.z, 1e-3);
        }
    }
    // The 16:9 game area sits in the middle of the square window.
    const Vector3 bottomLeft = camera.ViewportToScreenPoint({0, 0, 0});
    EXPECT_NEAR(bottomLeft.x, 0.0f, 0.5f);
    // A width of 1000 gives a height of 1000 * 9 / 16 = 562.5, taken as 562 rows here. The rest is
    // split evenly, leaving 219 pixels below the picture; the tolerance of 0.5 covers the
    // rounding.
    EXPECT_NEAR(bottomLeft.y, (1000 - 562) / 2.0f, 0.5f);
    // The middle of the window is the origin of the reference coordinates.
    const Vector2 reference = engine::RenderWorld::ScreenToReference({500, 500});
    EXPECT_NEAR(reference.x, 0.0f, 1e-3);
    EXPECT_NEAR(reference.y, 0.0f, 0.5f);
}

TEST(RenderWorld, DrawsByLayerAndOrderAndSkipsHidden) {
    testing_support::HeadlessGame game;
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* recorder = backend.get();
    engine::RenderWorld::Get().Backend(std::move(backend));
    // Layers are listed from back to front, and the order number only decides within a layer.
    engine::SortingLayers::Define({"Background", "Default", "Front"});
    MakeCamera({0, 0, -10}, 5);

    auto addSprite = [](const char* name, const char* layer, int order) {
        auto* r = engine::NewObject(name).AddComponent<engine::SpriteRenderer>();
        r->Sprite(engine::RenderWorld::Get().Shape(engine::ShapeKind::Circle, 8, 8));
        r->SortingLayerName(layer);
        r->SortingOrder(order);
        return r;
    };
    // The sprites are created in another order than they should be drawn in, so drawing by age
    // would fail the test.
    auto* front = addSprite("front", "Front", 0);
    auto* back2 = addSprite("back2", "Background", 2);
    auto* back1 = addSprite("back1", "Background", 1);
    auto* hidden = addSprite("hidden", "Default", 0);
    // The object is switched off before the frame; otherwise its sprite would make a fifth call.
    hidden->gameObject().SetActive(false);

    engine::RenderWorld::Get().DrawFrame();
    ASSERT_EQ(recorder->calls.size(), 4u);  // the sky, then three sprites
    EXPECT_EQ(recorder->calls[1].texture, back1->Sprite().texture.id);
    EXPECT_EQ(recorder->calls[2].texture, back2->Sprite().texture.id);
    EXPECT_EQ(recorder->calls[3].texture, front->Sprite().texture.id);
    // The layer table is shared by the whole process, so the extra names are removed for the tests
    // that follow.
    engine::SortingLayers::Define({"Default"});
}

TEST(LineRenderer, WidthRunsFromStartToEnd) {
    testing_support::HeadlessGame game;
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* recorder = backend.get();
    engine::RenderWorld::Get().Backend(std::move(backend));
    MakeCamera({0, 0, -10}, 3.6f);  // 100 window pixels a world unit at 1280 x 720

    auto* line = engine::NewObject("Rope").AddComponent<engine::LineRenderer>();
    // Three points make two segments, with a pair of vertices across the line at each point: six
    // vertices in all.
    line->SetPositions({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    line->Width(0.2f, 0.0f);
    engine::RenderWorld::Get().DrawFrame();
    ASSERT_EQ(recorder->calls.size(), 2u);
    const auto& v = recorder->calls[1].vertices;
    ASSERT_EQ(v.size(), 6u);
    // Positions are in window pixels: 0.2 units * 100 gives 20. At the middle point the width is
    // 0.1 units, or 10 pixels, and at the end it is 0. The absolute value leaves open which vertex
    // of a pair is the upper one.
    EXPECT_NEAR(std::fabs(v[0].position.y - v[1].position.y), 20.0f, 0.1f);  // 0.2 units wide
    EXPECT_NEAR(std::fabs(v[2].position.y - v[3].position.y), 10.0f, 0.1f);  // halfway
    EXPECT_NEAR(std::fabs(v[4].position.y - v[5].position.y), 0.0f, 0.1f);
    // Two segments of two triangles with three indices each.
    EXPECT_EQ(recorder->calls[1].indices.size(), 12u);
}

TEST(ParticleSystem, BurstLivesForItsLifetime) {
    testing_support::HeadlessGame game;
    auto* particles = engine::NewObject("Puff").AddComponent<engine::ParticleSystem>();
    // Set before Play, which emits the burst at once: the count is already 8 before a frame has
    // run.
    particles->Settings().burstCount = 8;
    particles->Settings().lifetime = 0.5f;
    particles->Play();
    EXPECT_EQ(particles->ParticleCount(), 8);
    EXPECT_TRUE(particles->IsPlaying());
    // The two checks enclose the lifetime for a frame of about 0.02 seconds: 24 frames make 0.48
    // and 26 make 0.52, either side of 0.5. A different frame time would need other counts.
    game.RunFrames(24);
    EXPECT_EQ(particles->ParticleCount(), 8);
    game.RunFrames(2);
    EXPECT_EQ(particles->ParticleCount(), 0);
    EXPECT_FALSE(particles->IsPlaying());
}

TEST(Animator, TriggersChangeThePoseOnlyWhileEnabled) {
    testing_support::HeadlessGame game;
    engine::GameObject& body = engine::NewObject("Body");
    engine::GameObject& arm = engine::NewObject("Arm", &body);
    auto* animator = body.AddComponent<engine::Animator>();
    // A pose finds its target by the name of the child object, so "Arm" must match the object made
    // above.
    animator->AddState({"Stand", 1.0f, {{"Arm", {0, 1, 0}, 0, {1, 1}}}});
    animator->AddState({"CartRide", 0.5f, {{"Arm", {1, 0, 0}, 90, {1, 1}}}});
    // The trigger is fired from Stand below, although this transition does not name that state.
    animator->AddTransition({"CartRide", "", "CartRide"});
    animator->Play("Stand");
    // Play sets the pose at once; no frame is run in this test.
    EXPECT_EQ(arm.transform().LocalPosition(), (Vector3{0, 1, 0}));

    animator->SetTrigger("CartRide");
    EXPECT_EQ(animator->CurrentState(), "CartRide");
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.5f);
    EXPECT_EQ(arm.transform().LocalRotation(), 90.0f);

    animator->Enabled(false);
    arm.transform().LocalPosition({5, 5, 0});
    // The state still changes while the animator is disabled, as the last check shows; only the
    // pose is held back.
    animator->Play("Stand");
    EXPECT_EQ(arm.transform().LocalPosition(), (Vector3{5, 5, 0}));  // physics owns it now
    // A trigger without a transition leaves the current state as it is.
    animator->SetTrigger("Unknown");
    EXPECT_EQ(animator->CurrentState(), "Stand");
}

TEST(Text, MeasuresWithoutAWindow) {
    testing_support::HeadlessGame game;
    engine::TextRenderer& text = engine::RenderWorld::Get().Text();
    ASSERT_TRUE(text.Available());
    const Vector2 one = text.Measure("Tekko", 24);
    const Vector2 two = text.Measure("Tekko\nTekko", 24);
    EXPECT_GT(one.x, 30.0f);
    // Two equal lines are as wide as one and twice as high, so the width is that of a line and the
    // heights add up.
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_FLOAT_EQ(two.y, 2 * one.y);
    const engine::Image image = text.Render("Tekko", 24);
    // The measured width is cut to whole pixels, not rounded up.
    EXPECT_EQ(image.width, static_cast<int>(one.x));
    bool inked = false;
    // At least one pixel must have a top byte above 128, so a blank image of the right size does
    // not pass.
    for (std::uint32_t p : image.pixels) inked = inked || (p >> 24) > 128;
    EXPECT_TRUE(inked);
}

// DejaVu has no Hangul, kana or kanji: a face of its own draws them, so that two different
// characters print differently rather than as the same empty box.
TEST(Text, HangulKanaAndKanjiDrawInTheFallbackFace) {
    testing_support::HeadlessGame game;
    engine::TextRenderer& text = engine::RenderWorld::Get().Text();
    ASSERT_TRUE(text.Available());
    for (const auto& [one, other] : {std::pair{"가", "나"}, {"あ", "い"}, {"終", "了"}}) {
        SCOPED_TRACE(one);
        // Both weights are checked, since regular and bold text could differ in the glyphs they
        // have.
        for (const bool bold : {false, true}) {
            EXPECT_TRUE(text.MissingGlyphs(one, bold).empty());
            EXPECT_NE(text.Render(one, 32, bold).pixels, text.Render(other, 32, bold).pixels);
        }
        // Within a line of Latin text, on the same line.
        const std::string mixed = std::string("OK ") + one;
        EXPECT_FLOAT_EQ(text.Measure(mixed, 32).y, text.Measure(one, 32).y);
        EXPECT_GT(text.Measure(mixed, 32).x, text.Measure(one, 32).x);
    }
    // U+E000 lies in the private use area and has no glyph here. The line break is not reported as
    // missing, though it draws nothing.
    EXPECT_EQ(text.MissingGlyphs("a\ue000b\nc"), std::vector<char32_t>{0xE000});
}

TEST(MeshRenderer, WithoutAWindowCountsTheTrianglesAWindowIsGiven) {
    testing_support::HeadlessGame game;
    MakeCamera({0, 0, -10}, 5);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{0, 0}, {2.5f, 0}, {2.5f, 1.5f}, {0, 1.5f}};
    // The texture coordinates run past 1, so the texture repeats 2.5 times across and 1.5 times
    // up.
    mesh->uv = {{0, 0}, {2.5f, 0}, {2.5f, 1.5f}, {0, 1.5f}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    engine::GameObject& object = engine::NewObject("mesh");
    object.AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    object.AddComponent<engine::MeshRenderer>();

    // The null backend takes no vertices, and still hears of every triangle.
    auto& null = static_cast<engine::NullRenderBackend&>(engine::RenderWorld::Get().Backend());
    ASSERT_FALSE(null.DrawsPixels());
    // TrianglesDrawn is a running total, so the frame's share is the difference between two
    // readings.
    const int before = null.TrianglesDrawn();
    engine::RenderWorld::Get().DrawFrame();
    // Has to be worked out before the backend is replaced below; the reference is not used after
    // that.
    const int unseen = null.TrianglesDrawn() - before - 2;  // less the sky

    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* recorder = backend.get();
    engine::RenderWorld::Get().Backend(std::move(backend));
    engine::RenderWorld::Get().DrawFrame();
    ASSERT_EQ(recorder->calls.size(), 2u);
    const RecordingBackend::Call& drawn = recorder->calls[1];
    // Both frames show the same scene, so the number reported without vertices must equal a third
    // of the recorded indices.
    EXPECT_EQ(unseen, static_cast<int>(drawn.indices.size() / 3));
    // The mesh itself has two triangles; more than that shows that it was split where the texture
    // repeats.
    EXPECT_GT(unseen, 2);  // cut at the texture's repeats
    // An index at or past the end would make the backend read beyond the vertices of its call.
    for (int index : drawn.indices) ASSERT_LT(index, static_cast<int>(drawn.vertices.size()));
}
