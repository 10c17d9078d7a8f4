/*
 * Turns numbers and day-count dates into text for display. The number routines work on the plain
 * text from QString::number and swap in the locale's decimal point last, so their trimming and
 * padding can rely on '.'. Dates go through QLocale, and the combined date-time text is cached per
 * thread.
 */
#include "metadata/MetaFormat.h"

#include <QLocale>
#include <cmath>

QString FormatFloatPattern(double aValue, const QString &aPattern)
{
  int intZeros = 0, minDec = 0, maxDec = 0;
  bool afterPoint = false;
  qsizetype i = 0;
  for (; i < aPattern.size(); ++i) {
    const QChar c = aPattern[i];
    if (c == '.')
      afterPoint = true;
    else if (c == '0')
      afterPoint ? (++minDec, ++maxDec) : ++intZeros;
    else if (c == '#')
      afterPoint ? ++maxDec : 0;
    else
      break;
  }
  const QString suffix = aPattern.mid(i);
  QString text = QString::number(aValue, 'f', maxDec);
  // Drops optional zeros, then a bare point: with "0.##", 2.50 becomes "2.5" and 2.00 becomes "2".
  if (maxDec > 0) {
    qsizetype keep = text.size();
    const qsizetype point = text.indexOf('.');
    while (keep > point + 1 + minDec && text[keep - 1] == '0')
      --keep;
    if (keep == point + 1)
      keep = point;
    text.truncate(keep);
  }
  // The sign is set aside so that padding goes between it and the digits. It is not put back on a
  // zero: -0.04 with "0.#" rounds to "-0.0", is trimmed to "-0" and ends as "0".
  const bool negative = text.startsWith('-');
  if (negative)
    text.remove(0, 1);
  qsizetype intLen = text.indexOf('.');
  if (intLen < 0)
    intLen = text.size();
  if (intLen < intZeros)
    text.prepend(QString(intZeros - intLen, '0'));
  const bool isZero = text.count('0') + text.count('.') == text.size();
  if (negative && !isZero)
    text.prepend('-');
  if (text.contains('.')) // asking the locale costs more than the rest
    text.replace('.', QLocale().decimalPoint());
  return text + suffix;
}

QString FormatFloatGeneral(double aValue, int aDigits)
{
  // Whole numbers (most rationals: 72/1, 300/1) need no digit generation.
  if (aValue == std::trunc(aValue) && std::fabs(aValue) < 1e15 && aDigits >= 15)
    return QString::number(int64_t(aValue));
  QString text = QString::number(aValue, 'g', aDigits);
  if (text.contains('.'))
    text.replace('.', QLocale().decimalPoint());
  return text;
}

int64_t RoundHalfEven(double aValue)
{
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return int64_t(std::nearbyint(aValue));
}

QString FormatDateValue(double aValue)
{
  return QLocale().toString(DoubleToDateTime(aValue).date(), QLocale::ShortFormat);
}

QString FormatTimeValue(double aValue)
{
  return QLocale().toString(DoubleToDateTime(aValue).time(), LocaleLongTimeFormat());
}

QString FormatDateTimeValue(double aValue)
{
  // The dates of one picture (taken, digitized, changed) are mostly the same
  // instant, and formatting in the locale is the dearest step of a parse.
  thread_local double lastValue = -1;
  // Part of the cache key, so a changed default locale formats the text anew.
  thread_local QLocale lastLocale;
  thread_local QString lastText;
  const QLocale locale;
  if (aValue == lastValue && locale == lastLocale && !lastText.isNull())
    return lastText;
  lastText = FormatDateTime(QStringLiteral("c"), aValue);
  lastValue = aValue;
  lastLocale = locale;
  return lastText;
}
