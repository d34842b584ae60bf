#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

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
    const std::filesystem::path p(path);
    if (p.is_absolute()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return !path.empty();
}

std::optional<std::string> Resources::FullPath(const std::string& path) {
    if (!IsSafe(path)) return std::nullopt;
    for (const char* ext : {"", ".xml", ".txt", ".json"}) {
        const std::filesystem::path candidate = std::filesystem::path(Root()) / (path + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    const auto file = FullPath(path);
    if (!file) {
        Log::Error("# resource not found : {}", path);
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("# resource unreadable : {}", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
