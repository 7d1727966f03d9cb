#include "stamp_line.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>

namespace quellin {

namespace {

bool IsConversionFlag(char c) {
  return std::string_view("-_0^#EO").find(c) != std::string_view::npos;
}

// "%T" and "%R" stand for the hour, minutes and seconds with colons.
std::string ExpandShorthands(std::string_view pattern) {
  std::string expanded;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == 'T' || pattern[i + 1] == 'R')) {
      expanded += pattern[i + 1] == 'T' ? "%H:%M:%S" : "%H:%M";
      ++i;
    } else {
      expanded += pattern[i];
    }
  }
  return expanded;
}

std::string LocaleText(nl_item item) {
  return nl_langinfo(item);
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string ToDocumentEncoding(std::string_view text, const std::string& codeset,
                               Encoding encoding) {
  if (IsAscii(text)) return std::string(text);
  const char* target = encoding == Encoding::Utf8 ? "UTF-8//TRANSLIT" : "WINDOWS-1252//TRANSLIT";
  iconv_t converter = iconv_open(target, codeset.c_str());
  std::string converted;
  if (converter != reinterpret_cast<iconv_t>(-1)) {
    std::string in(text);
    std::string out(in.size() * 4 + 16, '\0');
    char* in_at = in.data();
    std::size_t in_left = in.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    const bool done =
        iconv(converter, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (done) converted.assign(out.data(), out.size() - out_left);
  }
  if (converted.empty()) {
    converted = text;
    std::replace_if(
        converted.begin(), converted.end(),
        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
  }
  return converted;
}

void ApplyTimePattern(std::string_view raw_pattern, StampLocale& locale) {
  const std::string pattern = ExpandShorthands(raw_pattern);
  locale.twelve_hour_clock = false;
  locale.hour_leading_zero = true;
  locale.marker_first = false;
  std::string separator(1, ':');
  bool marker_seen = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    bool no_padding = false;
    std::size_t at = i + 1;
    while (at < pattern.size() && IsConversionFlag(pattern[at])) {
      no_padding = no_padding || pattern[at] == '-' || pattern[at] == '_';
      ++at;
    }
    if (at == pattern.size()) break;
    const char conversion = pattern[at];
    i = at;
    if (conversion == 'p' || conversion == 'P') marker_seen = true;
    if (std::string_view("HIkl").find(conversion) == std::string_view::npos) continue;
    locale.twelve_hour_clock = conversion == 'I' || conversion == 'l';
    locale.hour_leading_zero = (conversion == 'H' || conversion == 'I') && !no_padding;
    locale.marker_first = marker_seen;
    const std::size_t next = pattern.find('%', at + 1);
    if (next != std::string::npos && next > at + 1) {
      separator = pattern.substr(at + 1, next - at - 1);
    }
    break;
  }
  locale.time_separator = std::move(separator);
}

StampLocale CurrentStampLocale(const std::tm& local_time) {
  StampLocale locale;
  char date[128];
  const std::size_t length = std::strftime(date, sizeof date, nl_langinfo(D_FMT), &local_time);
  locale.date.assign(date, length);
  std::string time_pattern = LocaleText(T_FMT);
  if (time_pattern == "%r") time_pattern = LocaleText(T_FMT_AMPM);
  ApplyTimePattern(time_pattern, locale);
  locale.am = LocaleText(AM_STR);
  locale.pm = LocaleText(PM_STR);
  return locale;
}

std::string StampLineAt(const std::tm& local_time, Encoding encoding) {
  const TimeOfDay time{local_time.tm_hour, local_time.tm_min, local_time.tm_sec};
  const std::string date_time = StampDateTime(CurrentStampLocale(local_time), time);
  return StampComment(ToDocumentEncoding(date_time, LocaleText(CODESET), encoding));
}

std::string StampLineNow(Encoding encoding) {
  const std::time_t now = std::time(nullptr);
  std::tm local_time{};
  localtime_r(&now, &local_time);
  return StampLineAt(local_time, encoding);
}

namespace {

constexpr std::string_view kCommentOpen = "<!--";

}  // namespace

std::string ScriptStampOf(std::string_view html_stamp) {
  if (!html_stamp.starts_with(kCommentOpen) || !html_stamp.ends_with(kStampEnd)) {
    return std::string(html_stamp);
  }
  html_stamp.remove_prefix(kCommentOpen.size());
  html_stamp.remove_suffix(kStampEnd.size());
  return std::string(html_stamp);
}

bool IsAnyStampLine(std::string_view line) {
  if (IsStampLine(line)) return true;
  const std::string_view script_start = kStampStart.substr(kCommentOpen.size());
  return line.starts_with(script_start) &&
         IsStampLine(std::string(kCommentOpen) + std::string(line) + std::string(kStampEnd));
}

StampedText SplitLeadingStamp(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  const std::string_view first_line = text.substr(0, end);
  if (!IsAnyStampLine(first_line)) return {{}, text};
  if (end == std::string_view::npos) return {first_line, {}};
  std::size_t rest = end;
  if (text[rest] == '\r') ++rest;
  if (rest < text.size() && text[rest] == '\n') ++rest;
  return {first_line, text.substr(rest)};
}

}  // namespace quellin
