/*
 * Turns a resource path into a file under the root and reads it. Every lookup by resource path
 * goes through Find, which judges the path's text first, then tries the extensions and checks
 * where the match really lies. ReadText and FullPath build on Find, and LoadText turns ReadText's
 * failures into error lines. The root is one shared static read anew at each lookup, so a change
 * applies from the next call.
 */
#include "engine/core/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& RootDirectory() {
    static std::string root = "resources";
    return root;
}
}  // namespace

void Resources::Root(std::string directory) {
    RootDirectory() = std::move(directory);
}
const std::string& Resources::Root() {
    return RootDirectory();
}

bool Resources::IsSafe(const std::string& path) {
    // Resource paths name files inside the root only.
    const fs::path p(path);
    // Joining an absolute path to the root with operator/ would discard the root.
    if (p.is_absolute()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return !path.empty();
}

bool Resources::Contains(const fs::path& path) {
    std::error_code ec;
    // The weak form resolves links in the part that exists and accepts a missing tail, so the path
    // need not exist.
    const fs::path root = fs::weakly_canonical(Root(), ec);
    if (ec) return false;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // Compared by path component, not by character: a root /a/res does not contain /a/res2/x,
    // because "res" and "res2" differ. The root itself counts as inside.
    const auto [rootEnd, realAt] =
        std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

Resources::Found Resources::Find(const std::string& path) {
    if (!IsSafe(path)) return {};
    for (const char* ext : {"", ".xml", ".txt", ".json"}) {
        const fs::path candidate = fs::path(Root()) / (path + ext);
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        const fs::path real = fs::canonical(candidate, ec);
        // A match that fails here ends the search; the remaining extensions are not tried.
        if (ec || !Contains(real)) return {{}, {}, "lies outside the resources"};
        return {candidate.string(), real, {}};
    }
    return {};
}

std::optional<std::string> Resources::FullPath(const std::string& path) {
    Found found = Find(path);
    if (found.file.empty()) return std::nullopt;
    return std::move(found.file);
}

Resources::Text Resources::ReadText(const std::string& path) {
    const Found found = Find(path);
    if (found.file.empty()) return {std::nullopt, found.problem};
    std::error_code ec;
    // Size and content are taken from the resolved path, the one Find checked, not from the path
    // that may run through a link.
    const std::uintmax_t size = fs::file_size(found.real, ec);
    if (ec) return {std::nullopt, ec.message()};
    if (size > kMaxFileBytes) {
        // Shifting by 20 turns bytes into MiB: 4194304 becomes 4. A file of exactly that size is
        // still read.
        return {std::nullopt, fmt::format("is larger than {} MiB", kMaxFileBytes >> 20)};
    }
    std::ifstream in(found.real, std::ios::binary);
    if (!in) return {std::nullopt, "is unreadable"};
    std::ostringstream text;
    text << in.rdbuf();
    return {text.str(), {}};
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    Text read = ReadText(path);
    if (read.text) return std::move(read.text);
    if (read.problem.empty()) {
        Log::Error("# resource not found : {}", path);
    } else {
        Log::Error("# resource {} : {}; not read", path, read.problem);
    }
    return std::nullopt;
}

}  // namespace engine
