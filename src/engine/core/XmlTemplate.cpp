/*
 * Turns XML text into a tree of descriptions, and later builds live objects from that tree. Parse
 * loads the document, insists on a single root element and lets Parser fill the descriptions; the
 * first structural fault ends it with one error line and no template. Build then works in three
 * passes over a given root: Builder applies names, transforms and components from parent to child,
 * resolves the references collected on the way, and finally runs the build hooks. Build changes
 * nothing in the template, so one template can fill many roots.
 */
#include "engine/core/XmlTemplate.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateBuildHook.h"

namespace engine {

namespace {

constexpr const char* kObjectElement = "Object";
constexpr std::string_view kObjectAttributes[] = {"name",     "tag",      "layer", "active",
                                                  "position", "rotation", "scale"};

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Gives the file name without folders or its last extension: "Prefabs/Effect/Crash.xml" becomes
// "Crash". A name with no dot is returned whole.
std::string Stem(const std::string& file) {
    const auto slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// Reads the document into descriptions. Text, file and components are borrowed, so they must
// outlive the parser. The reading methods return false on a fault after Fail has stored the
// message and line, and each caller passes that false straight up, so Parse logs just one problem.
struct XmlTemplate::Parser {
    std::string_view text;
    const std::string& file;
    const ComponentRegistry& components;
    std::string problem;
    int problemLine = 0;

    int LineAt(std::ptrdiff_t offset) const {
        if (offset < 0) return 1;
        const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, text.size());
        return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
    }
    int LineOf(const pugi::xml_node& node) const { return LineAt(node.offset_debug()); }

    bool Fail(const pugi::xml_node& node, std::string message) {
        problem = std::move(message);
        problemLine = LineOf(node);
        return false;
    }

    // The attributes of an element, or a problem when one is given twice.
    bool Attributes(const pugi::xml_node& node,
                    std::map<std::string, std::string, std::less<>>& out) {
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            // The XML parser itself accepts a repeated attribute; emplace refuses the second,
            // which is how the repeat is noticed.
            if (!out.emplace(attribute.name(), attribute.value()).second) {
                return Fail(node, fmt::format("attribute {} is given twice", attribute.name()));
            }
        }
        return true;
    }

    // Fills desc from one element and recurses into child objects. Parse starts at depth 1, so 64
    // nested levels are read and the 65th is refused before anything of it is looked at.
    bool ReadObject(const pugi::xml_node& node, ObjectDesc& desc, const std::string& path,
                    int depth) {
        if (depth > kMaxDepth) {
            return Fail(node, fmt::format("objects nest deeper than {}", kMaxDepth));
        }
        desc.line = LineOf(node);
        std::map<std::string, std::string, std::less<>> attributes;
        if (!Attributes(node, attributes)) return false;
        // Unknown attributes refuse the whole template, so a misspelt one is reported instead of
        // being silently ignored.
        for (const auto& [name, value] : attributes) {
            if (std::find(std::begin(kObjectAttributes), std::end(kObjectAttributes), name) ==
                std::end(kObjectAttributes)) {
                return Fail(node, fmt::format("an object has no attribute {} (it takes name, "
                                              "tag, layer, active, position, rotation, scale)",
                                              name));
            }
        }
        if (const auto it = attributes.find("name"); it != attributes.end()) {
            desc.name = it->second;
            desc.hasName = true;
        }
        // The path serves error lines only. A root without a name goes by the file's stem; below
        // it each child's name is appended, as in "Crash/Smoke".
        const std::string objectPath =
            path.empty() ? (desc.hasName ? desc.name : Stem(file)) : path + "/" + desc.name;
        ReadTransform(attributes, desc, objectPath);

        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                // Indentation and line breaks between elements arrive as text and are harmless;
                // other text is refused.
                if (IsBlank(child.value())) continue;
                return Fail(child, "text inside an object; only elements belong there");
            }
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == kObjectElement) {
                // The reference stays valid during the recursion, because deeper calls append to
                // childDesc.children and not to this vector.
                ObjectDesc& childDesc = desc.children.emplace_back();
                if (!ReadObject(child, childDesc, objectPath, depth + 1)) return false;
                // Can be checked only after the child has been read, as that is what sets hasName.
                // Only the root may go without a name.
                if (!childDesc.hasName) {
                    return Fail(child, "a child object needs a name");
                }
            } else if (!ReadComponent(child, desc.components.emplace_back())) {
                return false;
            }
        }
        return true;
    }

    // Reads the attributes that configure the object itself. Each current value of desc is passed
    // as the default. Unlike the structural checks this returns nothing, so a bad layer is
    // reported through the reader and the template is still read.
    void ReadTransform(std::map<std::string, std::string, std::less<>>& attributes,
                       ObjectDesc& desc, const std::string& objectPath) {
        FieldReader fields(attributes, fmt::format("{}:{} {}", file, desc.line, objectPath));
        desc.tag = fields.String("tag", desc.tag);
        if (const auto layer = fields.Text("layer")) {
            const std::string name(*layer);
            // Digits alone count as a layer number and anything else is looked up as a name, so
            // "-1" is treated as a name. Both routes end in the same range check, and a layer that
            // fails it leaves desc.layer at 0.
            const bool numeric = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                return c >= '0' && c <= '9';
            });
            const int number = numeric ? fields.Int("layer", -1) : Layers::NameToLayer(name);
            if (number >= 0 && number < Layers::kCount) {
                desc.layer = number;
            } else {
                fields.Error(fmt::format("layer \"{}\" is neither a layer name nor 0..{}", name,
                                         Layers::kCount - 1));
            }
        }
        desc.active = fields.Bool("active", desc.active);
        desc.position = fields.Vec3("position", desc.position);
        desc.rotation = fields.Float("rotation", desc.rotation);
        desc.scale = fields.Vec2("scale", desc.scale);
    }

    bool ReadComponent(const pugi::xml_node& node, ComponentDesc& desc) {
        desc.type = node.name();
        desc.line = LineOf(node);
        // Checked while parsing, so that a wrong type is reported with its line before any object
        // is built.
        if (!components.Has(desc.type)) {
            return Fail(node, fmt::format("unknown component type {}", desc.type));
        }
        // Blank text is the only content let through; a nested element fails here just as other
        // text does.
        for (const pugi::xml_node& child : node.children()) {
            if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
                IsBlank(child.value())) {
                continue;
            }
            return Fail(child, fmt::format("component {} takes attributes only", desc.type));
        }
        if (!Attributes(node, desc.fields)) return false;
        // The enabled flag belongs to every component, so it is taken out of the fields and the
        // loader is not handed it. When the attribute is absent, desc.enabled stays -1 and Build
        // leaves the component's own state alone.
        if (const auto it = desc.fields.find("enabled"); it != desc.fields.end()) {
            if (it->second == "true" || it->second == "1") {
                desc.enabled = 1;
            } else if (it->second == "false" || it->second == "0") {
                desc.enabled = 0;
            } else {
                return Fail(node, fmt::format("enabled = \"{}\" is not true or false", it->second));
            }
            desc.fields.erase(it);
        }
        return true;
    }
};

std::shared_ptr<const XmlTemplate> XmlTemplate::Parse(std::string_view text, std::string file,
                                                      const ComponentRegistry& components) {
    auto result = std::make_shared<XmlTemplate>();
    // Must come before the parser is made, since the parser keeps a reference to this string and
    // names the file from it.
    result->m_strFile = std::move(file);
    Parser parser{text, result->m_strFile, components, {}, 0};

    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        Log::Error("# template {}:{} : malformed XML ({}); template skipped", result->m_strFile,
                   parser.LineAt(parsed.offset), parsed.description());
        return nullptr;
    }
    pugi::xml_node root;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() != pugi::node_element) continue;
        // Catches both a second top-level element and a first one with another name.
        if (root || std::string_view(node.name()) != kObjectElement) {
            Log::Error(
                "# template {}:{} : the file must hold one <Object> element; template "
                "skipped",
                result->m_strFile, parser.LineOf(node));
            return nullptr;
        }
        root = node;
    }
    if (!root) {
        Log::Error("# template {}:1 : no <Object> element; template skipped", result->m_strFile);
        return nullptr;
    }
    // The tree is written straight into the result; on failure the result is dropped, so no caller
    // sees a half-read tree.
    if (!parser.ReadObject(root, result->m_root, {}, 1)) {
        Log::Error("# template {}:{} : {}; template skipped", result->m_strFile, parser.problemLine,
                   parser.problem);
        return nullptr;
    }
    return result;
}

// Carries out one Build call: Apply creates the tree and queues references, Resolve then assigns
// them. Each queued reference keeps its own copy of the location text, because it is reported long
// after its component was read.
struct XmlTemplate::Builder {
    const XmlTemplate& tree;
    GameObject& root;
    struct Pending {
        FieldReader::PendingReference reference;
        std::string where;
    };
    std::vector<Pending> references;

    // Sets up the object itself first, then its components, then its children, so a loader runs
    // before the children described in the template exist.
    void Apply(const ObjectDesc& desc, GameObject& object, const std::string& objectPath) {
        if (desc.hasName) object.Name(desc.name);
        object.Tag(desc.tag);
        object.Layer(desc.layer);
        object.transform().LocalPosition(desc.position);
        object.transform().LocalRotation(desc.rotation);
        object.transform().LocalScale(desc.scale);
        if (!desc.active) object.SetActive(false);

        Engine& engine = object.GetEngine();
        for (const ComponentDesc& component : desc.components) {
            const std::string where = fmt::format("{}:{} {} {}", tree.m_strFile, component.line,
                                                  objectPath, component.type);
            // Looked up again because the registry used here is the running engine's, which need
            // not match the one given to Parse. A missing type costs only that component; the rest
            // is still built.
            const ComponentLoader* loader = engine.Components().Find(component.type);
            if (loader == nullptr) {
                Log::Error("# template {} : the component type is no longer registered", where);
                continue;
            }
            FieldReader fields(component.fields, where);
            Component* added = (*loader)(object, fields);
            // Applied after the loader, so the template's flag has the last word. A loader may
            // return null, and then there is nothing to switch.
            if (added != nullptr && component.enabled >= 0) added->Enabled(component.enabled == 1);
            for (FieldReader::PendingReference& reference : fields.TakeReferences()) {
                references.push_back({std::move(reference), where});
            }
        }
        for (const ObjectDesc& child : desc.children) {
            GameObject& created = engine.CreateObject(child.name, &object);
            Apply(child, created, objectPath + "/" + child.name);
        }
    }

    // Runs after the whole tree is applied, because a field may point to an object created later.
    // Paths start at the template's root, not at the object holding the field, and "." is the root
    // itself. A path that finds nothing is logged and its field is not assigned.
    void Resolve() {
        for (Pending& pending : references) {
            const std::string& path = pending.reference.path;
            GameObject* target = path == "." ? &root : root.Find(path);
            if (target == nullptr) {
                Log::Error("# template {} : field {} names no object \"{}\" in the template",
                           pending.where, pending.reference.field, path);
                continue;
            }
            pending.reference.assign(*target);
        }
    }

    // Hooks may add components and objects, so they are gathered before any of them runs.
    static void Gather(GameObject& object, std::vector<TemplateBuildHook*>& hooks) {
        for (const auto& component : object.Components()) {
            if (auto* hook = dynamic_cast<TemplateBuildHook*>(component.get())) {
                hooks.push_back(hook);
            }
        }
        // An object's own components go in before those of its children, so hooks run from the
        // root downwards.
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Gather(*object.Child(i), hooks);
    }
};

// The order matters: hooks come last so that they find the full tree with its references assigned.
// An unnamed template root leaves root's name as it is.
void XmlTemplate::Build(GameObject& root) const {
    Builder builder{*this, root, {}};
    const std::string rootPath = m_root.hasName ? m_root.name : root.Name();
    builder.Apply(m_root, root, rootPath);
    builder.Resolve();
    std::vector<TemplateBuildHook*> hooks;
    Builder::Gather(root, hooks);
    for (TemplateBuildHook* hook : hooks) hook->OnTemplateBuilt();
}

}  // namespace engine
