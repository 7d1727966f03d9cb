// The stamp comment's date and time as the C library's locale writes them: the one source
// of the stamp's text for every front end.
//
// The locale is the one the program selected with setlocale(LC_ALL, "") (a Qt application
// does so when it starts):
// - the date is strftime with the locale's short date pattern, nl_langinfo(D_FMT);
// - the clock follows the locale's time pattern, nl_langinfo(T_FMT) (or T_FMT_AMPM when
//   T_FMT is "%r"): %I or %l means a 12-hour clock, %H or %I a leading zero (unless a "-"
//   or "_" flag asks for none), %k or %l none; the AM/PM texts are AM_STR and PM_STR and
//   stand first when %p comes before the hour; the separator is the text between the hour
//   and the next conversion (":" when there is none).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "beautify.h"
#include "stamp_comment.h"

namespace quellin {

// The clock settings a time pattern stands for; the date and AM/PM texts are left alone.
void ApplyTimePattern(std::string_view pattern, StampLocale& locale);

// Converts text in the given character set (as nl_langinfo(CODESET) names it) into the
// document's encoding; a character the document's encoding lacks becomes "?", so the stamp
// never mixes encodings into a file.
std::string ToDocumentEncoding(std::string_view text, const std::string& codeset,
                               Encoding encoding);

// The stamp settings of the current C locale for the given local date.
StampLocale CurrentStampLocale(const std::tm& local_time);

// The stamp comment line (without line end) for a local date and time, in the document's
// encoding.
std::string StampLineAt(const std::tm& local_time, Encoding encoding);

// The same for the current local date and time.
std::string StampLineNow(Encoding encoding);

// The stamp as a VBScript comment: the HTML comment's text without its "<!--" and "-->",
// so that a script still runs with it ("'Code beautified ...").
std::string ScriptStampOf(std::string_view html_stamp);

// Whether a line is a stamp this program wrote, as an HTML or as a VBScript comment.
bool IsAnyStampLine(std::string_view line);

// A text split into a stamp line at its top, if it has one, and the rest after its break.
struct StampedText {
  std::string_view stamp_line;  // without its line break; empty when the text has none
  std::string_view rest;
};
StampedText SplitLeadingStamp(std::string_view text);

}  // namespace quellin
