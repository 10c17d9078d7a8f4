#pragma once
// Number and date texts of the metadata readers, in the user's locale. The
// day-count date-times come from TwDateTime.h.

#include "core/twshared/TwDateTime.h"

#include <QDateTime>
#include <QString>

// Renders aValue with a pattern such as "0.##", "00.#" or "0.0#": digits
// marked 0 always shown, # only when not zero. Text after the pattern's last
// digit mark (the "x" of "0.##x") is copied.
QString FormatFloatPattern(double aValue, const QString &aPattern);
// Shortest rendering with aDigits significant digits.
QString FormatFloatGeneral(double aValue, int aDigits);
// Nearest whole number, halves to the even one.
int64_t RoundHalfEven(double aValue);

// The user's short date and long time; the time is left out at midnight.
QString FormatDateTimeValue(double aValue);
QString FormatDateValue(double aValue);
QString FormatTimeValue(double aValue);
