// The gateway to persisted values. The protected store arrives with its own change; until
// then these values live for the run only.
#pragma once

#include "app/SceneSingleton.h"

class PrefsManager : public SceneSingleton<PrefsManager> {
public:
    int INSTALL_APK_VERSION() const { return m_nInstallApkVersion; }
    void INSTALL_APK_VERSION(int nVersion) { m_nInstallApkVersion = nVersion; }
    bool IS_ADMIN_LOG() const { return false; }

private:
    int m_nInstallApkVersion = 0;
};
