// The run-wide object: screen scale factors, language, admin view, and the one-time
// creation of the shared managers.
#pragma once

#include <array>
#include <string>

#include "app/SceneSingleton.h"

class Global : public SceneSingleton<Global> {
  public:
    static inline float ScaleFactor_Height = 0.0f;
    static inline float ScaleFactor_Width = 0.0f;
    static inline bool IS_ADMIN_VIEW = false;
    static inline const std::array<std::string, 5> LANGUAGE_CODES = {
        "English", "Korean", "Japanese", "German", "French"};
    static inline std::string LANG_CODE = "English";

    static bool IsKoreanLang() { return LANG_CODE == "Korean"; }
    static bool UpdateLangCode(int nIndex);

    static constexpr int TARGET_FRAME_RATE = 50;

    void Awake() override;

    // Creates the shared manager objects and loads the tables, once per run. True only on
    // the call that did the work.
    bool CheckInitSetting();

    const std::string& PATH_ADS() const { return m_strPathAds; }

  private:
    bool m_bInitLoad = false;
    std::string m_strPathAds;
};
