// One template read from its XML text: the object tree with each object's name, tag, layer,
// active flag and transform, its components with their configured fields, and its children.
// Building it fills a fresh root object; references between objects of the tree are resolved
// once the whole tree exists. The format is described in resources/Prefabs/README.md.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ComponentRegistry;
class GameObject;

class XmlTemplate {
  public:
    // Reads a template; file names it in error lines ("Prefabs/Effect/Crash.xml"). A text that
    // is not well-formed, or names an element the format does not know or a component type
    // that is not registered, gets one error line with the file and line, and nullptr.
    static std::shared_ptr<const XmlTemplate> Parse(std::string_view text, std::string file,
                                                    const ComponentRegistry& components);

    // Fills root (already created, named after the template) with the tree. The root takes
    // the name of the template's root object when that one has a name.
    void Build(GameObject& root) const;

    const std::string& File() const { return m_strFile; }

    // Deeper trees are refused, so that a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;

  private:
    struct ComponentDesc {
        std::string type;
        std::map<std::string, std::string, std::less<>> fields;
        int enabled = -1;  // -1: as the component starts, else 0 or 1
        int line = 0;
    };
    struct ObjectDesc {
        std::string name;
        bool hasName = false;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vector3 position;
        float rotation = 0.0f;
        Vector2 scale{1.0f, 1.0f};
        int line = 0;
        std::vector<ComponentDesc> components;
        std::vector<ObjectDesc> children;
    };
    struct Parser;
    struct Builder;

    std::string m_strFile;
    ObjectDesc m_root;
};

}  // namespace engine
