// Reads the XML templates under the resource root's Prefabs folder and registers each with
// the engine under its path from the root without extension: resources/Prefabs/Effect/Crash.xml
// becomes "Prefabs/Effect/Crash". Code templates keep their own names ("MsgBoxPanel").
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Engine;

class TemplateLoader {
  public:
    // Every .xml file below the folder (a resource path), in name order. A file that does not
    // read is reported and left out; the others still load. Returns how many were registered.
    static int LoadAll(Engine& engine, const std::string& folder = "Prefabs");
    // One template from its text, registered under name; false, with an error line, when the
    // text does not read or the name is taken.
    static bool Load(Engine& engine, const std::string& name, std::string_view text);
};

}  // namespace engine
