// "tekko-tool prefs": looks at and edits a preferences store file from outside the game. A
// set is a plain write: a protected key changed this way fails its check in the game and
// reads as its default there.
#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "main/tool/ToolCommand.h"

namespace {

// Printed on stdout for --help and also handed to the command object at the end, so both places
// show one text.
constexpr const char* kUsage =
    "usage: tekko-tool prefs --store FILE dump\n"
    "       tekko-tool prefs --store FILE get KEY\n"
    "       tekko-tool prefs --store FILE set KEY VALUE [--type int|float|string]\n"
    "  dump  every key, ordered, one per line: KEY <tab> TYPE <tab> VALUE (control characters\n"
    "        in strings are written as \\n, \\t, \\\\ and \\xHH)\n"
    "        A damaged file (one the game has set aside, say) shows every value that can still\n"
    "        be read, with a note on stderr; the exit code is 1 when some could not be.\n"
    "  get   the value of KEY; exit 1 when there is none\n"
    "  set   writes VALUE under KEY; without --type, as the type KEY holds now, else string.\n"
    "        The file is created when it does not exist.\n";

// One line on stderr, and the exit code that goes with it.
int Tell(int nExit, const std::string& message) {
    // Goes to stderr so that stdout carries nothing but the values asked for and can be piped.
    std::fprintf(stderr, "tekko-tool: prefs: %s\n", message.c_str());
    return nExit;
}

int BadUsage(const std::string& message) {
    return Tell(kToolBadUsage, message);
}

int Failed(const std::string& message) {
    return Tell(kToolCheckFailed, message);
}

std::string DamageNote(const std::string& path, const std::string& why,
                       const engine::PrefsSalvageReport& salvage) {
    // The reason comes from the open result's error text, while the count and the unreadable part
    // come from the salvage report. The last clause is left out when nothing was lost.
    std::string note = fmt::format("{} is damaged ({}); shown are the {} values that could be read",
                                   path, why, salvage.nRead);
    if (!salvage.unreadable.empty()) {
        note += fmt::format("; the rest could not be ({})", salvage.unreadable);
    }
    return note;
}

// Makes a string fit in one field of a dump line. The backslash is doubled as well, so that a
// stored backslash followed by n cannot be mistaken for an escaped newline.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // The cast matters where char is signed: bytes from 0x80 up would be negative
                // there, count as below 0x20 and break UTF-8 text into escapes. As it is, they
                // pass through unchanged, while a byte such as 0x1b becomes \x1b.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// With escape set the text is fit for a dump line; without it a string comes back byte for byte,
// as get prints it.
std::string ValueText(const engine::PrefsEntry& entry, bool escape) {
    switch (entry.Type()) {
        case engine::PrefsType::Int:
            return std::to_string(std::get<int>(entry.value));
        case engine::PrefsType::Float:
            // With no precision given, fmt writes the shortest digits that read back as the same
            // float, so 0.1f shows as 0.1.
            return fmt::format("{}", std::get<float>(entry.value));
        case engine::PrefsType::String: {
            const std::string& text = std::get<std::string>(entry.value);
            return escape ? Escaped(text) : text;
        }
    }
    return {};
}

template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    // The number has to use up the whole text. For "12x" from_chars stops at the x, ptr differs
    // from end and the result is empty. A number too large for T comes back as an error code and
    // is refused too, as are leading spaces and a plus sign.
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// The engine's own log lines are kept back, so that a failure is told in one line.
std::string FirstError(const engine::LogCapture& capture) {
    for (const engine::LogLine& line : capture.Lines()) {
        // Warnings and other levels count as well as errors here; Debug lines alone are passed
        // over.
        if (line.level != engine::LogLevel::Debug) return line.text;
    }
    return "unknown error";
}

int RunPrefs(const std::vector<std::string>& args) {
    std::optional<std::string> storePath;
    std::optional<std::string> typeName;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--store" || arg == "--type") {
            // The next word is taken as the value whatever it looks like, and i moves past it.
            // When an option is repeated, the last one wins.
            if (i + 1 >= args.size()) return BadUsage(arg + " needs a value");
            (arg == "--store" ? storePath : typeName) = args[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return kToolOk;
        } else if (arg.size() > 2 && arg.starts_with("--")) {
            return BadUsage("unknown option '" + arg + "'");
        } else {
            words.push_back(arg);
        }
    }
    if (!storePath || storePath->empty()) return BadUsage("--store FILE is required");
    if (words.empty()) return BadUsage("no action given (dump, get or set)");
    const std::string& action = words[0];
    // The counts include the action word itself, which is why the message below subtracts one: get
    // expects 2 words and is said to take 1 argument. Zero marks an unknown action.
    const std::size_t expected = action == "dump"  ? 1
                                 : action == "get" ? 2
                                 : action == "set" ? 3
                                                   : 0;
    if (expected == 0) return BadUsage("unknown action '" + action + "'");
    if (words.size() != expected) {
        return BadUsage(fmt::format("'{}' takes {} argument(s)", action, expected - 1));
    }
    if (typeName && action != "set") return BadUsage("--type goes with set only");
    // Stays empty when --type is not given; set then settles the type from the store, which is not
    // open yet.
    std::optional<engine::PrefsType> type;
    if (typeName) {
        type = engine::PrefsTypeFromName(*typeName);
        if (!type) return BadUsage("unknown type '" + *typeName + "' (int, float or string)");
    }

    // Has to exist before Open, so that lines logged while opening and reading are there for Count
    // and FirstError later.
    engine::LogCapture capture;
    engine::PrefsOpenOptions options;
    // Only set may write; dump and get open the file read-only.
    options.readOnly = action != "set";
    engine::PrefsOpenResult opened = engine::PrefsStore::Open(*storePath, options);
    if (!opened.store) {
        return BadUsage(
            fmt::format("{}: not a usable preferences store: {}", *storePath, opened.error));
    }
    // Refers into opened, which therefore has to live until the command ends.
    engine::PrefsStore& store = *opened.store;
    // A damaged file shows what can still be read of it; the answer fails only when some of
    // it could not be.
    const std::string damage =
        opened.salvage ? DamageNote(*storePath, opened.error, *opened.salvage) : std::string();
    const bool bPartial = opened.salvage && !opened.salvage->unreadable.empty();

    if (action == "dump") {
        for (const engine::PrefsEntry& entry : store.Entries()) {
            // Keys are escaped like the values, as a tab or newline in a key would otherwise upset
            // the columns.
            std::printf("%s\t%s\t%s\n", Escaped(entry.key).c_str(),
                        std::string(engine::PrefsTypeName(entry.Type())).c_str(),
                        ValueText(entry, true).c_str());
        }
        // Looked at after the loop, so that errors logged while the entries are read count too.
        // Such an error takes the place of the damage note.
        if (capture.Count(engine::LogLevel::Error) > 0) return Failed(FirstError(capture));
        if (!damage.empty()) return Tell(bPartial ? kToolCheckFailed : kToolOk, damage);
        return kToolOk;
    }

    const std::string& key = words[1];
    if (action == "get") {
        const std::optional<engine::PrefsEntry> entry = store.Get(key);
        if (!entry) {
            // An error in the log means the lookup itself went wrong, which must not be reported
            // as a missing key.
            if (capture.Count(engine::LogLevel::Error) > 0) return Failed(FirstError(capture));
            return Failed(fmt::format("no key '{}' in {}{}", key, *storePath,
                                      damage.empty() ? "" : " (" + damage + ")"));
        }
        std::printf("%s\n", ValueText(*entry, false).c_str());
        // Unlike dump, get succeeds on a damaged file once its key was found, even if other values
        // were lost; the note still goes to stderr.
        return damage.empty() ? kToolOk : Tell(kToolOk, damage);
    }

    const std::string& text = words[2];
    // Keeps a key's type stable by default. If KEY holds an int, setting 4.5 without --type is
    // refused as not an int rather than turning the key into a string.
    if (!type) {
        const std::optional<engine::PrefsEntry> existing = store.Get(key);
        type = existing ? existing->Type() : engine::PrefsType::String;
    }
    // Text that does not parse leaves the switch before a setter is called, so the key is not
    // touched. A setter that returns false ends in exit code 1 with the first captured log line as
    // the reason.
    bool written = false;
    switch (*type) {
        case engine::PrefsType::Int: {
            const std::optional<int> value = ParseWhole<int>(text);
            if (!value) return BadUsage("'" + text + "' is not an int");
            written = store.SetInt(key, *value);
            break;
        }
        case engine::PrefsType::Float: {
            const std::optional<float> value = ParseWhole<float>(text);
            if (!value) return BadUsage("'" + text + "' is not a float");
            written = store.SetFloat(key, *value);
            break;
        }
        case engine::PrefsType::String:
            written = store.SetString(key, text);
            break;
    }
    if (!written) return Failed(FirstError(capture));
    return kToolOk;
}

// RunPrefs is not called directly here; it is passed to this object with the name, summary and
// usage.
const ToolCommand kPrefsCommand("prefs", "look at or edit a preferences store file", kUsage,
                                RunPrefs);

}  // namespace
