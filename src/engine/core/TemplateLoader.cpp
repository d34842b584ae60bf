/*
 * Parses XML template texts and registers a factory for each with the engine. LoadAll checks the
 * folder, gathers and sorts its files, then reads each one and passes the text to Load, which does
 * the parsing and registering. A file that fails is logged and does not stop the rest.
 */
#include "engine/core/TemplateLoader.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/XmlTemplate.h"

namespace engine {

namespace fs = std::filesystem;

bool TemplateLoader::Load(Engine& engine, const std::string& name, std::string_view text) {
    const std::string file = name + ".xml";
    // Register replaces an existing entry without a word, so a taken name has to be caught before
    // it.
    if (engine.Templates().Has(name)) {
        Log::Error("# template {} : the name {} is taken by another template; skipped", file, name);
        return false;
    }
    std::shared_ptr<const XmlTemplate> tree = XmlTemplate::Parse(text, file, engine.Components());
    if (!tree) return false;
    // The lambda holds a share of the parsed tree, which keeps it alive as long as the factory;
    // instances are built from it without parsing the text again.
    engine.Templates().Register(name, [tree](GameObject& root) { tree->Build(root); });
    return true;
}

int TemplateLoader::LoadAll(Engine& engine, const std::string& folder) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(Resources::Root(), ec);
    const fs::path top = fs::weakly_canonical(root / folder, ec);
    if (ec || !Resources::Contains(top)) {
        Log::Error("# templates : {} is not a folder inside the resources", folder);
        return 0;
    }
    if (!fs::is_directory(top, ec)) {
        Log::Debug("> templates : no folder {}", top.string());
        return 0;
    }
    std::vector<fs::path> files;
    // An error ends the walk, but the files gathered up to then are still loaded.
    for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->path().extension() == ".xml" && it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    if (ec) Log::Error("# templates : cannot read all of {} : {}", top.string(), ec.message());
    // Directory iteration has no specified order; sorting gives the same registration and log
    // order on each run.
    std::sort(files.begin(), files.end());

    int count = 0;
    for (const fs::path& path : files) {
        // A purely textual step, which is enough because the walk started from a canonical folder
        // inside the canonical root.
        fs::path relative = path.lexically_relative(root);
        // The generic form uses forward slashes on Windows as well, so template names do not vary
        // by platform.
        const std::string shown = relative.generic_string();
        // The path still ends in .xml, so it matches on the lookup's first try, as given.
        Resources::Text file = Resources::ReadText(shown);
        if (!file.text) {
            Log::Error("# template {} : {}; skipped", shown,
                       file.problem.empty() ? "not found" : file.problem);
            continue;
        }
        relative.replace_extension();
        if (Load(engine, relative.generic_string(), *file.text)) ++count;
    }
    Log::Debug("> templates : {} read from {}", count, folder);
    return count;
}

}  // namespace engine
