// What the engine knows of the device it runs on: platform, screen, language, data folder,
// frame rate and whether the screen may sleep.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class RuntimePlatform { Desktop, Android, Other };

struct DeviceState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool fullScreen = false;
    bool neverSleep = false;
    int targetFrameRate = -1;
    std::string systemLanguage = "English";  // a language name such as "Korean"
    std::string persistentDataPath;
    bool quitRequested = false;
    Event<int, int, bool> ActionResolutionChanged;
};

class Screen {
  public:
    static int Width();
    static int Height();
    static bool FullScreen();
    static void SetResolution(int width, int height, bool fullScreen);
    static void NeverSleep();
    static bool IsNeverSleep();
};

class Application {
  public:
    static RuntimePlatform Platform();
    static bool IsPlaying();
    static int TargetFrameRate();
    static void TargetFrameRate(int framesPerSecond);
    static const std::string& SystemLanguage();
    static const std::string& PersistentDataPath();
    static void Quit();
};

// The language name for a locale such as "ko_KR.UTF-8"; "Unknown" when it is not known.
std::string LanguageFromLocale(const std::string& locale);
// The language of the user's environment (LC_ALL, LC_MESSAGES, LANG).
std::string DetectSystemLanguage();
// $XDG_DATA_HOME/tekko, else ~/.local/share/tekko.
std::string DefaultPersistentDataPath();

}  // namespace engine
