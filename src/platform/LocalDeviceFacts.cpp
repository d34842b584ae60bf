/*
 * Answers for the device from what the system offers: the region from locale variables, the
 * identifier from a file in the data folder, and store pages by starting the configured browser.
 * DeviceId looks in memory, then in the file, and only then makes a new id. The stored id and the
 * package id are checked for their form before use.
 */
#include "platform/LocalDeviceFacts.h"

#include <spawn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Device.h"
#include "engine/core/Log.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the browser
// inherits the environment.
extern char** environ;

namespace platform {

namespace {

// Must accept exactly what NewDeviceId makes, or the id would change on each run.
bool IsDeviceIdText(const std::string& text) {
    if (text.size() != 32) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewDeviceId() {
    std::random_device random;
    std::string id;
    // Each draw is padded to eight digits, 0x1a2b giving "00001a2b". Without the padding an id
    // could fall short of 32 characters and be rejected when read back.
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", random());
    return id;
}

// A package id is letters, digits, '.' and '_', so that it cannot change the link's meaning.
bool IsPackageId(const std::string& id) {
    if (id.empty() || id.size() > 255) return false;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::string LocalDeviceFacts::RegionOfLocale(const std::string& locale) {
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return {};
    const std::string rest = locale.substr(underscore + 1);
    // "de_AT.UTF-8" leaves "AT.UTF-8" after the underscore and "AT" after the cut. "C.UTF-8" has
    // no underscore and gave an empty result above.
    const std::string region = rest.substr(0, rest.find_first_of(".@"));
    if (region.size() != 2) return {};
    std::string code;
    for (const char c : region) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return {};
        // Clearing bit 0x20 makes an ASCII letter a capital, 't' (0x74) becoming 'T' (0x54). This
        // holds for letters only, hence the test before it.
        code += static_cast<char>(c & ~0x20);
    }
    return code;
}

std::string LocalDeviceFacts::RegionCode() const {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // The first variable that is set decides, even when it names no region: LC_ALL=C with
        // LANG=de_AT gives an empty code.
        if (value != nullptr && *value != '\0') return RegionOfLocale(value);
    }
    return {};
}

const std::string& LocalDeviceFacts::DeviceId() {
    if (!m_strDeviceId.empty()) return m_strDeviceId;
    const std::string file = m_config.dataFolder + "/device_id";
    std::ifstream in(file);
    std::string stored;
    // A missing file and a malformed one are treated alike: a new id is made and written over it.
    if (in && std::getline(in, stored) && IsDeviceIdText(stored)) {
        m_strDeviceId = stored;
        return m_strDeviceId;
    }
    m_strDeviceId = NewDeviceId();
    std::ofstream out(file, std::ios::trunc);
    out << m_strDeviceId << '\n';
    if (!out) engine::Log::Warning("# device id kept for this run only : cannot write {}", file);
    return m_strDeviceId;
}

void LocalDeviceFacts::OpenStorePage(const std::string& packageId) {
    if (!IsPackageId(packageId)) {
        engine::Log::Error("# store page refused : '{}' is not a package id", packageId);
        return;
    }
    const std::string link = kStoreLink + packageId;
    // Noted before the browser setting is looked at, so the link is kept even when no browser is
    // started.
    m_opened.push_back(link);
    engine::Log::Debug(">> Open store page : {}", link);
    if (m_config.browser.empty()) return;
    // Started without a shell, the link one argument of its own.
    std::string program = m_config.browser;
    std::string argument = link;
    // The argument array needs writable text and a closing null, hence the local string copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::Log::Warning("# store page : cannot start {}", program);
    }
}

}  // namespace platform
