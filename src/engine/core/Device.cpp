/*
 * Forwards Screen and Application calls to the current engine's DeviceState, and reads language
 * and data folder from environment variables. Calls that go through State() need a current engine;
 * the environment helpers do not. The setters only record values for others to read, and
 * SetResolution also raises an event.
 */
#include "engine/core/Device.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

namespace {
DeviceState& State() {
    return Engine::Current().Device();
}
}  // namespace

int Screen::Width() {
    return State().screenWidth;
}
int Screen::Height() {
    return State().screenHeight;
}
bool Screen::FullScreen() {
    return State().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    DeviceState& s = State();
    s.screenWidth = width;
    s.screenHeight = height;
    s.fullScreen = fullScreen;
    // Raised after the fields are stored, so a handler that reads Screen gets the new size; it
    // fires even when nothing changed.
    s.ActionResolutionChanged(width, height, fullScreen);
}

void Screen::NeverSleep() {
    State().neverSleep = true;
}
bool Screen::IsNeverSleep() {
    return State().neverSleep;
}

RuntimePlatform Application::Platform() {
    return State().platform;
}
bool Application::IsPlaying() {
    // Asks without State(), so it also works when no engine exists.
    return Engine::HasCurrent();
}
int Application::TargetFrameRate() {
    return State().targetFrameRate;
}
void Application::TargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}
const std::string& Application::SystemLanguage() {
    return State().systemLanguage;
}
const std::string& Application::PersistentDataPath() {
    return State().persistentDataPath;
}
void Application::Quit() {
    State().quitRequested = true;
}

std::string LanguageFromLocale(const std::string& locale) {
    struct Entry {
        std::string_view prefix;
        const char* name;
    };
    static constexpr Entry kLanguages[] = {
        {"en", "English"},    {"ko", "Korean"},  {"ja", "Japanese"}, {"de", "German"},
        {"fr", "French"},     {"es", "Spanish"}, {"it", "Italian"},  {"pt", "Portuguese"},
        {"ru", "Russian"},    {"zh", "Chinese"}, {"nl", "Dutch"},    {"sv", "Swedish"},
        {"pl", "Polish"},     {"tr", "Turkish"}, {"th", "Thai"},     {"vi", "Vietnamese"},
        {"id", "Indonesian"}, {"ar", "Arabic"},  {"C", "English"},   {"POSIX", "English"},
    };
    // The part before the first separator must match a prefix exactly: "ko_KR.UTF-8" gives "ko",
    // "C.UTF-8" gives "C", and "en" is kept whole.
    const std::string_view code = std::string_view(locale).substr(0, locale.find_first_of("_.@"));
    for (const Entry& e : kLanguages) {
        if (code == e.prefix) return e.name;
    }
    return "Unknown";
}

std::string DetectSystemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // The first non-empty variable decides, even if its locale gives "Unknown"; the fallback
        // below needs all three unset or empty.
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return "English";
}

std::string DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/tekko";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/tekko";
    }
    // With neither variable usable, the path is relative to the working directory.
    return ".tekko";
}

}  // namespace engine
