// The message box shared by every scene. Its views (box, status bar, waiting, fade) arrive
// with the message box change; until then the status bar requests are only logged.
#pragma once

#include <string>

#include "app/SceneSingleton.h"
#include "app/eString.h"

class MsgBox : public SceneSingleton<MsgBox> {
  public:
    void ShowStatusBar(const std::string& str, float timeE);
    void ShowStatusBar(eString eK, float timeE);
};
