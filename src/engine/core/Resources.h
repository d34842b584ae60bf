// Text assets and other files by path under the resource root (a setting; tests point it
// at fixtures). Paths are given without extension, as "Table/tb_char". Only files whose real
// place is inside the root are read: a link may point anywhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Resources {
  public:
    static void Root(std::string directory);
    static const std::string& Root();
    // The file for a resource path: tried as given, then with .xml, .txt and .json. A file
    // reached through a link that leads out of the root is none.
    static std::optional<std::string> FullPath(const std::string& path);
    // The text of a resource; nothing, with one error line saying why, when there is none.
    static std::optional<std::string> LoadText(const std::string& path);

    // A resource's text, or why there is none: problem is empty when nothing is found, else
    // it says why the file found is not read ("lies outside the resources", ...).
    struct Text {
        std::optional<std::string> text;
        std::string problem;
    };
    static Text ReadText(const std::string& path);

    // Whether a path, its links followed, lies inside the root.
    static bool Contains(const std::filesystem::path& path);

    // Larger files are refused.
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

  private:
    static bool IsSafe(const std::string& path);
    // The file as found under the root and where it really is; none (with a problem when
    // one was found and refused) when both are empty.
    struct Found {
        std::string file;
        std::filesystem::path real;
        std::string problem;
    };
    static Found Find(const std::string& path);
};

}  // namespace engine
