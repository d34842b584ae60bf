// The device's local calendar as the player data reads and writes it: the day text of the
// once-a-day checks and the moment text of the ticket clock. Moments are seconds since the
// Unix epoch, as the engine's wall clock gives them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class LocalTime {
  public:
    // "yyyy-MM-dd" of the local day containing the moment.
    static std::string DateText(double tMoment);
    // "MM/dd/yyyy hh:mm:ss AM" (12-hour clock), local time, whole seconds.
    static std::string DateTimeText(double tMoment);
    // Reads what DateTimeText and DateText write, and the 24-hour and ISO forms
    // ("MM/dd/yyyy HH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"); a missing time
    // is midnight. Empty for any other text or an impossible date.
    static std::optional<double> Parse(std::string_view text);
};
