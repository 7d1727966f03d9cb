// The stamp comment line of the window's results.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

#include "stamp_comment.h"

namespace quellin {

// The short date of date and the locale's clock settings, read from its short time format.
StampLocale StampLocaleOf(const QLocale& locale, const QDate& date);

// The whole stamp comment for the moment when. Without a locale it is the document layer's
// stamp, written as the C library's locale writes it, so the window and the command-line
// tool stamp alike; a window given a Qt locale writes that locale's format instead.
QString StampLine(const std::optional<QLocale>& locale, const QDateTime& when);

}  // namespace quellin
