#include "stamp_text.h"

#include "stamp_line.h"

namespace quellin {

namespace {

bool IsHourLetter(QChar c) {
  return c == u'h' || c == u'H';
}
bool IsMarkerLetter(QChar c) {
  return c == u'a' || c == u'A';
}

// What stands between the hour and the minutes in a format such as "h:mm" or "HH 'h' mm".
QString SeparatorAfterHour(const QString& format, qsizetype hour_end) {
  const qsizetype minute = format.indexOf(u'm', hour_end);
  QString separator = format.mid(hour_end, minute < 0 ? 0 : minute - hour_end);
  separator.remove(u'\'');
  return separator.isEmpty() ? QStringLiteral(":") : separator;
}

}  // namespace

StampLocale StampLocaleOf(const QLocale& locale, const QDate& date) {
  const QString format = locale.timeFormat(QLocale::ShortFormat);
  StampLocale stamp;
  stamp.date = locale.toString(date, QLocale::ShortFormat).toStdString();
  stamp.am = locale.amText().toStdString();
  stamp.pm = locale.pmText().toStdString();

  qsizetype hour = 0;
  while (hour < format.size() && !IsHourLetter(format[hour])) ++hour;
  qsizetype hour_end = hour;
  while (hour_end < format.size() && format[hour_end] == format[hour]) ++hour_end;
  const qsizetype marker =
      std::find_if(format.begin(), format.end(), IsMarkerLetter) - format.begin();

  stamp.time_separator = SeparatorAfterHour(format, hour_end).toStdString();
  stamp.hour_leading_zero = hour_end - hour >= 2;
  stamp.twelve_hour_clock = marker < format.size();
  stamp.marker_first = marker < hour;
  return stamp;
}

QString StampLine(const std::optional<QLocale>& locale, const QDateTime& when) {
  const QDate date = when.date();
  const QTime time = when.time();
  if (!locale) {
    std::tm local_time{};
    local_time.tm_year = date.year() - 1900;
    local_time.tm_mon = date.month() - 1;
    local_time.tm_mday = date.day();
    local_time.tm_wday = date.dayOfWeek() % 7;
    local_time.tm_yday = date.dayOfYear() - 1;
    local_time.tm_hour = time.hour();
    local_time.tm_min = time.minute();
    local_time.tm_sec = time.second();
    local_time.tm_isdst = -1;
    return QString::fromStdString(StampLineAt(local_time, Encoding::Utf8));
  }
  const std::string date_time =
      StampDateTime(StampLocaleOf(*locale, date), {time.hour(), time.minute(), time.second()});
  return QString::fromStdString(StampComment(date_time));
}

}  // namespace quellin
