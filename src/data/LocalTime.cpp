/*
 * Converts between moments and the device's local calendar text. Both writers split a moment with
 * LocalParts; Parse tries the accepted text forms in turn and hands the numbers to Compose, which
 * checks them and asks the system's zone rules for the moment.
 */
#include "data/LocalTime.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

std::tm LocalParts(double tMoment) {
    // Rounding down keeps a fraction before the epoch in its own second: -0.5 belongs to second
    // -1, not 0.
    const std::time_t t = static_cast<std::time_t>(std::floor(tMoment));
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::optional<double> Compose(int y, int mo, int d, int h, int mi, int s) {
    // mktime would quietly turn 30 February into a day in March, so ranges are checked first. The
    // month test must precede DaysInMonth, which indexes its table with it.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 ||
        h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) {
        return std::nullopt;
    }
    std::tm parts{};
    parts.tm_year = y - 1900;
    parts.tm_mon = mo - 1;
    parts.tm_mday = d;
    parts.tm_hour = h;
    parts.tm_min = mi;
    parts.tm_sec = s;
    parts.tm_isdst = -1;  // let the zone rules decide
    const std::time_t t = std::mktime(&parts);
    // mktime returns -1 on failure, but also for the second before the epoch, which local
    // calendars place in 1969 or 1970.
    if (t == static_cast<std::time_t>(-1) && !(y == 1969 || y == 1970)) return std::nullopt;
    return static_cast<double>(t);
}

}  // namespace

std::string LocalTime::DateText(double tMoment) {
    const std::tm p = LocalParts(tMoment);
    return fmt::format("{:04}-{:02}-{:02}", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday);
}

std::string LocalTime::DateTimeText(double tMoment) {
    const std::tm p = LocalParts(tMoment);
    // Hour 0 is written as 12 AM, 12 as 12 PM and 13 as 01 PM.
    const int h12 = p.tm_hour % 12 == 0 ? 12 : p.tm_hour % 12;
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02} {}", p.tm_mon + 1, p.tm_mday,
                       p.tm_year + 1900, h12, p.tm_min, p.tm_sec, p.tm_hour < 12 ? "AM" : "PM");
}

std::optional<double> LocalTime::Parse(std::string_view view) {
    // sscanf needs a terminated text; %n tells how much of it a form consumed.
    const std::string text(view);
    const char* c = text.c_str();
    const int length = static_cast<int>(text.size());
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
    char ampm[3] = {};

    n = 0;
    if (std::sscanf(c, "%2d/%2d/%4d %2d:%2d:%2d %2[AaPpMm]%n", &mo, &d, &y, &h, &mi, &s, ampm,
                    &n) == 7 &&
        n == length) {
        // The scan set also lets through "MA" or a lone "A", so the letters are checked again,
        // ignoring case.
        const char first = static_cast<char>(ampm[0] | 0x20);
        if ((ampm[1] | 0x20) != 'm' || (first != 'a' && first != 'p') || h < 1 || h > 12) {
            return std::nullopt;
        }
        h = h % 12 + (first == 'p' ? 12 : 0);
        return Compose(y, mo, d, h, mi, s);
    }
    // sscanf sets n only when it reaches %n, so a value left by the form before must be cleared.
    n = 0;
    if (std::sscanf(c, "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &s, &n) == 6 &&
        n == length) {
        return Compose(y, mo, d, h, mi, s);
    }
    n = 0;
    if (std::sscanf(c, "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3 && n == length) {
        return Compose(y, mo, d, 0, 0, 0);
    }
    char sep = 0;
    n = 0;
    if (std::sscanf(c, "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &s, &n) == 7 &&
        n == length && (sep == ' ' || sep == 'T')) {
        return Compose(y, mo, d, h, mi, s);
    }
    return std::nullopt;
}
