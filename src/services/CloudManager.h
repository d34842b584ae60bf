// Starts the cloud analytics once sign-in has settled, and downloads the cross-promotion
// images from cloud storage into the ads folder. Downloads asked for before the cloud is
// ready wait in a queue. The services may answer on a worker thread; their answers are
// handled on the main thread.
#pragma once

#include <map>
#include <string>

#include "app/SceneSingleton.h"

class CloudManager : public SceneSingleton<CloudManager> {
  public:
    static constexpr const char* SIGN_UP_SIGNED_IN = "GameServices";
    static constexpr const char* SIGN_UP_DEVICE = "Device";

    // The text of a storage error code; empty for a code it does not know.
    static std::string StorageErrorText(int nCode);
    // "Ad_Top/" for a top image (nSel other than 0), "Ad_Center/" otherwise.
    static std::string CloudFolder(int nSel);

    // Once per run, when sign-in has finished or turned out impossible.
    void InitSetup(bool bSignedIn);
    void InitializeCloud(bool bSignedIn, int nLevel);
    bool DownloadAdsImage(const std::string& szPngFile, int nSel);
    void retryDownloadAdsImage();

    bool IS_INITIALIZED() const { return m_bInitialized; }
    const std::map<std::string, int>& DOWNLOAD_QUEUE() const { return m_mapDownload; }

  private:
    void OnDownloaded(const std::string& szFile, int nSel, bool bFailed, int nErrorCode);

    bool m_bSetupStarted = false;
    bool m_bInitialized = false;
    std::map<std::string, int> m_mapDownload;
};
