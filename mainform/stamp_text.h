// The stamp comment line, with the date and time written the way a Qt locale writes them.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include "stamp_comment.h"

namespace quellin {

// The short date of date and the locale's clock settings, read from its short time format.
StampLocale StampLocaleOf(const QLocale& locale, const QDate& date);

// The whole stamp comment for the moment when.
QString StampLine(const QLocale& locale, const QDateTime& when);

}  // namespace quellin
