#pragma once
// Date-times as day counts, and the formatter of the date and time formats
// the user chooses (file renames, the date-format picker).

#include <QDateTime>
#include <QString>

// Date-times are day counts since 1899-12-30 with the time as the fraction,
// the form stored and compared by the rest of the program.
double DateTimeToDouble(const QDateTime &aDateTime);
double DateToDouble(const QDate &aDate);
double TimeToDouble(const QTime &aTime);
QDateTime DoubleToDateTime(double aValue);

// The user's long time format without the zone name.
QString LocaleLongTimeFormat();

// aDateTime written with aFormat. Specifiers, letters in any case:
//   d dd ddd dddd ddddd dddddd   day, short and long day name, short and long date
//   m mm mmm mmmm                month, short and long month name; minutes right after an hour
//   yy yyyy                      year
//   h hh  n nn  s ss  z zzz      hour (12-hour with am/pm ahead), minute, second, millisecond
//   t tt  c                      short and long time; short date with the long time unless midnight
//   am/pm a/p ampm               the half of the day, as written or the locale's
//   ww iiii e                    ISO 8601 week, week-numbering year and day of the week (Monday 1)
//   / :                          the locale's date and time separators
// Text in single or double quotes is copied; any other character too. An
// empty format reads as "c".
QString FormatDateTime(const QString &aFormat, double aDateTime);
