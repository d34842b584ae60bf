/*
 * Sets up the run-wide values when the object wakes, and creates the shared managers later, on the
 * first CheckInitSetting. Scale factors, language and admin view are static, so they can be read
 * without an instance, but hold their defaults until Awake.
 */
#include "app/Global.h"

#include "app/Define.h"
#include "data/PrefsManager.h"
#include "engine/core/Device.h"
#include "modes/GameSettings.h"
#include "multi/SyncManager.h"
#include "tables/TableManager.h"

bool Global::UpdateLangCode(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(LANGUAGE_CODES.size())) return false;
    // False also means the language was already in use, so true tells the caller of a real change.
    if (LANG_CODE == LANGUAGE_CODES[nIndex]) return false;
    LANG_CODE = LANGUAGE_CODES[nIndex];
    return true;
}

void Global::Awake() {
    SceneSingleton<Global>::Awake();

    ScaleFactor_Height = static_cast<float>(engine::Screen::Height()) / Define::SCREEN_HEIGHT;
    ScaleFactor_Width = static_cast<float>(engine::Screen::Width()) / Define::SCREEN_WIDTH;

    // Without the admin build switch the stored setting is not even read.
    IS_ADMIN_VIEW = Define::READONLY_IS_ADMIN && PrefsManager::instance()->IS_ADMIN_LOG();

    GameSettings::instance()->InitGameSettings();

    LANG_CODE = "English";
    for (const std::string& code : LANGUAGE_CODES) {
        if (engine::Application::SystemLanguage() == code) {
            LANG_CODE = code;
            break;
        }
    }

    m_strPathAds = engine::Application::PersistentDataPath() + "/Ads/";
    engine::Application::TargetFrameRate(TARGET_FRAME_RATE);
}

bool Global::CheckInitSetting() {
    if (m_bInitLoad) return false;
    for (const char* path :
         {"MsgBoxPanel", "BasicManager", "StageManager", SyncManager::TEMPLATE}) {
        engine::Instantiate(path);
    }
    // Must follow the loop: the "BasicManager" template carries the TableManager component.
    TableManager::instance()->LoadDataAll();
    m_bInitLoad = true;
    return true;
}
