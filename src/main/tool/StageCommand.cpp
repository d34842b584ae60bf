// "tekko-tool stage render --level N FILE": assembles a stage the way the level scene does
// and saves a picture of the whole of it (blocks, finish line, camera band) for review.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "main/tool/ToolCommand.h"
#include "modes/GameSettings.h"
#include "stage/Block.h"
#include "stage/StageManager.h"
#include "stage/ThemePalette.h"
#include "tables/TableManager.h"

namespace {

// RunStage does not print this text itself; it is handed to the command object at the end.
constexpr const char* kUsage =
    "usage: tekko-tool stage render --level N FILE [--resources DIR]\n"
    "\n"
    "Builds level N of the stage table from the block templates and saves it as a PNG: the\n"
    "blocks' shapes, the finish line (red) and the camera band (yellow top, cyan bottom).\n"
    "Exits 0 when saved, 1 when the stage does not build, 2 on bad usage or when the stage\n"
    "would be a picture larger than 16384 x 4096 px.\n";

// Scale of the picture on both axes. At 6 px per unit the width limit of 16384 allows about 2730
// world units, the 30 units of margin included.
constexpr float kPixelsPerUnit = 6.0f;
// The largest picture made. The shipped stages take at most 1560 x 315 px; a stage far past
// that is refused rather than given gigabytes of pixels.
constexpr int kMaxWidth = 16384;
constexpr int kMaxHeight = 4096;

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "tekko-tool stage: %s\n", why.c_str());
    return kToolBadUsage;
}

// An RGBA picture, four bytes per pixel with the top row first. x0 and y0 are the world point at
// its lower left corner. Width, height and pixels have to agree before anything is drawn, since
// Put checks its bounds against width and height alone.
struct Canvas {
    int width = 0;
    int height = 0;
    float x0 = 0.0f;
    float y0 = 0.0f;
    std::vector<unsigned char> pixels;

    float Px(float x) const { return (x - x0) * kPixelsPerUnit; }
    // World y grows upwards and rows grow downwards, so the axis is flipped. With height 315, y0
    // maps to 315, just below the last row, and y0 + 1 maps to 309.
    float Py(float y) const { return static_cast<float>(height) - (y - y0) * kPixelsPerUnit; }
    void Put(int x, int y, const engine::Color& c) {
        // Drawing code may pass points outside the picture; they are dropped here.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        const float a = c.a;
        const float rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            // Blends the colour over what is there by its alpha. A channel of 1.0 at alpha 0.5
            // over a byte of 100 gives 127.5 + 50, stored as 177.
            p[i] = static_cast<unsigned char>(
                std::clamp(rgb[i] * a * 255.0f + p[i] * (1 - a), 0.0f, 255.0f));
        }
        // The pixel becomes opaque whatever alpha the colour had, so the saved picture has no
        // see-through spots where something was drawn.
        p[3] = 255;
    }
    // Pixel bounds of the picture that [lo, hi] covers along an axis of size n; the clamping
    // is done before the numbers become whole ones, as a shape may lie anywhere.
    static std::pair<int, int> Cover(float lo, float hi, int n) {
        // The two ranges differ on purpose, so that a shape outside the picture gives an empty
        // loop. For n = 100, a span of -20 to 12.3 gives 0 to 13, one wholly to the left gives 0
        // to -1, and one wholly to the right gives 100 to 99.
        return {static_cast<int>(std::clamp(std::floor(lo), 0.0f, static_cast<float>(n))),
                static_cast<int>(std::clamp(std::ceil(hi), -1.0f, static_cast<float>(n - 1)))};
    }
    void Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c,
                  const engine::Color& color) {
        const float ax = Px(a.x), ay = Py(a.y), bx = Px(b.x), by = Py(b.y), cx = Px(c.x),
                    cy = Py(c.y);
        // Twice the signed area in pixels. The weights below are divided by it, so its sign
        // cancels out and triangles of either winding are filled.
        const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        // Slivers would divide by almost zero, and corners that are not finite would spoil the
        // bounds.
        if (!std::isfinite(area) || std::fabs(area) < 1e-6f) return;
        const auto [minX, maxX] = Cover(std::min({ax, bx, cx}), std::max({ax, bx, cx}), width);
        const auto [minY, maxY] = Cover(std::min({ay, by, cy}), std::max({ay, by, cy}), height);
        for (int y = minY; y <= maxY; ++y) {
            for (int x = minX; x <= maxX; ++x) {
                // The pixel's centre is what is tested against the triangle.
                const float px = x + 0.5f, py = y + 0.5f;
                // Weights of the corners a, b and c, which add up to 1; the centre is inside when
                // none is negative. For corners (0,0), (10,0), (0,10) and pixel (2,3) they are
                // 0.4, 0.25 and 0.35, so it is painted.
                const float w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area;
                const float w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 >= 0 && w1 >= 0 && w2 >= 0) Put(x, y, color);
            }
        }
    }
    // The part of the segment a to b (in pixels) that lies within a pixel of the picture,
    // so that the steps along it stay as few as the picture is large; false when none does.
    bool Clip(float& ax, float& ay, float& bx, float& by) const {
        // Comparisons with NaN are false, so such a point would slip through the tests below and
        // reach the integer casts in Line.
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) {
            return false;
        }
        const double x0 = ax, y0 = ay, dx = double(bx) - ax, dy = double(by) - ay;
        // Liang-Barsky clipping: a point at t along the segment is inside an edge when t * p <= q,
        // for left, right, top and bottom in turn. The box runs from -2 to width + 1 and from -2
        // to height + 1. With width 100, a level line from x = -50 to 150 keeps t from 0.24 to
        // 0.755, which is x from -2 to 101.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x0 + 2, width + 1 - x0, y0 + 2, height + 1 - y0};
        double t0 = 0.0, t1 = 1.0;
        for (int i = 0; i < 4; ++i) {
            // The segment runs parallel to this edge, so it is wholly on one side and there is no
            // crossing to divide for.
            if (p[i] == 0.0) {
                if (q[i] < 0.0) return false;
            } else if (p[i] < 0.0) {
                // A negative p means the segment enters across this edge, so the start moves up; a
                // positive one means it leaves, so the end moves down.
                t0 = std::max(t0, q[i] / p[i]);
            } else {
                t1 = std::min(t1, q[i] / p[i]);
            }
        }
        // It would leave before it enters, so it misses the box.
        if (t0 > t1) return false;
        ax = static_cast<float>(x0 + dx * t0);
        ay = static_cast<float>(y0 + dy * t0);
        bx = static_cast<float>(x0 + dx * t1);
        by = static_cast<float>(y0 + dy * t1);
        return true;
    }
    void Line(engine::Vector2 a, engine::Vector2 b, const engine::Color& color) {
        float ax = Px(a.x), ay = Py(a.y), bx = Px(b.x), by = Py(b.y);
        if (!Clip(ax, ay, bx, by)) return;
        // The longer extent sets the count, so neighbouring points are at most a pixel apart. The
        // added one keeps the division below from being by zero when both ends fall together.
        const int steps = static_cast<int>(std::max(std::fabs(bx - ax), std::fabs(by - ay))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const int x = static_cast<int>(ax + (bx - ax) * t);
            const int y = static_cast<int>(ay + (by - ay) * t);
            // Stamps a small plus, which makes the line three pixels wide. The middle is put
            // twice, so a translucent colour would come out stronger there; the colours used below
            // have alpha 1.
            for (int d = -1; d <= 1; ++d) {
                Put(x + d, y, color);
                Put(x, y + d, color);
            }
        }
    }
};

// Triangles are collected in world units first, because the size of the canvas is known only after
// their corners have been seen.
struct WorldTriangle {
    engine::Vector2 p[3];
    engine::Color color;
};

int RunStage(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "render") return BadUsage("try: tekko-tool stage render");
    std::string root = TEKKO_RESOURCE_DIR;
    std::string file;
    // Stands for not given; a negative number from the user is turned away by the same check.
    int nLevel = -1;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option that comes last without its value fails this test and ends as an unknown
        // argument, as does a second file name.
        if (args[i] == "--level" && i + 1 < args.size()) {
            try {
                nLevel = std::stoi(args[++i]);
            } catch (...) {
                return BadUsage("--level needs a number");
            }
        } else if (args[i] == "--resources" && i + 1 < args.size()) {
            root = args[++i];
        } else if (file.empty() && !args[i].starts_with("--")) {
            file = args[i];
        } else {
            return BadUsage("unknown argument '" + args[i] + "'");
        }
    }
    if (nLevel < 0) return BadUsage("--level N is needed");
    if (file.empty()) return BadUsage("no output FILE given");
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return BadUsage("no such folder: " + root);

    engine::Log::MinimumPrintedLevel(engine::LogLevel::Warning);
    engine::Engine engine;
    // The root is set before the tables are loaded, so that --resources applies to them, and the
    // tables are loaded before SetStageNo looks up the level.
    engine::Resources::Root(root);
    RegisterGameContent(engine);
    TableManager::instance()->LoadDataAll();
    if (!GameSettings::instance()->SetStageNo(nLevel)) {
        return BadUsage("the stage table has no level " + std::to_string(nLevel));
    }
    StageManager* stage = engine.Instantiate("StageManager")->GetComponent<StageManager>();
    auto* camera = engine::NewObject("Main Camera").AddComponent<engine::Camera>();
    // One camera fills both camera parameters.
    stage->SetupStage(camera, camera);
    if (stage->m_BlockList.empty()) {
        std::fprintf(stderr, "tekko-tool stage: level %d builds no block\n", nLevel);
        return kToolCheckFailed;
    }
    const int nThema = GameSettings::instance()->pSTAGE()->nThema;
    if (!stage->m_bCameraMoveY) stage->CreateLimit();

    std::vector<WorldTriangle> triangles;
    // Starting from zero keeps the world's y = 0 in the picture even when the blocks lie wholly
    // above or below it.
    float minY = 0.0f, maxY = 0.0f;
    for (const auto& block : stage->m_BlockList) {
        if (!block) continue;
        for (auto* filter : block->gameObject().GetComponentsInChildren<engine::MeshFilter>()) {
            const engine::Mesh* mesh = filter->GetMesh();
            auto* renderer = filter->gameObject().GetComponent<engine::MeshRenderer>();
            if (mesh == nullptr || renderer == nullptr) continue;
            const engine::Transform& t = filter->gameObject().transform();
            // Takes the indices three at a time; an incomplete group at the end is ignored.
            for (std::size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
                WorldTriangle w;
                for (int k = 0; k < 3; ++k) {
                    const engine::Vector3& v = mesh->vertices[mesh->triangles[i + k]];
                    // The mesh is flattened by dropping z, then placed with the transform of the
                    // object that holds the filter, which may be a child of the block.
                    w.p[k] = t.TransformPoint(engine::Vector2{v.x, v.y});
                    minY = std::min(minY, w.p[k].y);
                    maxY = std::max(maxY, w.p[k].y);
                }
                // A triangle gets one flat colour, its first corner's vertex colour times the
                // renderer's. A mesh without vertex colours uses the renderer's alone.
                const int vi = mesh->triangles[i];
                engine::Color c = renderer->Color();
                if (vi < static_cast<int>(mesh->colors.size())) {
                    const engine::Color& m = mesh->colors[vi];
                    c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
                }
                w.color = c;
                triangles.push_back(w);
            }
        }
    }
    // The camera band may reach beyond the blocks, so it widens the height too and its lines fit
    // in.
    for (const auto& p : stage->m_CameraT) maxY = std::max(maxY, p.y);
    for (const auto& p : stage->m_CameraB) minY = std::min(minY, p.y);

    // From x = 0 to 30 units past the finish line. A finish at 230 gives 260 * 6 = 1560 px.
    const double width = (double(stage->GetFinishLineX()) + 30.0) * kPixelsPerUnit;
    // Leaves four units free above and four below, the lower four being taken off in y0. From 0 to
    // 44.5 that is 52.5 * 6 = 315 px.
    const double height = (double(maxY) - minY + 8.0) * kPixelsPerUnit;
    // Worded as not being within the limits so that NaN is refused as well. Being tested as
    // doubles, huge sizes are stopped before the casts to int below.
    if (!(width >= 1.0 && width <= kMaxWidth && height >= 1.0 && height <= kMaxHeight)) {
        std::fprintf(stderr,
                     "tekko-tool stage: level %d would be a picture of %.4g x %.4g px, "
                     "more than %d x %d\n",
                     nLevel, width, height, kMaxWidth, kMaxHeight);
        return kToolBadUsage;
    }
    Canvas canvas;
    canvas.x0 = 0.0f;
    canvas.y0 = minY - 4.0f;
    canvas.width = static_cast<int>(width);
    canvas.height = static_cast<int>(height);
    // The limits above keep this at 268435456 bytes or less.
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height * 4, 0);
    const ThemePalette& palette = ThemePalette::Of(nThema);
    // Later drawing covers earlier: sky, then blocks in list order, then the camera band and the
    // finish line on top.
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) canvas.Put(x, y, palette.sky);
    }
    for (const WorldTriangle& w : triangles) canvas.Triangle(w.p[0], w.p[1], w.p[2], w.color);
    // Joins neighbouring points; with i + 1 on the left, a list of none or one draws nothing.
    for (std::size_t i = 0; i + 1 < stage->m_CameraT.size(); ++i) {
        canvas.Line(stage->m_CameraT[i], stage->m_CameraT[i + 1], {1, 0.9f, 0.2f, 1});
    }
    for (std::size_t i = 0; i + 1 < stage->m_CameraB.size(); ++i) {
        canvas.Line(stage->m_CameraB[i], stage->m_CameraB[i + 1], {0.2f, 0.9f, 1, 1});
    }
    const engine::Vector3 finish = stage->transFinishLine->transform().Position();
    canvas.Line({finish.x, finish.y}, {finish.x, finish.y + 16.0f}, {1, 0.1f, 0.1f, 1});

    // The surface borrows the canvas's pixels instead of copying them, so the canvas must outlive
    // it. RGBA32 means the bytes lie as R, G, B, A on either byte order, which is how Put writes
    // them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(canvas.pixels.data(), canvas.width, canvas.height, 32,
                                           canvas.width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface != nullptr && IMG_SavePNG(surface, file.c_str()) == 0;
    // Frees the surface alone; the pixels belong to the canvas's vector.
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (!saved) {
        std::fprintf(stderr, "tekko-tool stage: cannot save %s\n", file.c_str());
        return kToolBadUsage;
    }
    std::printf("level %d: %zu blocks, %dx%d px -> %s\n", nLevel, stage->m_BlockList.size(),
                canvas.width, canvas.height, file.c_str());
    return kToolOk;
}

const ToolCommand kStageCommand("stage", "render an assembled stage as a picture", kUsage,
                                RunStage);

}  // namespace
