#include "stamp_comment.h"

namespace quellin {

namespace {

constexpr std::string_view kMaker = " by Quellin V1.0";
constexpr std::string_view kNotice = " - free beautifier for ASP pages and VBScript";

std::string TwoDigits(int value) {
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string StampDateTime(const StampLocale& locale, const TimeOfDay& time) {
  std::string text = locale.date;
  if (time.hour == 0 && time.minute == 0 && time.second == 0) return text;
  int hour = time.hour;
  if (locale.twelve_hour_clock) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  std::string clock = locale.hour_leading_zero ? TwoDigits(hour) : std::to_string(hour);
  clock += locale.time_separator + TwoDigits(time.minute) + locale.time_separator +
           TwoDigits(time.second);
  if (locale.twelve_hour_clock) {
    const std::string& marker = time.hour < 12 ? locale.am : locale.pm;
    clock = locale.marker_first ? marker + " " + clock : clock + " " + marker;
  }
  return text + " " + clock;
}

std::string StampComment(std::string_view date_time) {
  std::string stamp(kStampStart);
  stamp += date_time;
  stamp += kMaker;
  stamp += kNotice;
  stamp += kStampEnd;
  return stamp;
}

bool IsStampLine(std::string_view line) {
  return line.starts_with(kStampStart) && line.ends_with(kStampEnd);
}

}  // namespace quellin
