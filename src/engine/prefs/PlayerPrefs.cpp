/*
 * Keeps one preferences store for the process and sends reads and writes to it. Store() opens it
 * on first use and again when the data folder changes; OpenFor chooses between the file, guarded
 * by the folder's claim, and a store in memory when the file cannot be had. Readers fall back to
 * the caller's default, while writers go through Writable, which logs when no engine runs. The
 * options are read only on opening, so set them before first use.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolderLock.h"

namespace engine {

namespace {

struct OpenStore {
    std::string dataPath;  // the folder it was opened for
    // Declared before store, so at exit the store is destroyed first and the folder stays claimed
    // until it is closed.
    std::shared_ptr<DataFolderLock> claim;
    std::unique_ptr<PrefsStore> store;
    bool syncEveryCommit = false;
    bool memoryOnly = false;
    PrefsSalvageFilter salvageFilter;
};

OpenStore& State() {
    static OpenStore state;
    return state;
}

// One line on what a damaged store's replacement kept and what it lost.
std::string SalvageText(const PrefsSalvageReport& report) {
    // The rows left out are among those read: 10 read and 3 left out make 7 kept.
    const int nKept = report.nRead - static_cast<int>(report.leftOut.size());
    std::string text =
        fmt::format("a fresh store begins with the {} values that could be kept", nKept);
    if (!report.leftOut.empty()) {
        constexpr std::size_t kNamed = 8;
        std::string names;
        for (std::size_t i = 0; i < report.leftOut.size() && i < kNamed; ++i) {
            names += (i == 0 ? "" : ", ") + report.leftOut[i];
        }
        // Only the first eight names are given: for 10 rows the text names 8 and ends in dots,
        // while the count still says 10.
        if (report.leftOut.size() > kNamed) names += ", ...";
        text += fmt::format("; {} rows were left out as no longer trusted ({})",
                            report.leftOut.size(), names);
    }
    if (!report.unreadable.empty()) {
        text += fmt::format("; the rest could not be read ({})", report.unreadable);
    }
    return text;
}

std::unique_ptr<PrefsStore> OpenFor(OpenStore& state) {
    const std::string& dataPath = state.dataPath;
    // Tested first, so that a memory-only run makes no folder and takes no claim.
    if (state.memoryOnly) return PrefsStore::OpenInMemory();
    if (dataPath.empty()) {
        Log::Warning("preferences: no data folder is set; this run keeps them in memory only");
        return PrefsStore::OpenInMemory();
    }
    std::error_code ec;
    // A failure is not reported here; it shows when the lock file or the store is opened.
    std::filesystem::create_directories(dataPath, ec);
    std::string inUse;
    state.claim = DataFolderLock::Claim(dataPath, inUse);
    if (!state.claim) {
        Log::Error("# preferences: {}; this run keeps its preferences in memory only", inUse);
        return PrefsStore::OpenInMemory();
    }
    const std::string path = (std::filesystem::path(dataPath) / PlayerPrefs::kFileName).string();
    PrefsOpenOptions options;
    options.setAsideDamaged = true;
    options.syncEveryCommit = state.syncEveryCommit;
    options.salvageFilter = state.salvageFilter;
    PrefsOpenResult opened = PrefsStore::Open(path, options);
    // A store set aside is reported even when a fresh one opened in its place, so the loss is not
    // silent.
    if (!opened.setAsidePath.empty()) {
        Log::Error("# preferences store {} is unusable ({}); it was set aside as {} and {}", path,
                   opened.error, opened.setAsidePath,
                   opened.salvage ? SalvageText(*opened.salvage) : "a fresh store begins");
    }
    if (opened.store) return std::move(opened.store);
    Log::Error(
        "# preferences store {} cannot be used ({}); this run keeps its preferences in "
        "memory only",
        path, opened.error);
    return PrefsStore::OpenInMemory();
}

}  // namespace

PrefsStore* PlayerPrefs::Store() {
    if (!Engine::HasCurrent()) return nullptr;
    OpenStore& state = State();
    const std::string& dataPath = Application::PersistentDataPath();
    // A memory store taken after a failure also counts as open, so the file is not tried again on
    // each call. Pointers from earlier calls end when the folder changes.
    if (!state.store || state.dataPath != dataPath) {
        // The store closes before its claim is given up, so that another game does not get the
        // folder while the file is still open.
        state.store.reset();
        state.claim.reset();
        state.dataPath = dataPath;
        state.store = OpenFor(state);
    }
    return state.store.get();
}

// The path a file store would have, also when this run keeps its preferences in memory.
std::string PlayerPrefs::FilePath() {
    if (!Engine::HasCurrent()) return {};
    const std::string& dataPath = Application::PersistentDataPath();
    if (dataPath.empty()) return {};
    return (std::filesystem::path(dataPath) / kFileName).string();
}

// The options stay set, and the next Store() opens anew. What was held only in memory is lost.
void PlayerPrefs::Close() {
    State().store.reset();
    State().claim.reset();
    State().dataPath.clear();
}

void PlayerPrefs::SalvageFilter(PrefsSalvageFilter filter) {
    State().salvageFilter = std::move(filter);
}

void PlayerPrefs::SyncEveryCommit(bool bSync) {
    State().syncEveryCommit = bSync;
}

void PlayerPrefs::MemoryOnly(bool bMemory) {
    State().memoryOnly = bMemory;
}

namespace {
PrefsStore* Writable(std::string_view key) {
    PrefsStore* store = PlayerPrefs::Store();
    if (store == nullptr) Log::Error("# preferences: no engine is running; '{}' not written", key);
    return store;
}
}  // namespace

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    PrefsStore* store = Writable(key);
    return store != nullptr && store->SetInt(key, value);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    PrefsStore* store = Writable(key);
    return store != nullptr && store->SetFloat(key, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    PrefsStore* store = Writable(key);
    return store != nullptr && store->SetString(key, value);
}

bool PlayerPrefs::SetTogether(std::span<const PrefsWrite> writes) {
    // The log names only the first key; an empty span has no front to ask for one.
    PrefsStore* store = Writable(writes.empty() ? std::string_view() : writes.front().key);
    return store != nullptr && store->SetTogether(writes);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    PrefsStore* store = Store();
    return store != nullptr ? store->GetInt(key).value_or(defaultValue) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    PrefsStore* store = Store();
    return store != nullptr ? store->GetFloat(key).value_or(defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    PrefsStore* store = Store();
    if (store != nullptr) {
        if (auto value = store->GetString(key)) return std::move(*value);
    }
    return std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsStore* store = Store();
    return store != nullptr && store->HasKey(key);
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsStore* store = Writable(key);
    return store != nullptr && store->DeleteKey(key);
}

bool PlayerPrefs::DeleteAll() {
    // The star is only for the log line; it is not a key pattern.
    PrefsStore* store = Writable("*");
    return store != nullptr && store->DeleteAll();
}

}  // namespace engine
