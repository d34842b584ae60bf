/*
 * Judges names and paths by their text alone, without looking at the disk; IsRelativePath splits
 * at '/' and puts the parts through IsPlainFileName.
 */
#include "platform/SafePath.h"

namespace platform {

bool SafePath::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

bool SafePath::IsRelativePath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // An empty part is not a plain name, so "/a", "a//b" and "a/" fail.
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsPlainFileName(part)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace platform
