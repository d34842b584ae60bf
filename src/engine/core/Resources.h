// Text assets and other files by path under the resource root (a setting; tests point it
// at fixtures). Paths are given without extension, as "Table/tb_char".
#pragma once

#include <optional>
#include <string>

namespace engine {

class Resources {
  public:
    static void Root(std::string directory);
    static const std::string& Root();
    // The file for a resource path: tried as given, then with .xml, .txt and .json.
    static std::optional<std::string> FullPath(const std::string& path);
    static std::optional<std::string> LoadText(const std::string& path);

  private:
    static bool IsSafe(const std::string& path);
};

}  // namespace engine
