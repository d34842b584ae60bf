#include "app/MsgBox.h"

#include "engine/core/Log.h"

void MsgBox::ShowStatusBar(const std::string& str, float timeE) {
    engine::Log::Debug("> status bar ({} s) : {}", timeE, str);
}

void MsgBox::ShowStatusBar(eString eK, float timeE) {
    ShowStatusBar("#" + std::to_string(static_cast<int>(eK)), timeE);
}
