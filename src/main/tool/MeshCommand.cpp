// "tekko-tool mesh triangulate": fills an outline the way block shapes are filled in the game,
// so that an author can see the triangles (and the rim) an outline gives before using it.
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "main/tool/ToolCommand.h"
#include "stage/MeshGenerator.h"

namespace {

// Reads points from standard input, has a MeshGenerator build the shape in a throwaway engine, and
// prints its triangles and rim vertices as text. Words cuts a line into pieces and Number turns a
// piece into a float; RunMesh uses Number for the rim width too. The engine starts only after the
// arguments and the whole outline have passed, and output is gathered first, so bad input prints
// nothing to stdout.
constexpr const char* kUsage =
    "usage: tekko-tool mesh triangulate [--rim WIDTH]\n"
    "\n"
    "Reads an outline from stdin, one \"x y\" pair per line (counter-clockwise, x right, y up;\n"
    "blank lines are skipped), fills it by ear clipping as the game does, and prints one\n"
    "triangle per line as three vertex indices, in the order they are made. A clockwise or\n"
    "self-crossing outline gives fewer triangles, or none.\n"
    "With --rim WIDTH (a number above 0) the rim strip is added: its triangles follow the\n"
    "outline's, then its vertices are printed, one \"x y\" per line, numbered on from the\n"
    "outline's last point.\n"
    "Exits 0 on success, 2 on bad usage, a malformed line or fewer than three points.\n";

int BadInput(const std::string& message) {
    std::fprintf(stderr, "tekko-tool: mesh: %s\n", message.c_str());
    return kToolBadUsage;
}

std::optional<float> Number(std::string_view word) {
    // std::from_chars does not accept a leading plus sign, so it is dropped first.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "1.5x" fails. from_chars also reads "inf" and "nan",
    // which the finite check turns away.
    if (word.empty() || ec != std::errc() || ptr != word.data() + word.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    // The carriage return counts as space because std::getline leaves it on lines that end in CR
    // LF.
    constexpr std::string_view kSpace = " \t\r";
    while (true) {
        const auto start = line.find_first_not_of(kSpace);
        if (start == std::string_view::npos) return words;
        line.remove_prefix(start);
        const auto end = line.find_first_of(kSpace);
        // The pieces are views into the caller's line and hold only until that line is read over.
        // For the last word end is npos, and substr then takes the rest.
        words.push_back(line.substr(0, end));
        if (end == std::string_view::npos) return words;
        line.remove_prefix(end);
    }
}

int RunMesh(const std::vector<std::string>& args) {
    if (args.empty()) return BadInput("no action given (try: tekko-tool mesh triangulate)");
    if (args[0] != "triangulate") return BadInput("unknown action '" + args[0] + "'");
    std::optional<float> rim;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] != "--rim") return BadInput("unknown argument '" + args[i] + "'");
        if (i + 1 >= args.size()) return BadInput("--rim needs a width");
        rim = Number(args[++i]);
        if (!rim || *rim <= 0.0f)
            return BadInput("--rim needs a width above 0, not '" + args[i] + "'");
    }

    std::vector<engine::Vector2> outline;
    std::string line;
    // Blank lines are counted as well, so the number in an error message matches the line in the
    // input.
    for (int lineNo = 1; std::getline(std::cin, line); ++lineNo) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        // A line with one word or three leaves both values empty and gets the same error as a word
        // that is not a number.
        const auto x = words.size() == 2 ? Number(words[0]) : std::nullopt;
        const auto y = words.size() == 2 ? Number(words[1]) : std::nullopt;
        if (!x || !y) {
            return BadInput(
                fmt::format("line {}: expected two numbers \"x y\", got \"{}\"", lineNo, line));
        }
        outline.push_back({*x, *y});
    }
    if (outline.size() < 3) {
        return BadInput(
            fmt::format("an outline needs at least three points, got {}", outline.size()));
    }

    // The shape is built as in the game: on enable, from its outline.
    engine::Engine engine;
    engine::GameObject& object = engine.CreateObject("Outline");
    MeshGenerator* shape = nullptr;
    {
        engine::Engine::BuildScope scope(engine);
        shape = object.AddComponent<MeshGenerator>();
        // The shape is built from these fields, so they are filled in within the scope, and tris
        // and vertices are read after it has closed.
        shape->points = outline;
        shape->generateRim = rim.has_value();
        if (rim) shape->rimWidth = *rim;
    }
    std::string out;
    const std::vector<int>& tris = shape->tris;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        out += fmt::format("{} {} {}\n", tris[i], tris[i + 1], tris[i + 2]);
    }
    // The outline's points take the first indexes, so the rim's vertices start at outline.size():
    // with 4 points, the first line printed here is vertex 4.
    for (std::size_t i = outline.size(); i < shape->vertices.size(); ++i) {
        out += fmt::format("{} {}\n", shape->vertices[i].x, shape->vertices[i].y);
    }
    std::fputs(out.c_str(), stdout);
    return kToolOk;
}

const ToolCommand kMeshCommand("mesh", "triangulate a shape's outline", kUsage, RunMesh);

}  // namespace
