/*
 * Turns dates and times into day counts and back, and writes a day count as text by a format
 * string. FormatDateTime hands the format to a one-use TDateTimeWriter, which walks it from left
 * to right: each step writes quoted text, a week or half-of-day word, or a run of one repeated
 * character, and moves the position past it. The last specifier is remembered between steps, as it
 * decides whether an m means month or minute.
 */
#include "core/twshared/TwDateTime.h"

#include <QLocale>
#include <cmath>

// Day 0; earlier dates count negative. 1900-01-01 is day 2.
static const QDate kEpoch(1899, 12, 30);

double DateToDouble(const QDate &aDate)
{
  return double(kEpoch.daysTo(aDate));
}
double TimeToDouble(const QTime &aTime)
{
  return aTime.msecsSinceStartOfDay() / 86400000.0;
}
double DateTimeToDouble(const QDateTime &aDateTime)
{
  // The time is added even before day 0: 18:00 on 1899-12-29 is -1 + 0.75 = -0.25.
  return DateToDouble(aDateTime.date()) + TimeToDouble(aDateTime.time());
}

// Takes the day with floor, not by cutting towards zero, so -0.25 splits into day -1 and 0.75,
// which is 18:00 again.
QDateTime DoubleToDateTime(double aValue)
{
  // Calendar arithmetic only: no time zone is involved.
  const double lDays = std::floor(aValue);
  qint64 lMSecs = qint64(std::llround((aValue - lDays) * 86400000.0));
  qint64 lDay = qint64(lDays);
  // Rounding can reach a full day, which is no valid QTime: a fraction of 0.999999999 gives
  // 86400000 ms and becomes midnight of the next day.
  if (lMSecs >= 86400000)
    ++lDay, lMSecs -= 86400000;
  return QDateTime(kEpoch.addDays(lDay), QTime::fromMSecsSinceStartOfDay(int(lMSecs)), Qt::UTC);
}

QString LocaleLongTimeFormat()
{
  QString lFormat = QLocale().timeFormat(QLocale::LongFormat);
  // The space before the zone goes with it; the second call removes what is left of a longer run
  // such as tttt.
  lFormat.remove(QLatin1String(" t")).remove(QLatin1Char('t'));
  return lFormat.trimmed();
}

namespace {

// The first separator of one of the locale's formats.
QString LocaleSeparator(const QString &aLocaleFormat, const char *aFallback)
{
  for (const QChar c : aLocaleFormat)
    if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
      return QString(c);
  return QLatin1String(aFallback);
}

QString Padded(int aValue, int aDigits)
{
  return QStringLiteral("%1").arg(aValue, aDigits, 10, QLatin1Char('0'));
}

bool StartsWith(const QString &aText, qsizetype aPos, QLatin1String aWord)
{
  return QStringView(aText).mid(aPos).startsWith(aWord, Qt::CaseInsensitive);
}

class TDateTimeWriter {
public:
  TDateTimeWriter(const QString &aFormat, double aValue)
      : fFormat(aFormat), fWhen(DoubleToDateTime(aValue)), fDate(fWhen.date()), fTime(fWhen.time())
  {
  }

  QString Write()
  {
    while (fPos < fFormat.size())
      WriteNext();
    return fResult;
  }

private:
  // Only a reference, so the format text must outlive the writer.
  const QString &fFormat;
  const QDateTime fWhen;
  const QDate fDate;
  const QTime fTime;
  const QLocale fLocale;
  qsizetype fPos = 0;
  QChar fLastToken;
  QString fResult;

  void WriteNext()
  {
    const QChar lStarter = fFormat[fPos];
    if (lStarter == QLatin1Char('\'') || lStarter == QLatin1Char('"'))
      return WriteQuoted(lStarter);
    // Goes before the counting of runs, which would copy the a of am/pm and read its m as a month.
    if (WriteIsoSpecifier() || WriteHalfOfDay())
      return;
    qsizetype lCount = 1;
    while (fPos + lCount < fFormat.size() && fFormat[fPos + lCount] == lStarter)
      ++lCount;
    fPos += lCount;
    QChar lToken = lStarter.toUpper();
    if (lToken >= QLatin1Char('A') && lToken <= QLatin1Char('Z')) {
      // In hh:mm the colon leaves fLastToken at H, so mm becomes minutes. The token is then stored
      // as N, so a further mm is the month.
      if (lToken == QLatin1Char('M') && fLastToken == QLatin1Char('H'))
        lToken = QLatin1Char('N');
      fLastToken = lToken;
    }
    WriteToken(lToken.toLatin1(), int(lCount), lStarter);
  }

  void WriteQuoted(QChar aQuote)
  {
    qsizetype lEnd = fFormat.indexOf(aQuote, fPos + 1);
    // An unclosed quote runs to the end of the format; fPos then lands one past the size, which
    // ends the loop in Write.
    if (lEnd < 0)
      lEnd = fFormat.size();
    fResult += QStringView(fFormat).mid(fPos + 1, lEnd - fPos - 1);
    fPos = lEnd + 1;
  }

  // "iiii", "ww" and "e": the ISO 8601 week date.
  bool WriteIsoSpecifier()
  {
    // The week's year can differ from the calendar year: 2021-01-01 lies in week 53 of 2020.
    int lIsoYear = 0;
    const int lWeek = fDate.weekNumber(&lIsoYear);
    if (StartsWith(fFormat, fPos, QLatin1String("iiii")))
      return Emit(QString::number(lIsoYear), 4, 'I');
    if (StartsWith(fFormat, fPos, QLatin1String("ww")))
      return Emit(Padded(lWeek, 2), 2, 'W');
    if (StartsWith(fFormat, fPos, QLatin1String("e")))
      return Emit(QString::number(fDate.dayOfWeek()), 1, 'E');
    return false;
  }

  bool WriteHalfOfDay()
  {
    const bool lAfternoon = fTime.hour() >= 12;
    const QStringView lHere = QStringView(fFormat).mid(fPos);
    // The letters come from the format itself, so their case is kept: AM/PM in the afternoon
    // copies two letters from offset 3, PM.
    if (StartsWith(fFormat, fPos, QLatin1String("am/pm")))
      return Emit(lHere.mid(lAfternoon ? 3 : 0, 2).toString(), 5, 'A');
    if (StartsWith(fFormat, fPos, QLatin1String("a/p")))
      return Emit(lHere.mid(lAfternoon ? 2 : 0, 1).toString(), 3, 'A');
    if (StartsWith(fFormat, fPos, QLatin1String("ampm")))
      return Emit(lAfternoon ? fLocale.pmText() : fLocale.amText(), 4, 'A');
    return false;
  }

  bool Emit(const QString &aText, qsizetype aLength, char aToken)
  {
    fResult += aText;
    fPos += aLength;
    fLastToken = QLatin1Char(aToken);
    return true;
  }

  // A 12-hour clock when an am/pm specifier follows before the next hour.
  bool TwelveHourClock() const
  {
    // Starts after the hour's own letters, since WriteNext has already moved fPos. Letters in
    // quotes don't count, and the first a or h outside them decides.
    bool lQuoted = false;
    for (qsizetype i = fPos; i < fFormat.size(); ++i) {
      const QChar c = fFormat[i];
      if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        lQuoted = !lQuoted;
      else if (!lQuoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
        return StartsWith(fFormat, i, QLatin1String("am/pm")) || StartsWith(fFormat, i, QLatin1String("a/p"))
               || StartsWith(fFormat, i, QLatin1String("ampm"));
      else if (c == QLatin1Char('h') || c == QLatin1Char('H'))
        return false;
    }
    return false;
  }

  int Hour() const
  {
    const int lHour = fTime.hour();
    if (!TwelveHourClock())
      return lHour;
    return lHour == 0 ? 12 : lHour > 12 ? lHour - 12 : lHour;
  }

  void WriteToken(char aToken, int aCount, QChar aStarter)
  {
    switch (aToken) {
    case 'Y': fResult += aCount <= 2 ? Padded(fDate.year() % 100, 2) : Padded(fDate.year(), 4); break;
    case 'M': WriteName(fDate.month(), aCount, &QLocale::monthName); break;
    case 'D':
      if (aCount >= 5)
        fResult += fLocale.toString(fDate, aCount == 5 ? QLocale::ShortFormat : QLocale::LongFormat);
      else
        WriteName(fDate.day(), aCount, nullptr);
      break;
    case 'H': fResult += Padded(Hour(), std::min(aCount, 2)); break;
    case 'N': fResult += Padded(fTime.minute(), std::min(aCount, 2)); break;
    case 'S': fResult += Padded(fTime.second(), std::min(aCount, 2)); break;
    case 'Z': fResult += Padded(fTime.msec(), std::min(aCount, 3)); break;
    case 'T':
      fResult +=
          aCount == 1 ? fLocale.toString(fTime, QLocale::ShortFormat) : fLocale.toString(fTime, LocaleLongTimeFormat());
      break;
    case 'C':
      fResult += fLocale.toString(fDate, QLocale::ShortFormat);
      if (fTime != QTime(0, 0))
        fResult += QLatin1Char(' ') + fLocale.toString(fTime, LocaleLongTimeFormat());
      break;
    case '/': fResult += LocaleSeparator(fLocale.dateFormat(QLocale::ShortFormat), "/").repeated(aCount); break;
    case ':': fResult += LocaleSeparator(fLocale.timeFormat(QLocale::ShortFormat), ":").repeated(aCount); break;
    // Unknown letters and other characters come out as written, with aStarter keeping their case;
    // a character outside Latin-1 ends here too, as its token is 0.
    default: fResult += QString(aCount, aStarter); break;
    }
  }

  // 1 or 2 letters: the number; 3 and 4: the short and long name (of the
  // month, or of the weekday when aName is null).
  void WriteName(int aNumber, int aCount, QString (QLocale::*aName)(int, QLocale::FormatType) const)
  {
    if (aCount <= 2) {
      fResult += Padded(aNumber, aCount);
      return;
    }
    const QLocale::FormatType lType = aCount == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
    // For days aNumber is the day of the month, so the weekday is taken from fDate instead.
    fResult += aName ? (fLocale.*aName)(aNumber, lType) : fLocale.dayName(fDate.dayOfWeek(), lType);
  }
};

} // namespace

QString FormatDateTime(const QString &aFormat, double aDateTime)
{
  const QString lFormat = aFormat.isEmpty() ? QStringLiteral("c") : aFormat;
  return TDateTimeWriter(lFormat, aDateTime).Write();
}
