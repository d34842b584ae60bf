// The lobby's periphery driven by the remote settings: the version checks (a forced update
// below the minimum build, an update button below the newest), the cross-promotion images of
// the maker's other apps (a top image, a box on the first start of the day, an image in the
// exit box) and the exit flow. Kept for the whole run.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/SceneSingleton.h"
#include "app/eString.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

enum class eAdsState { Empty = 0, Downloading = 1, Downloaded = 2, Loading = 3, LoadedMemory = 4 };

class RemoteManager : public SceneSingleton<RemoteManager> {
  public:
    static constexpr int ADS_COUNT = 5;
    // The promoted apps: store ids and the short names of their image files. App 0 is this
    // game itself.
    static const std::array<std::string, ADS_COUNT> ADS_URL;
    static const std::array<std::string, ADS_COUNT> ADS_NAME;
    // "MyAds_Exit" from this number on asks for the centre banner instead of an image.
    static constexpr int EXIT_CENTER_BANNER = 9;

    struct cStart {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UISprite> textureMyAds;
    };
    struct cExit {
        engine::Ref<engine::GameObject> objRoot;
        engine::Ref<engine::UILabel> labelText;
        engine::Ref<engine::UISprite> textureMyAds;
    };

    static std::string TopImageFile(int nApp);
    static std::string CenterImageFile(int nApp);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitRemoteSettings();
    void OnRemoteUpdate();
    void tryCenterAds();
    void ShowRemotePanel();
    void HideRemotePanels();
    void tryShowTopAds(int nSel);
    void OnCloudDownloadOkTopAds(int nSel);
    void ShowTopAds(int nSel);
    void OnClickOpenTopAds();
    void tryShowStartAds();
    void OnClickOpenStartAds();
    void OnClickCloseStartAds();
    bool DontOpenBanner() const;
    void tryLoadExitAds();
    void tryExit();
    void ExitFromLobby();
    void OnClickOpenExitAds();
    void OnMsgOkOpenMarket();
    void OnClickOpenHomeMarket();
    void OpenMyMarket();
    void OpenMyAdsMarket(int nSel);
    void Exit();

    int REMOTE_VERSION() const { return m_nRemoteVersion; }
    int REMOTE_AD_TOP_NO() const { return m_nRemoteAdTopNo; }
    int REMOTE_AD_START_NO() const { return m_nRemoteAdStartNo; }
    int REMOTE_AD_EXIT_NO() const { return m_nRemoteAdExitNo; }
    bool REMOTE_INITED() const { return m_bRemoteInited; }
    int SEL_TOP_ADS() const { return m_nSelTopAds; }
    eAdsState TopAdState(int nApp) const;
    bool IsUpdateButtonShown() const;
    bool IsTopImageShown() const;
    bool IsStartBoxShown() const;
    bool IsExitBoxShown() const;
    bool IsExitImageShown() const;

    engine::Ref<engine::GameObject> objUpdateBtn;
    engine::Ref<engine::UISprite> textureAdTop;
    cStart m_Start;
    cExit m_Exit;

  private:
    void BuildPanels();
    void LoadTopImage(int nSel);
    // The image file in the ads folder as a sprite; nothing, with the reason, on failure.
    bool LoadImage(const std::string& strFile, engine::Sprite& sprite, std::string& strError);
    void RequestCenterImage(int nApp);
    void QuitAfterFrames(int nFrames);
    static bool IsAppNo(int nApp) { return nApp >= 0 && nApp < ADS_COUNT; }

    int m_nRemoteVersion;
    int m_nRemoteAdTopNo = 0;
    int m_nRemoteAdStartNo = 0;
    int m_nRemoteAdExitNo = 0;
    bool m_bRemoteInited = false;
    int m_nSelTopAds = 0;
    std::map<int, eAdsState> m_mapTopAdState;
    std::map<int, engine::Sprite> m_mapTopAdImage;
    std::set<int> m_mapCenterAdReq;
    bool m_bExitWindow = false;
    engine::SubscriptionId m_nRemoteId = 0;
    bool m_bSubscribed = false;
};
