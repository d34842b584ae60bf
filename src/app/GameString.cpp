/*
 * Serves texts by id from a map filled on first need, either by Start or by the first lookup.
 * LoadTable fetches the document and ParseXml turns its rows into entries, choosing the language
 * as it stands at that moment. Entries already read keep their language when LANG_CODE changes
 * later.
 */
#include "app/GameString.h"

#include <fmt/format.h>

#include <pugixml.hpp>
#include <vector>

#include "app/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tables/TableRecordReader.h"
#include "tables/XmlRecords.h"

namespace {

// GetString returns a reference, so a miss needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

void GameString::Start() {
    if (!bInitialized) LoadTable();
}

const std::string& GameString::GetString(eString eIndex) {
    if (!bInitialized) LoadTable();
    const auto found = _mapTbGameString.find(static_cast<int>(eIndex));
    if (found != _mapTbGameString.end()) return found->second;
    // When the table itself could not be loaded, LoadTable has already logged that, so the id is
    // not reported as well.
    if (bInitialized)
        engine::Log::Warning("# tb_gamestring : no entry {}", static_cast<int>(eIndex));
    return kEmpty;
}

bool GameString::LoadTable() {
    if (bInitialized) return true;
    const std::optional<std::string> text = engine::Resources::LoadText(TABLE_PATH);
    if (!text) {
        engine::Log::Warning(fmt::format("Load Fail : {}", TABLE_PATH));
        return false;
    }
    // Set before parsing and whatever ParseXml returns: a damaged table is used as far as it could
    // be read, not parsed again on every lookup.
    bInitialized = true;
    ParseXml(*text);
    return true;
}

bool GameString::ParseXml(std::string_view text) {
    const XmlRecords records(text);
    const pugi::xml_parse_result& result = records.Result();
    const std::vector<pugi::xml_node>& objects = records.Objects();
    bool bClean = static_cast<bool>(result);
    if (!result) {
        engine::Log::Error(
            "# tb_gamestring : malformed XML at offset {} ({}); {} rows before it kept",
            result.offset, result.description(), objects.size());
    }

    const std::string own = "szMessage_" + Global::LANG_CODE;
    const std::string fallback = "szMessage_" + Global::LANGUAGE_CODES[0];
    int nRow = 0;
    for (const pugi::xml_node& node : objects) {
        ++nRow;
        TableRecordReader reader(node);
        // Checked separately so that a row without an id is skipped rather than filed under
        // whatever number the reader gives for it.
        if (!node.attribute("nID")) reader.Fail("\"nID\" is missing");
        const int nId = reader.Int("nID");
        std::optional<std::string_view> message = reader.Text(own.c_str());
        if (!message) message = reader.Text(fallback.c_str());
        if (!reader.Ok()) {
            engine::Log::Error("# tb_gamestring row {} : {}; skipped", nRow, reader.Problem());
            bClean = false;
            continue;
        }
        // A row the reader accepts with neither text still gets an entry, an empty one, so looking
        // it up logs no warning.
        const auto [at, added] =
            _mapTbGameString.try_emplace(nId, message ? DecodeLineBreaks(*message) : std::string());
        if (!added) {
            engine::Log::Error("# tb_gamestring row {} : nID {} is given twice; the first is kept",
                               nRow, nId);
            bClean = false;
        }
    }
    return bClean;
}

std::string GameString::DecodeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The four characters a, backslash, n, b become three, with a line break in the middle. A
        // backslash at the very end, or before another character, is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
