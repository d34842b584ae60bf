/*
 * Lays the settings of a JSON file over the values already held and works out the local player's
 * name. LoadFile takes each key by itself, so one bad entry is logged and skipped while the others
 * still apply. Keys that are absent leave their fields alone, which lets defaults or earlier
 * values show through.
 */
#include "platform/PlatformConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {

namespace {

// The conversion throws before the assignment, so a value of the wrong type leaves out as it was.
template <class T>
void Read(const nlohmann::json& object, const char* key, T& out, const std::string& file) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Error("# {} : \"{}\" has the wrong type; ignored", file, key);
    }
}

// A port number, 0 for "any" or "the same"; anything else outside 0..65535 is ignored.
void ReadPort(const nlohmann::json& object, const char* key, int& out, const std::string& file) {
    // Starts from the present value, so a missing or mistyped key passes the range check
    // unchanged. A port of 70000 is logged and the old one stays.
    int port = out;
    Read(object, key, port, file);
    if (port < 0 || port > 65535) {
        engine::Log::Error("# {} : \"{}\" is a port, 0 to 65535, not {}; ignored", file, key, port);
        return;
    }
    out = port;
}

}  // namespace

void PlatformConfig::LoadFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    std::ifstream in(file);
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("# {} is not a JSON object; platform settings left as they were", file);
        return;
    }
    Read(root, "servicesAvailable", servicesAvailable, file);
    Read(root, "signInSucceeds", signInSucceeds, file);
    Read(root, "signInDelayFrames", signInDelayFrames, file);
    Read(root, "profile", profile, file);
    Read(root, "bannerFill", bannerFill, file);
    Read(root, "interstitialFill", interstitialFill, file);
    Read(root, "videoFill", videoFill, file);
    Read(root, "adCardSeconds", adCardSeconds, file);
    Read(root, "bucketFolder", bucketFolder, file);
    Read(root, "browser", browser, file);
    // Read into a copy first, so that an address that does not parse never replaces the one in
    // use.
    std::string matchmaker = matchmakerUrl;
    Read(root, "matchmakerUrl", matchmaker, file);
    std::string error;
    if (engine::MatchmakerEndpoint::Parse(matchmaker, error)) {
        matchmakerUrl = matchmaker;
    } else {
        engine::Log::Error("# {} : {}; ignored", file, error);
    }
    std::string services = servicesUrl;
    Read(root, "servicesUrl", services, file);
    // Empty is accepted without parsing, because it is a valid choice here: the boards stay on
    // this machine.
    if (services.empty() || engine::MatchmakerEndpoint::Parse(services, error)) {
        servicesUrl = services;
    } else {
        engine::Log::Error("# {} : servicesUrl: {}; ignored", file, error);
    }
    ReadPort(root, "raceHostPort", raceHostPort, file);
    ReadPort(root, "racePublicPort", racePublicPort, file);
    Read(root, "racePublicAddress", racePublicAddress, file);
    // Starts empty, so a missing key matches no branch and logs nothing. The names are compared
    // exactly: "WiFi" is reported and ignored.
    std::string network;
    Read(root, "reachability", network, file);
    if (network == "none") {
        reachability = Reachability::NotReachable;
    } else if (network == "mobile") {
        reachability = Reachability::ViaCarrierDataNetwork;
    } else if (network == "wifi") {
        reachability = Reachability::ViaLocalAreaNetwork;
    } else if (!network.empty()) {
        engine::Log::Error("# {} : reachability is none, mobile or wifi, not '{}'", file, network);
    }
}

std::string PlatformConfig::ProfileName() const {
    if (!profile.empty()) return profile;
    const char* user = std::getenv("USER");
    // A USER variable that is set but empty counts as missing, so the name is not empty.
    return user != nullptr && *user != '\0' ? user : "Player";
}

}  // namespace platform
