/*
 * Turns the answer of the remote settings into what the lobby shows: a forced or optional update,
 * a top image, a start box and an exit box. Start asks for the settings, OnRemoteUpdate stores the
 * numbers, and tryCenterAds and ShowRemotePanel act on them. Images come from the ads folder; a
 * missing one is requested from CloudManager, and a finished top download comes back through
 * OnCloudDownloadOkTopAds. Awake has to run before the rest, because it builds the hidden panels
 * that the other methods fill and switch on. Leaving the game starts at tryExit, which opens the
 * exit box or quits.
 */
#include "services/RemoteManager.h"

#include <filesystem>

#include "app/CommonManager.h"
#include "app/Define.h"
#include "app/GameString.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "platform/PlatformServices.h"
#include "platform/SafePath.h"
#include "services/AdsManager.h"
#include "services/AnalyticsHelper.h"
#include "services/CloudManager.h"

// Shares its index with ADS_NAME: the app number from the remote settings picks the store id here
// and the image file name there. A new app needs an entry at the same place in both lists and a
// higher ADS_COUNT. Numbers from EXIT_CENTER_BANNER (9) on cannot name an app for the exit box.
const std::array<std::string, RemoteManager::ADS_COUNT> RemoteManager::ADS_URL = {
    Define::MyURL, "com.tekko.hopfrog", "com.tekko.stackup", "com.tekko.driftcat",
    "com.tekko.orbitron"};
const std::array<std::string, RemoteManager::ADS_COUNT> RemoteManager::ADS_NAME = {
    "Tekko", "HopFrog", "StackUp", "DriftCat", "Orbitron"};

namespace {

constexpr int kTopBarDepth = 20;

// Builds a coloured rounded box under the parent; the ad pictures get their sprite later through
// the returned component.
engine::UISprite* Picture(engine::GameObject& parent, const char* name, engine::Vector2 at,
                          engine::Vector2 size, const engine::Color& color) {
    engine::GameObject& object = engine::NewObject(name, &parent);
    object.transform().LocalPosition(at);
    auto* sprite = object.AddComponent<engine::UISprite>();
    sprite->Shape(engine::ShapeKind::RoundedBox);
    sprite->Size(size.x, size.y);
    sprite->Color(color);
    return sprite;
}

engine::UILabel* Text(engine::GameObject& parent, const char* name, engine::Vector2 at,
                      const std::string& text, int size) {
    engine::GameObject& object = engine::NewObject(name, &parent);
    object.transform().LocalPosition(at);
    auto* label = object.AddComponent<engine::UILabel>();
    label->Text(text);
    label->FontSize(size);
    label->Color(engine::Color::White());
    return label;
}

// Adds a button component to the widget's own object, so call it once per widget. The handlers
// passed in this file capture the manager, whose game object is also the ancestor of the widgets.
template <class F>
void OnClick(engine::UISprite* widget, F&& handler) {
    widget->gameObject().AddComponent<engine::UIButton>()->OnClick.Subscribe(
        std::forward<F>(handler));
}

}  // namespace

// App 1 gives "AdTop_HopFrog.png". The range check comes before the array access, and a number
// outside 0 to 4 gives an empty name.
std::string RemoteManager::TopImageFile(int nApp) {
    return IsAppNo(nApp) ? "AdTop_" + ADS_NAME[static_cast<std::size_t>(nApp)] + ".png" : "";
}

std::string RemoteManager::CenterImageFile(int nApp) {
    return IsAppNo(nApp) ? "AdCenter_" + ADS_NAME[static_cast<std::size_t>(nApp)] + ".jpg" : "";
}

// The header gives m_nRemoteVersion no initial value. Setting it to the running build means that
// no update is due until the settings arrive. The message name registered here must match the one
// OnRemoteUpdate hands to the message box.
void RemoteManager::Awake() {
    SceneSingleton<RemoteManager>::Awake();
    m_nRemoteVersion = Define::BUNDLE_VERSION;
    RegisterMessage("OnMsgOkOpenMarket", [this] { OnMsgOkOpenMarket(); });
    BuildPanels();
}

void RemoteManager::Start() {
    InitRemoteSettings();
}

void RemoteManager::OnDestroy() {
    // The subscribed callback holds this object, so it has to be removed before the object goes.
    // At shutdown the engine may already be gone, and then the services are not touched.
    if (m_bSubscribed && engine::Engine::HasCurrent()) {
        platform::PlatformServices::Get().Remote().ActionUpdated.Unsubscribe(m_nRemoteId);
    }
}

void RemoteManager::BuildPanels() {
    // A root like the scenes' own, taking the pointer through the scene's event system: one
    // click lands on the topmost widget of all of them, and a message box or the rating
    // prompt, which switch that system off, keeps clicks from reaching these panels.
    engine::GameObject& root = engine::NewObject("RemotePanels", &gameObject());
    root.AddComponent<engine::UIRoot>();
    root.AddComponent<engine::UIPanel>()->Depth(500);

    // The update button and the top image share the free stretch of the lobby's top bar,
    // between the ticket counter and the exit button, one at a time. They belong to the
    // lobby's home screen: over it, under its windows (level list, characters, options, the
    // daily wheel).
    engine::GameObject& bar = engine::NewObject("TopBar", &root);
    bar.AddComponent<engine::UIPanel>()->Depth(kTopBarDepth);
    engine::UISprite* update =
        Picture(bar, "objUpdateBtn", {300, 318}, {200, 64}, engine::Color::Rgb(0xE63946));
    Text(update->gameObject(), "labelUpdate", {}, "Update", 30);
    OnClick(update, [this] { OnClickOpenHomeMarket(); });
    objUpdateBtn = &update->gameObject();

    textureAdTop = Picture(bar, "textureAdTop", {175, 318}, {480, 80}, engine::Color::White());
    OnClick(textureAdTop.Get(), [this] { OnClickOpenTopAds(); });

    // The boxes hold the pointer over their whole face, so that no click goes through them.
    engine::UISprite* start =
        Picture(root, "StartAds", {}, {760, 520}, engine::Color::Rgb(0x1D3557, 0.95f));
    start->RaycastTarget(true);
    m_Start.objRoot = &start->gameObject();
    m_Start.textureMyAds =
        Picture(start->gameObject(), "textureMyAds", {0, 20}, {700, 400}, engine::Color::White());
    OnClick(m_Start.textureMyAds.Get(), [this] { OnClickOpenStartAds(); });
    engine::UISprite* close = Picture(start->gameObject(), "btnClose", {0, -220}, {180, 56},
                                      engine::Color::Rgb(0x457B9D));
    Text(close->gameObject(), "labelClose", {}, "Close", 26);
    OnClick(close, [this] { OnClickCloseStartAds(); });

    engine::UISprite* exit =
        Picture(root, "ExitAds", {}, {760, 560}, engine::Color::Rgb(0x1D3557, 0.95f));
    exit->RaycastTarget(true);
    m_Exit.objRoot = &exit->gameObject();
    m_Exit.labelText = Text(exit->gameObject(), "labelText", {0, 240}, "", 30);
    m_Exit.textureMyAds =
        Picture(exit->gameObject(), "textureMyAds", {0, -20}, {700, 400}, engine::Color::White());
    OnClick(m_Exit.textureMyAds.Get(), [this] { OnClickOpenExitAds(); });

    // Everything starts hidden. The exit picture is switched off separately from its box, since
    // the box can also open for the centre banner or after a failed load, with no picture to show.
    for (engine::GameObject* object :
         {objUpdateBtn.Get(), &textureAdTop->gameObject(), m_Start.objRoot.Get(),
          m_Exit.objRoot.Get(), &m_Exit.textureMyAds->gameObject()}) {
        object->SetActive(false);
    }
}

// ---- remote settings ----

void RemoteManager::InitRemoteSettings() {
    platform::RemoteSettings& remote = platform::PlatformServices::Get().Remote();
    // Subscribes before fetching, so that an answer arriving during Fetch is not missed. The flag
    // lets this method be called again for a fresh fetch without handling each answer twice.
    if (!m_bSubscribed) {
        m_nRemoteId = remote.ActionUpdated.Subscribe([this] { OnRemoteUpdate(); });
        m_bSubscribed = true;
    }
    remote.Fetch();
}

void RemoteManager::OnRemoteUpdate() {
    const platform::RemoteSettings& remote = platform::PlatformServices::Get().Remote();
    // A missing key falls back to a value that asks for nothing: the running build for both
    // versions, 0 for the three images.
    m_nRemoteVersion = remote.GetInt("Version", Define::BUNDLE_VERSION);
    m_nRemoteAdTopNo = remote.GetInt("MyAds_Top", 0);
    m_nRemoteAdStartNo = remote.GetInt("MyAds_Start", 0);
    m_nRemoteAdExitNo = remote.GetInt("MyAds_Exit", 0);
    AdsManager::instance()->SetFirstAds(remote.GetInt("Ads_Full", 1));
    const int nMinimum = remote.GetInt("Version_Minimum", Define::BUNDLE_VERSION);
    engine::Log::Debug("> Remote Update : {0} {1} {2} {3} {4}", m_nRemoteVersion, m_nRemoteAdTopNo,
                       m_nRemoteAdStartNo, m_nRemoteAdExitNo, nMinimum);

    // With build 10 and a minimum of 11 the update is forced: the message box opens and no
    // promotion follows. The cleared flag also makes later ShowRemotePanel calls return early,
    // until an answer with a minimum this build meets sets it again.
    if (Define::BUNDLE_VERSION < nMinimum) {
        m_bRemoteInited = false;
        MsgBox::instance()->ShowMsgBox(eString::NEW_APK, MsgType::MB_OK, &gameObject(),
                                       "OnMsgOkOpenMarket");
        return;
    }
    m_bRemoteInited = true;
    tryCenterAds();
    ShowRemotePanel();
}

void RemoteManager::tryCenterAds() {
    // The first-login check is reached only when a start image is configured, because the && stops
    // at a number of 0 or less.
    if (m_nRemoteAdStartNo > 0 && PrefsManager::IsFirstLoginToday()) {
        tryShowStartAds();
    } else if (m_Start.objRoot) {
        m_Start.objRoot->SetActive(false);
    }
    // Numbers 1 to 8 ask for an image, fetched now so that it is on disk by the time the player
    // leaves. From 9 on the centre banner is used and there is nothing to download.
    if (m_nRemoteAdExitNo >= 1 && m_nRemoteAdExitNo < EXIT_CENTER_BANNER) tryLoadExitAds();
}

void RemoteManager::ShowRemotePanel() {
    if (!m_bRemoteInited) {
        engine::Log::Debug("> Show Remote : Not Initialized");
        return;
    }
    // The settings can come in during a race (a direct start); the lobby shows them later.
    if (!CommonManager::instance()->IS_LOBBY_SCENE()) {
        HideRemotePanels();
        return;
    }
    engine::Log::Debug("> Show Remote Panel : {0}", m_nRemoteAdTopNo);
    // An available update takes the place of the top image, so this branch returns before an image
    // is picked.
    if (Define::BUNDLE_VERSION < m_nRemoteVersion) {
        engine::Log::Debug("> Need Version Update : {0} -> {1}", Define::BUNDLE_VERSION,
                           m_nRemoteVersion);
        if (textureAdTop) textureAdTop->gameObject().SetActive(false);
        if (objUpdateBtn) objUpdateBtn->SetActive(true);
        return;
    }
    // Each decimal digit is an app number, and one is picked at random per call: 124 stands for
    // apps 1, 2 and 4, and 112 makes app 1 twice as likely as app 2. Digits from 5 up name no app
    // and are dropped by tryShowTopAds.
    if (m_nRemoteAdTopNo > 0) {
        const std::string digits = std::to_string(m_nRemoteAdTopNo);
        const int nPick = engine::Random::Range(0, static_cast<int>(digits.size()));
        tryShowTopAds(digits[static_cast<std::size_t>(nPick)] - '0');
    } else if (textureAdTop) {
        textureAdTop->gameObject().SetActive(false);
    }
}

// Covers the top bar only; the start and exit boxes keep their state.
void RemoteManager::HideRemotePanels() {
    if (objUpdateBtn) objUpdateBtn->SetActive(false);
    if (textureAdTop) textureAdTop->gameObject().SetActive(false);
}

// ---- images ----

bool RemoteManager::LoadImage(const std::string& strFile, engine::Sprite& sprite,
                              std::string& strError) {
    // The name is appended to the folder path, so it must be a plain file name to stay inside the
    // ads folder.
    if (!platform::SafePath::IsPlainFileName(strFile)) {
        strError = "not a file name";
        return false;
    }
    const std::optional<engine::Image> image =
        engine::Image::Load(Global::instance()->PATH_ADS() + strFile);
    if (!image) {
        strError = "unreadable image";
        return false;
    }
    // Reached only with a decoded image, so the caller's sprite is unchanged after a failure. The
    // reset drops whatever the sprite held before.
    sprite = engine::Sprite{};
    sprite.texture = engine::RenderWorld::Get().Upload(*image);
    return true;
}

void RemoteManager::RequestCenterImage(int nApp) {
    // Callers look in this set first, so an app named for both the start and the exit box is
    // requested once. The 0 below selects the centre folder, not app 0.
    m_mapCenterAdReq.insert(nApp);
    CloudManager::instance()->DownloadAdsImage(CenterImageFile(nApp), 0);
}

eAdsState RemoteManager::TopAdState(int nApp) const {
    // Looks up with find, because operator[] would add an entry and cannot be used in a const
    // method.
    const auto it = m_mapTopAdState.find(nApp);
    return it == m_mapTopAdState.end() ? eAdsState::Empty : it->second;
}

// Moves one app's image along its states. Without a file it goes from Empty to Downloading, and
// OnCloudDownloadOkTopAds takes it on; with a file from an earlier run it goes straight to
// loading. Once in LoadedMemory it is shown again without reading the disk.
void RemoteManager::tryShowTopAds(int nSel) {
    m_nSelTopAds = nSel;
    if (!IsAppNo(nSel)) return;
    // try_emplace keeps the state of an app seen before and starts a new one at Empty. The
    // reference stays valid when other apps are added, as std::map does not move its entries.
    eAdsState& state = m_mapTopAdState.try_emplace(nSel, eAdsState::Empty).first->second;
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be checked counts as a missing file.
    if (std::filesystem::is_regular_file(Global::instance()->PATH_ADS() + TopImageFile(nSel), ec)) {
        if (state == eAdsState::LoadedMemory) {
            ShowTopAds(nSel);
        } else if (state == eAdsState::Empty || state == eAdsState::Downloaded) {
            LoadTopImage(nSel);
        }
        return;
    }
    // A download already running is not asked for again. The state is set before the request, so
    // that an answer given during the call is not overwritten.
    if (state != eAdsState::Downloading) {
        state = eAdsState::Downloading;
        CloudManager::instance()->DownloadAdsImage(TopImageFile(nSel), nSel);
    }
}

void RemoteManager::OnCloudDownloadOkTopAds(int nSel) {
    if (!IsAppNo(nSel)) return;
    m_mapTopAdState[nSel] = eAdsState::Downloaded;
    LoadTopImage(nSel);
}

void RemoteManager::LoadTopImage(int nSel) {
    m_mapTopAdState[nSel] = eAdsState::Loading;
    engine::Sprite sprite;
    std::string strError;
    if (!LoadImage(TopImageFile(nSel), sprite, strError)) {
        engine::Log::Debug("# Load AdTop Fail : {0}, {1}", TopImageFile(nSel), strError);
        return;
    }
    // The image is stored before the state becomes LoadedMemory, because that state lets
    // tryShowTopAds call ShowTopAds directly, which expects the entry to exist.
    m_mapTopAdImage[nSel] = sprite;
    engine::Log::Debug("> Top Ads Loaded : {0}", nSel);
    m_mapTopAdState[nSel] = eAdsState::LoadedMemory;
    ShowTopAds(nSel);
}

void RemoteManager::ShowTopAds(int nSel) {
    // A download can finish after the lobby was left; the image then stays in memory for the next
    // visit.
    if (!CommonManager::instance()->IS_LOBBY_SCENE() || !textureAdTop) return;
    engine::Log::Debug("> Show AdTop Image : {0}", nSel);
    textureAdTop->Sprite(m_mapTopAdImage[nSel]);
    textureAdTop->Color(engine::Color::White());
    // The picture is set even while the update button holds the shared place, but it stays hidden.
    const bool bUpdateShown = objUpdateBtn && objUpdateBtn->ActiveSelf();
    textureAdTop->gameObject().SetActive(!bUpdateShown);
}

// The click is counted whatever was selected, while the store opens only for apps 1 to 4; app 0 is
// this game itself.
void RemoteManager::OnClickOpenTopAds() {
    AnalyticsHelper::ClickMyAds(m_nSelTopAds);
    if (m_nSelTopAds > 0 && m_nSelTopAds < ADS_COUNT) OpenMyAdsMarket(m_nSelTopAds);
}

void RemoteManager::tryShowStartAds() {
    const int nApp = m_nRemoteAdStartNo;
    if (!IsAppNo(nApp)) {
        engine::Log::Error("# MyAds_Start {0} names no promoted app", nApp);
        return;
    }
    const std::string strFile = CenterImageFile(nApp);
    std::error_code ec;
    // The box opens only with a picture already on disk. Otherwise the image is requested and this
    // call shows nothing.
    if (std::filesystem::is_regular_file(Global::instance()->PATH_ADS() + strFile, ec)) {
        engine::Sprite sprite;
        std::string strError;
        if (!LoadImage(strFile, sprite, strError)) {
            engine::Log::Debug("# Load Start Ads Fail : {0}, {1}", strFile, strError);
            return;
        }
        // The box is switched on after the picture has loaded, so a failed load leaves both the
        // box and the band banner as they were. OnClickCloseStartAds brings the banner back.
        m_Start.textureMyAds->Sprite(sprite);
        m_Start.objRoot->SetActive(true);
        AdsManager::instance()->HideBandBanner();
    } else if (!m_mapCenterAdReq.contains(nApp)) {
        RequestCenterImage(nApp);
    }
}

void RemoteManager::OnClickOpenStartAds() {
    OpenMyAdsMarket(m_nRemoteAdStartNo);
    // ShowRemotePanel selects top images by a single digit, so 11 here and 12 for the exit box
    // stay distinct from those clicks.
    AnalyticsHelper::ClickMyAds(11);
}

void RemoteManager::OnClickCloseStartAds() {
    if (m_Start.objRoot) m_Start.objRoot->SetActive(false);
    AdsManager::instance()->ShowBandBanner();
}

bool RemoteManager::DontOpenBanner() const {
    return m_Start.objRoot && m_Start.objRoot->ActiveSelf();
}

// Only makes sure the image is on its way. ExitFromLobby reads the file from disk and does not
// request a download itself.
void RemoteManager::tryLoadExitAds() {
    const int nApp = m_nRemoteAdExitNo;
    if (!IsAppNo(nApp)) {
        engine::Log::Error("# MyAds_Exit {0} names no promoted app", nApp);
        return;
    }
    std::error_code ec;
    const bool bHave = std::filesystem::is_regular_file(
        Global::instance()->PATH_ADS() + CenterImageFile(nApp), ec);
    if (!bHave && !m_mapCenterAdReq.contains(nApp)) RequestCenterImage(nApp);
}

// ---- exit ----

void RemoteManager::tryExit() {
    // The first call opens the exit box or quits at once; a further call while the box is up
    // confirms and quits two frames later. The flag is not reset in this class.
    if (m_bExitWindow) {
        if (m_Exit.labelText) m_Exit.labelText->Text("");
        QuitAfterFrames(2);
        return;
    }
    ExitFromLobby();
}

void RemoteManager::ExitFromLobby() {
    m_bExitWindow = true;
    HideRemotePanels();
    if (Global::IsKoreanLang() && m_Exit.labelText) {
        m_Exit.labelText->Text(GameString::instance()->GetString(eString::EXIT_GAME));
    }
    // The number decides how the game leaves: 0 quits at once, 1 to 4 open the box with that app's
    // image, 5 to 8 log an error and quit, and 9 or more ask for the centre banner.
    const int nApp = m_nRemoteAdExitNo;
    if (nApp >= 1 && nApp < EXIT_CENTER_BANNER) {
        if (!IsAppNo(nApp)) {
            // An app the list does not have: nothing to promote, so leave as without one.
            engine::Log::Error("# MyAds_Exit {0} names no promoted app", nApp);
            Exit();
            return;
        }
        AdsManager::instance()->HideBandBanner();
        // The box opens before the image is read, so a failed load still leaves a box, without a
        // picture, and the next tryExit quits.
        m_Exit.objRoot->SetActive(true);
        engine::Sprite sprite;
        std::string strError;
        if (LoadImage(CenterImageFile(nApp), sprite, strError)) {
            m_Exit.textureMyAds->Sprite(sprite);
            m_Exit.textureMyAds->gameObject().SetActive(true);
        } else {
            engine::Log::Debug("# Load Exit Ads Fail : {0}, {1}", CenterImageFile(nApp), strError);
        }
    } else if (nApp >= EXIT_CENTER_BANNER) {
        // Without a banner to show there is no reason to hold the player, so the game quits
        // directly.
        if (AdsManager::instance()->ShowCenterBanner()) {
            AdsManager::instance()->HideBandBanner();
            m_Exit.objRoot->SetActive(true);
        } else {
            Exit();
        }
    } else {
        Exit();
    }
}

void RemoteManager::OnClickOpenExitAds() {
    OpenMyAdsMarket(m_nRemoteAdExitNo);
    AnalyticsHelper::ClickMyAds(12);
    QuitAfterFrames(2);
}

void RemoteManager::OnMsgOkOpenMarket() {
    // The lambda captures nothing and takes the manager as a parameter, because parameters are
    // copied into the coroutine while captures would be lost with the temporary lambda at the
    // first wait. The store page is opened during the 0.3 seconds before Exit.
    StartCoroutine([](RemoteManager* self) -> engine::Coroutine {
        co_await engine::WaitForSecondsRealtime{0.3f};
        self->Exit();
    }(this));
    OpenMyMarket();
}

void RemoteManager::OnClickOpenHomeMarket() {
    OpenMyMarket();
    // Hidden until the next ShowRemotePanel, which shows it again as long as the remote version is
    // higher.
    if (objUpdateBtn) objUpdateBtn->SetActive(false);
}

void RemoteManager::OpenMyMarket() {
    platform::PlatformServices::Get().Device().OpenStorePage(Define::MyURL);
}

void RemoteManager::OpenMyAdsMarket(int nSel) {
    if (!IsAppNo(nSel)) {
        engine::Log::Error("# no promoted app {0}", nSel);
        return;
    }
    platform::PlatformServices::Get().Device().OpenStorePage(
        ADS_URL[static_cast<std::size_t>(nSel)]);
}

// Returns at once; the quit happens in the coroutine, so callers can still finish their own work.
// The manager and the count are passed as parameters to outlive the lambda.
void RemoteManager::QuitAfterFrames(int nFrames) {
    StartCoroutine([](RemoteManager* self, int n) -> engine::Coroutine {
        co_await engine::WaitFrames{n};
        self->Exit();
    }(this, nFrames));
}

void RemoteManager::Exit() {
    engine::Log::Debug("> Exit");
    engine::Application::Quit();
}

bool RemoteManager::IsUpdateButtonShown() const {
    return objUpdateBtn && objUpdateBtn->ActiveSelf();
}
bool RemoteManager::IsTopImageShown() const {
    return textureAdTop && textureAdTop->gameObject().ActiveSelf();
}
bool RemoteManager::IsStartBoxShown() const {
    return DontOpenBanner();
}
bool RemoteManager::IsExitBoxShown() const {
    return m_Exit.objRoot && m_Exit.objRoot->ActiveSelf();
}
bool RemoteManager::IsExitImageShown() const {
    // The picture keeps its own active flag whatever its box does, so the box is checked as well.
    return IsExitBoxShown() && m_Exit.textureMyAds->gameObject().ActiveSelf();
}
