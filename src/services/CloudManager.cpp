/*
 * Sets up the cloud services once and fetches advert images from cloud storage into the local ads
 * folder. InitSetup checks the requirements; when they are met, InitializeCloud sets the analytics
 * properties and starts the downloads that waited in m_mapDownload. Answers from the cloud service
 * are posted to the dispatcher before they touch the manager, and the posted task first asks
 * whether it still exists.
 */
#include "services/CloudManager.h"

#include <filesystem>

#include "app/Global.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "platform/PlatformServices.h"
#include "platform/SafePath.h"
#include "services/RemoteManager.h"

// A code not listed gives an empty text, so the failure log then names only the file.
std::string CloudManager::StorageErrorText(int nCode) {
    switch (nCode) {
        case -13000:
            return "Error Unknown";
        case -13010:
            return "Object Not Found";
        case -13011:
            return "Bucket Not Found";
        case -13012:
            return "Project Not Found";
        case -13013:
            return "Quota Exceeded";
        case -13020:
            return "Not Authenticated";
        case -13021:
            return "Not Authorized";
        case -13030:
            return "Retry Exceeded";
        case -13031:
            return "Invalid Checksum";
        case -13040:
            return "Canceled";
        default:
            return "";
    }
}

std::string CloudManager::CloudFolder(int nSel) {
    return nSel != 0 ? "Ad_Top/" : "Ad_Center/";
}

void CloudManager::InitSetup(bool bSignedIn) {
    if (m_bSetupStarted) return;
    // Set before the check answers, so a second call during the wait does not start another one.
    m_bSetupStarted = true;
    const int nLevel = DataManager::instance()->LEVEL();
    platform::PlatformServices& services = platform::PlatformServices::Get();
    platform::MainThreadDispatcher* dispatcher = &services.Dispatcher();
    // May answer on a worker thread: only the dispatcher is touched there.
    services.Cloud().CheckRequirements([dispatcher, bSignedIn, nLevel](platform::CloudStatus s) {
        dispatcher->Post([s, bSignedIn, nLevel] {
            if (!CloudManager::HasInstance()) return;
            if (s != platform::CloudStatus::Available) {
                engine::Log::Error("# Could not resolve all cloud dependencies: {0}",
                                   static_cast<int>(s));
                return;
            }
            CloudManager::instance()->InitializeCloud(bSignedIn, nLevel);
        });
    });
}

void CloudManager::InitializeCloud(bool bSignedIn, int nLevel) {
    platform::Analytics& analytics = platform::PlatformServices::Get().AnalyticsEvents();
    analytics.CollectionEnabled(true);
    analytics.UserProperty("sign_up_method", bSignedIn ? SIGN_UP_SIGNED_IN : SIGN_UP_DEVICE);
    DataManager* data = DataManager::instance();
    analytics.UserId(bSignedIn ? data->SERVICE_USER_NAME() : data->USER_DEVICE_ID());
    analytics.UserProperty("level", std::to_string(nLevel));
    analytics.MinimumSessionSeconds(10);
    analytics.SessionTimeoutSeconds(30 * 60);
    // Must be set before the retry, or DownloadAdsImage would put each file straight back in the
    // queue.
    m_bInitialized = true;
    retryDownloadAdsImage();
}

// True means a download was started, not that it finished; false means the name was refused or the
// file was queued.
bool CloudManager::DownloadAdsImage(const std::string& szPngFile, int nSel) {
    // The name is joined to the local folder as it stands, so one with folders in it could lead to
    // a file outside the ads folder.
    if (!platform::SafePath::IsPlainFileName(szPngFile)) {
        engine::Log::Error("# Ads download refused : '{0}' is not a file name", szPngFile);
        return false;
    }
    if (!m_bInitialized) {
        // A file queued twice keeps its first nSel, as emplace leaves an existing key alone.
        if (m_mapDownload.emplace(szPngFile, nSel).second) {
            engine::Log::Debug("> Add download Ads : {0}", szPngFile);
        }
        return false;
    }
    const std::string strCloud = CloudFolder(nSel) + szPngFile;
    const std::string& strFolder = Global::instance()->PATH_ADS();
    // No separator is added here, so PATH_ADS() has to end with one.
    const std::string strLocal = strFolder + szPngFile;
    engine::Log::Debug("> Ads download start : {0} => {1}", strCloud, strLocal);
    std::error_code ec;
    std::filesystem::create_directories(strFolder, ec);
    if (ec) engine::Log::Warning("# cannot create the ads folder {} : {}", strFolder, ec.message());

    platform::PlatformServices& services = platform::PlatformServices::Get();
    platform::MainThreadDispatcher* dispatcher = &services.Dispatcher();
    services.Cloud().Download(
        strCloud, strLocal, [dispatcher, szPngFile, nSel](platform::DownloadResult result) {
            dispatcher->Post([szPngFile, nSel, result] {
                if (!CloudManager::HasInstance()) return;
                CloudManager::instance()->OnDownloaded(
                    szPngFile, nSel, result.failed || result.cancelled, result.errorCode);
            });
        });
    return true;
}

void CloudManager::OnDownloaded(const std::string& szFile, int nSel, bool bFailed, int nErrorCode) {
    if (bFailed) {
        engine::Log::Debug("> Ads download Failed[{0}] : {1}", szFile,
                           StorageErrorText(nErrorCode));
        return;
    }
    // Only images fetched with an nSel other than 0, from Ad_Top, are reported to RemoteManager.
    if (nSel != 0) RemoteManager::instance()->OnCloudDownloadOkTopAds(nSel);
    engine::Log::Debug("> Ads downloaded : {0}, {1}", szFile, nSel);
}

void CloudManager::retryDownloadAdsImage() {
    // The queue is moved out first because DownloadAdsImage can add to m_mapDownload, which must
    // not change under the loop. A moved-from map has no promised content, so clear() makes sure
    // it is empty.
    const std::map<std::string, int> queued = std::move(m_mapDownload);
    m_mapDownload.clear();
    for (const auto& [szFile, nSel] : queued) DownloadAdsImage(szFile, nSel);
}
