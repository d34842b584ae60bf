// The message box shared by every scene; its views arrive with the message box change.
#pragma once

#include "app/SceneSingleton.h"

class MsgBox : public SceneSingleton<MsgBox> {};
