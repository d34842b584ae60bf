// How the local stand-ins of the outside services behave: where their files live, who the
// signed-in player is, which ad providers have something to show, the network state. The
// game reads it from platform.json in the user's config folder; tests fill it in directly.
#pragma once

#include <string>

#include "engine/net/MatchmakerEndpoint.h"

namespace platform {

enum class Reachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

struct PlatformConfig {
    // Folders and files. An empty folder means the running engine's data folder.
    std::string dataFolder;
    std::string configFolder;  // remote.json and platform.json; empty: dataFolder + "/config"
    std::string boardsFile;    // empty: dataFolder + "/leaderboards.sqlite"
    std::string bucketFolder;  // stands for cloud storage; empty: the resources' "Cloud" folder
    std::string remoteDefaultsFile;  // empty: the resources' "Services/remote.json"

    // Game services.
    bool servicesAvailable = true;
    bool signInSucceeds = true;
    int signInDelayFrames = 0;  // a slow sign-in answers that many frames later
    std::string profile;        // the local player; empty: the user's login name
    // The tekko-server whose game services keep the boards; empty: they are kept on this
    // machine. --services overrides it.
    std::string servicesUrl;

    // Advertising: whether each provider has an ad to give.
    bool bannerFill = true;
    bool interstitialFill = true;
    bool videoFill = true;
    // In a window a full-page ad is a card that closes after these seconds or on a click;
    // without one it closes at once.
    bool showAdCards = false;
    float adCardSeconds = 3.0f;

    Reachability reachability = Reachability::ViaLocalAreaNetwork;
    // Where the online race finds its matches (tekko-server); --matchmaker overrides it.
    std::string matchmakerUrl = engine::MatchmakerEndpoint::kDefaultUrl;
    // Where a player who hosts a race listens (0: any free port), and the address and port
    // the other players are told to reach it at (0: the port it listens on), for a host
    // behind a forwarding router or relay.
    int raceHostPort = 0;
    std::string racePublicAddress = "127.0.0.1";
    int racePublicPort = 0;
    // A program that opens store links; empty: opening a store page is only logged.
    std::string browser;

    // Reads platform.json from the config folder over these values. A missing file changes
    // nothing; a malformed one is reported with one error line and changes nothing either.
    void LoadFile(const std::string& file);
    // The local player's name: the profile, else the login name, else "Player".
    std::string ProfileName() const;
};

}  // namespace platform
