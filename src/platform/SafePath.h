// Checks on paths that come from outside (settings, downloads, service answers) before they
// name a file: they must stay inside the folder they are meant for.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class SafePath {
  public:
    // A single file name: no folder part, not "." or "..", no control characters.
    static bool IsPlainFileName(std::string_view name);
    // A relative path of plain names joined by "/" ("Ad_Top/AdTop_Run.png").
    static bool IsRelativePath(std::string_view path);
};

}  // namespace platform
