// The comment line that begins every result: when and by what the code was beautified.
#pragma once

#include <string>
#include <string_view>

namespace quellin {

inline constexpr std::string_view kStampStart = "<!--'Code beautified ";
inline constexpr std::string_view kStampEnd = "-->";

// The pieces of a locale that the stamp's time of day is written with.
struct StampLocale {
  std::string date;            // the day, already in the locale's short date pattern
  std::string time_separator;  // ":" in most locales
  bool hour_leading_zero = true;
  bool twelve_hour_clock = false;
  std::string am = "AM";
  std::string pm = "PM";
  bool marker_first = false;  // "PM 3:04:05" rather than "3:04:05 PM"
};

struct TimeOfDay {
  int hour = 0;  // 0 to 23
  int minute = 0;
  int second = 0;
};

// The date, then (unless it is exactly midnight) a blank and the time of day.
std::string StampDateTime(const StampLocale& locale, const TimeOfDay& time);

// The whole stamp line for a date and time as StampDateTime writes them.
std::string StampComment(std::string_view date_time);

// Whether a line is a stamp this program wrote.
bool IsStampLine(std::string_view line);

}  // namespace quellin
