#include "stamp_text.h"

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

QString StampLine(const QLocale& locale, const QDateTime& when) {
  const QTime time = when.time();
  const std::string date_time = StampDateTime(StampLocaleOf(locale, when.date()),
                                              {time.hour(), time.minute(), time.second()});
  return QString::fromStdString(StampComment(date_time));
}

}  // namespace quellin
