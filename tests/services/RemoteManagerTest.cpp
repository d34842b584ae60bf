/*
 * Checks how the remote settings steer the game's own ads, the update prompts and the exit, and
 * how CloudManager fetches the images. Received() writes a settings file, starts the cloud and
 * runs the frames in which the settings arrive, so a test begins with them applied. Images are
 * placed either in the bucket, where they must be downloaded, or in the ads folder, where they
 * count as already present. Outcomes are read from the managers' state, opened pages, cloud calls
 * and analytics.
 */
#include <gtest/gtest.h>

#include "app/MsgBox.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/LocalDeviceFacts.h"
#include "services/CloudManager.h"
#include "services/RemoteManager.h"
#include "services/ServicesFixture.h"

using services_test::ServicesGame;
using services_test::WriteImage;

namespace {

// The remote settings given, received; the cloud ready.
RemoteManager* Received(ServicesGame& g, const std::string& json) {
    // The file has to exist before the frames run, since the settings are asked for at the first
    // of them.
    g.RemoteFile(json);
    CloudManager::instance()->InitSetup(false);
    RemoteManager* remote = RemoteManager::instance();
    g.game.RunFrames(2);  // asked at the first frame, answered at the next
    g.Settle();
    return remote;
}

platform::LocalDeviceFacts& Device(ServicesGame& g) {
    // The reference cast throws std::bad_cast if the game was given another device service.
    return dynamic_cast<platform::LocalDeviceFacts&>(g.Services().Device());
}

}  // namespace

TEST(RemoteManager, TopDigitsPickAnAppAndAppZeroWaitsForTheNextRun) {
    ServicesGame g;
    WriteImage(g.Bucket() + "/Ad_Top/AdTop_DriftCat.png");
    // A fixed seed makes the picks the same on each run, and 16 draws are enough for both apps to
    // come up.
    engine::Random::Seed(7);
    RemoteManager* remote = Received(g, R"({"MyAds_Top": 30})");
    std::set<int> picked;
    for (int i = 0; i < 16; ++i) {
        remote->ShowRemotePanel();
        g.Settle();
        picked.insert(remote->SEL_TOP_ADS());
    }
    // The setting 30 is read digit by digit, as app 3 and app 0, and not as the number thirty.
    EXPECT_EQ(picked, (std::set<int>{0, 3}));
    EXPECT_EQ(remote->TopAdState(3), eAdsState::LoadedMemory);
    EXPECT_TRUE(remote->IsTopImageShown());
    // Only app 3's image was put in the bucket. App 0 stays in the downloading state, and however
    // often it is picked, its image is asked for just once.
    EXPECT_EQ(remote->TopAdState(0), eAdsState::Downloading);
    int nAppZero = 0;
    for (const auto& call : g.Cloud().Calls())
        nAppZero += call == "download Ad_Center/AdTop_Tekko.png";
    EXPECT_EQ(nAppZero, 1);

    while (remote->SEL_TOP_ADS() != 0) remote->ShowRemotePanel();
    remote->OnClickOpenTopAds();
    // Starts at -1, so the expected 0 must have come from the event. The click on app 0 is counted
    // but opens no page.
    std::int64_t nAdNo = -1;
    EXPECT_EQ(g.Count("ClickMyAds", "AdNo", &nAdNo), 1);
    EXPECT_EQ(nAdNo, 0);
    EXPECT_TRUE(Device(g).OpenedPages().empty());
}

TEST(RemoteManager, ANewerVersionShowsTheUpdateButtonInsteadOfTheTopImage) {
    ServicesGame g;
    // App 1's image is already on disk, so only the update button can be what keeps it from being
    // shown.
    WriteImage(g.AdsFolder() + "AdTop_HopFrog.png");
    RemoteManager* remote = Received(g, R"({"Version": 20305, "MyAds_Top": 1})");
    EXPECT_TRUE(remote->REMOTE_INITED());
    EXPECT_TRUE(remote->IsUpdateButtonShown());
    EXPECT_FALSE(remote->IsTopImageShown());
    // Opening the store page also takes the button away.
    remote->OnClickOpenHomeMarket();
    EXPECT_FALSE(remote->IsUpdateButtonShown());
    EXPECT_EQ(Device(g).OpenedPages(),
              (std::vector<std::string>{"market://details?id=com.tekko.game"}));
}

TEST(RemoteManager, BelowTheMinimumOnlyTheStoreAndQuitAreOffered) {
    ServicesGame g;
    RemoteManager* remote = Received(g, R"({"Version_Minimum": 20400, "MyAds_Top": 1})");
    // 20400 is above the game's 20304, so the settings never count as received and the game can't
    // go on past the box.
    EXPECT_FALSE(remote->REMOTE_INITED());
    ASSERT_TRUE(MsgBox::instance()->IsActiveMsg());  // the new-version box, OK only
    MsgBox::instance()->OnClickOk();
    EXPECT_EQ(Device(g).OpenedPages().size(), 1u);
    // OK opens the store page at once, but quitting follows only in a later frame, here within 30.
    EXPECT_FALSE(g.game.Engine().QuitRequested());
    EXPECT_TRUE(g.game.RunUntil([&] { return g.game.Engine().QuitRequested(); }, 30));
}

TEST(RemoteManager, ExitFlow) {
    struct Case {
        const char* json;
        bool box;    // the first exit opens the box
        bool image;  // with the app's image
    };
    // Only app 2 has its image on disk, so app 3 opens the box without one. With 0, 9 and 6 there
    // is nothing to offer and the first exit quits straight away.
    for (const Case c :
         {Case{R"({"MyAds_Exit": 2})", true, true}, Case{R"({"MyAds_Exit": 3})", true, false},
          Case{R"({"MyAds_Exit": 0})", false, false},
          Case{R"({"MyAds_Exit": 9})", false, false},     // no centre banner unit
          Case{R"({"MyAds_Exit": 6})", false, false}}) {  // not in the list
        ServicesGame g;
        WriteImage(g.AdsFolder() + "AdCenter_StackUp.jpg");
        RemoteManager* remote = Received(g, c.json);
        remote->tryExit();
        EXPECT_EQ(remote->IsExitBoxShown(), c.box) << c.json;
        EXPECT_EQ(remote->IsExitImageShown(), c.image) << c.json;
        EXPECT_EQ(g.game.Engine().QuitRequested(), !c.box) << c.json;
        if (!c.box) continue;
        // The frames show that an open box does not quit by itself; it takes the second tryExit().
        g.game.RunFrames(3);
        EXPECT_FALSE(g.game.Engine().QuitRequested());
        remote->tryExit();
        g.game.RunFrames(3);
        EXPECT_TRUE(g.game.Engine().QuitRequested()) << c.json;
    }
}

TEST(RemoteManager, StartBoxAsksForItsImageOnceAndAFailedDownloadSaysWhy) {
    ServicesGame g;
    // Set before Received(), because the download is already tried while the settings come in.
    g.Cloud().FailDownload("Ad_Center/AdCenter_HopFrog.jpg", -13031);
    engine::LogCapture log;
    RemoteManager* remote = Received(g, R"({"MyAds_Start": 1})");
    EXPECT_FALSE(remote->IsStartBoxShown());
    EXPECT_TRUE(log.Contains("> Ads download Failed[AdCenter_HopFrog.jpg] : Invalid Checksum"));
    // Asking again after the failure must not start a second download, which the call count below
    // confirms.
    remote->tryShowStartAds();
    g.Settle();
    EXPECT_EQ(g.Cloud().Calls().size(), 2u);  // the requirements check and one download
}

TEST(RemoteManager, StartBoxShowsAFileAlreadyDownloaded) {
    ServicesGame g;
    WriteImage(g.AdsFolder() + "AdCenter_HopFrog.jpg");
    RemoteManager* remote = Received(g, R"({"MyAds_Start": 1})");
    EXPECT_TRUE(remote->IsStartBoxShown());
    EXPECT_TRUE(remote->DontOpenBanner());
    remote->OnClickOpenStartAds();
    std::int64_t nAdNo = 0;
    EXPECT_EQ(g.Count("ClickMyAds", "AdNo", &nAdNo), 1);
    // App 1 opened from the start box is counted as 11, not as 1.
    EXPECT_EQ(nAdNo, 11);
    remote->OnClickCloseStartAds();
    EXPECT_FALSE(remote->IsStartBoxShown());
}

TEST(RemoteManager, AMalformedSettingsFileKeepsTheDefaults) {
    ServicesGame g;
    engine::LogCapture log;
    // The trailing comma and missing brace make the file invalid as a whole, so even the readable
    // MyAds_Top of 3 is dropped and stays 0. The settings still count as received, which lets the
    // game go on.
    RemoteManager* remote = Received(g, R"({"MyAds_Top": 3,)");
    EXPECT_TRUE(log.Contains("is not a JSON object; ignored"));
    EXPECT_TRUE(remote->REMOTE_INITED());
    EXPECT_EQ(remote->REMOTE_VERSION(), 20304);
    EXPECT_EQ(remote->REMOTE_AD_TOP_NO(), 0);
}

TEST(CloudManager, DownloadsWaitForTheCloudWhoseAnswerRunsOnTheMainThread) {
    ServicesGame g;
    CloudManager* cloud = CloudManager::instance();
    // false means not started yet: the name is queued until the cloud is ready. The second name,
    // which climbs out of its folder, is refused and not queued, so the queue holds one.
    EXPECT_FALSE(cloud->DownloadAdsImage("AdTop_Orbitron.png", 4));
    EXPECT_FALSE(cloud->DownloadAdsImage("../escape.png", 4));
    EXPECT_EQ(cloud->DOWNLOAD_QUEUE().size(), 1u);
    cloud->InitSetup(false);
    g.Cloud().Join();                       // the worker has answered...
    EXPECT_FALSE(cloud->IS_INITIALIZED());  // ...but nothing has run off the main thread
    // This frame delivers the answer on the main thread, which marks the cloud ready and empties
    // the queue into real downloads.
    g.game.RunFrames(1);
    EXPECT_TRUE(cloud->IS_INITIALIZED());
    EXPECT_TRUE(cloud->DOWNLOAD_QUEUE().empty());
    const auto& facts = g.Analytics().Facts();
    EXPECT_NE(std::find(facts.begin(), facts.end(), "sign_up_method=Device"), facts.end());
    EXPECT_NE(std::find(facts.begin(), facts.end(), "level=1"), facts.end());
    EXPECT_EQ(g.Cloud().Calls().back(), "download Ad_Top/AdTop_Orbitron.png");
}

TEST(CloudManager, StorageErrorTexts) {
    // Codes without an entry, here 0 and -1, give an empty text and not "Error Unknown", which
    // belongs to -13000 alone.
    for (const auto& [code, text] :
         {std::pair{-13000, "Error Unknown"}, std::pair{-13010, "Object Not Found"},
          std::pair{-13011, "Bucket Not Found"}, std::pair{-13012, "Project Not Found"},
          std::pair{-13013, "Quota Exceeded"}, std::pair{-13020, "Not Authenticated"},
          std::pair{-13021, "Not Authorized"}, std::pair{-13030, "Retry Exceeded"},
          std::pair{-13031, "Invalid Checksum"}, std::pair{-13040, "Canceled"}, std::pair{0, ""},
          std::pair{-1, ""}}) {
        EXPECT_EQ(CloudManager::StorageErrorText(code), text);
    }
}
