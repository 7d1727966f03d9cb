// The stamp's clock settings as read from a C library time pattern.
#include "stamp_line.h"

#include <gtest/gtest.h>

namespace quellin {
namespace {

struct PatternCase {
  std::string pattern;
  std::string separator;
  bool leading_zero;
  bool twelve_hour;
  bool marker_first;
};

class TimePatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(TimePatternTest, GivesTheClockSettings) {
  StampLocale locale;
  locale.time_separator = "unchanged";
  ApplyTimePattern(GetParam().pattern, locale);
  EXPECT_EQ(locale.time_separator, GetParam().separator);
  EXPECT_EQ(locale.hour_leading_zero, GetParam().leading_zero);
  EXPECT_EQ(locale.twelve_hour_clock, GetParam().twelve_hour);
  EXPECT_EQ(locale.marker_first, GetParam().marker_first);
}

INSTANTIATE_TEST_SUITE_P(Patterns, TimePatternTest,
                         ::testing::Values(PatternCase{"%H:%M:%S", ":", true, false, false},
                                           PatternCase{"%T", ":", true, false, false},
                                           PatternCase{"%H.%M.%S", ".", true, false, false},
                                           PatternCase{"%k:%M:%S", ":", false, false, false},
                                           PatternCase{"%-H:%M", ":", false, false, false},
                                           PatternCase{"%I:%M:%S %p", ":", true, true, false},
                                           PatternCase{"%l:%M:%S %p", ":", false, true, false},
                                           PatternCase{"%p %I:%M:%S", ":", true, true, true},
                                           PatternCase{"%OI h %M", " h ", true, true, false},
                                           PatternCase{"", ":", true, false, false}));

TEST(StampLocaleTest, CLocaleWritesMonthDayYearAndA24HourClock) {
  std::tm day{};
  day.tm_year = 2024 - 1900;
  day.tm_mon = 2;
  day.tm_mday = 7;
  const StampLocale locale = CurrentStampLocale(day);  // the test runs in the "C" locale
  EXPECT_EQ(locale.date, "03/07/24");
  EXPECT_FALSE(locale.twelve_hour_clock);
  EXPECT_EQ(StampDateTime(locale, {15, 4, 5}), "03/07/24 15:04:05");
}

}  // namespace
}  // namespace quellin

namespace quellin {
namespace {

struct ConversionCase {
  std::string text;
  std::string codeset;
  Encoding encoding;
  std::string converted;
};

class StampEncodingTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(StampEncodingTest, WritesTheLocaleTextInTheDocumentsEncoding) {
  EXPECT_EQ(ToDocumentEncoding(GetParam().text, GetParam().codeset, GetParam().encoding),
            GetParam().converted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StampEncodingTest,
    ::testing::Values(
        ConversionCase{"12/31/24 1:02:03 PM", "ANSI_X3.4-1968", Encoding::Windows1252,
                       "12/31/24 1:02:03 PM"},
        ConversionCase{"31.12.24 n. \xC3\xA4", "UTF-8", Encoding::Windows1252, "31.12.24 n. \xE4"},
        ConversionCase{"31.12.24 n. \xC3\xA4", "UTF-8", Encoding::Utf8, "31.12.24 n. \xC3\xA4"},
        ConversionCase{"\xE4", "ISO-8859-1", Encoding::Utf8, "\xC3\xA4"},
        // Characters Windows-1252 lacks, and bytes that are not in the named set.
        ConversionCase{"\xE5\x8D\x88", "UTF-8", Encoding::Windows1252, "?"},
        ConversionCase{"a\xFF"
                       "b",
                       "UTF-8", Encoding::Utf8, "a?b"}));

}  // namespace
}  // namespace quellin
