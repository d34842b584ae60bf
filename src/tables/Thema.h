// Themes are numbered 1 to 5 in every table; theme 4 is underwater, theme 5 has no finish.
#pragma once

constexpr int THEMA_FIRST = 1;
constexpr int THEMA_LAST = 5;
constexpr int THEMA_UNDERWATER = 4;

constexpr bool IsThema(int nThema) {
    return nThema >= THEMA_FIRST && nThema <= THEMA_LAST;
}
