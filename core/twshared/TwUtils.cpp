/*
 * Free helper functions that keep no state between calls: HTML colours, sizes, ages and durations
 * as text, rectangles of images and windows, and small string, path and number routines. The
 * colour functions share one parser, TryHTMLColorToWinColor, and differ in how they treat a text
 * it rejects. Window placement picks a work area and a size first and then leaves the final limits
 * to FitRectInWorkArea.
 */
#include "core/twshared/TwUtils.h"

#include "core/twshared/TwWaitCursor.h"
#include "core/twshared/twdialogs.h"

#include <QCursor>
#include <QLocale>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

struct TNamedColor {
  const char *Name;
  TColor Color;
};

// The HTML 4 colour names as Windows colours (blue in the high byte).
const TNamedColor kColorNames[] = {
    {"aqua", 0xFFFF00},   {"black", 0x000000}, {"blue", 0xFF0000},   {"fuchsia", 0xFF00FF},
    {"gray", 0x808080},   {"green", 0x008000}, {"lime", 0x00FF00},   {"maroon", 0x000080},
    {"navy", 0x800000},   {"olive", 0x008080}, {"purple", 0x800080}, {"red", 0x0000FF},
    {"silver", 0xC0C0C0}, {"teal", 0x808000},  {"white", 0xFFFFFF},  {"yellow", 0x00FFFF},
};

// The colour of an empty or "default" text, by item.
const TNamedColor kItemDefaults[] = {
    {"none", clNone},   {"background", 0xFFFFFF}, {"text", 0x000000},
    {"link", 0xFF0000}, {"vlink", 0x800080},      {"alink", 0x0000FF},
};

// The comparison is exact and the tables are in lower case, so callers lower the name first.
// aColor stays untouched when nothing matches.
bool FindColor(const TNamedColor *aBegin, const TNamedColor *aEnd, const QString &aName, TColor &aColor)
{
  for (const TNamedColor *c = aBegin; c != aEnd; ++c)
    if (aName == QLatin1String(c->Name)) {
      aColor = c->Color;
      return true;
    }
  return false;
}

// 2 decimals below 10, 1 below 100, else none; the choice on the unrounded value.
QString FormatInUnits(double aValue, double aStep, const char *const aUnits[3])
{
  // This first division already reaches the first unit, and the loop climbs at most two more,
  // which keeps the index within aUnits. With a step of 1024, 5242880 becomes 5120, then 5, and
  // reads "5.00 MB" in a locale with a decimal point.
  double lValue = aValue / aStep;
  int lUnit = 0;
  for (int i = 0; i < 2 && lValue / aStep >= 1; ++i, ++lUnit)
    lValue /= aStep;
  const int lDecimals = lValue < 10 ? 2 : lValue < 100 ? 1 : 0;
  return QLocale().toString(lValue, 'f', lDecimals) + QLatin1Char(' ') + QLatin1String(aUnits[lUnit]);
}

} // namespace

bool TryHTMLColorToWinColor(const QString &aHTMLColor, const QString &aHTMLItem, TColor &aColor)
{
  const QString lLower = aHTMLColor.toLower();
  // An item without a default of its own gets clNone, and that still counts as success.
  if (aHTMLColor.isEmpty() || lLower == QLatin1String("default")) {
    if (!FindColor(std::begin(kItemDefaults), std::end(kItemDefaults), aHTMLItem.toLower(), aColor))
      aColor = clNone;
    return true;
  }
  if (FindColor(std::begin(kColorNames), std::end(kColorNames), lLower, aColor))
    return true;
  // Pairs the text is too short for are missing: "#" alone is black.
  const int lStart = aHTMLColor.contains(QLatin1Char('#')) ? 1 : 0;
  // The pairs are joined in reverse because red is the low byte of a Windows colour: "#FF8000"
  // becomes "0080FF". Digits after the sixth are not looked at, and "#12" gives just "12", a dark
  // red.
  const QString lHex = aHTMLColor.mid(lStart + 4, 2) + aHTMLColor.mid(lStart + 2, 2) + aHTMLColor.mid(lStart, 2);
  if (lHex.isEmpty()) {
    aColor = 0;
    return true;
  }
  // Checked by hand because toUInt would also take forms such as a leading "0x". With six digits
  // at most the conversion cannot overflow.
  for (QChar c : lHex)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
          || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
      return false;
  aColor = TColor(lHex.toUInt(nullptr, 16));
  return true;
}

QString InvalidHTMLColorMessage(const QString &aHTMLColor)
{
  return aHTMLColor
         + QStringLiteral(" is not a valid HTML color value. Enter a hex value (#RRGGBB) or a standard color name.");
}

TColor HTMLColorToWinColor(const QString &HTMLColor, const QString &HTMLItem)
{
  TColor lColor = clNone;
  if (TryHTMLColorToWinColor(HTMLColor, HTMLItem, lColor))
    return lColor;
  // Off the user-interface thread a rejected text gives clNone without a message.
  if (TWaitCursor::OnUserInterfaceThread())
    MessageDlg(InvalidHTMLColorMessage(HTMLColor), mtError, MsgDlgButtons({mbOK}));
  return clNone;
}

TColor32 WinColorToColor32(TColor aColor)
{
  // No colour becomes opaque white.
  if (aColor == clNone)
    return 0xFFFFFFFFu;
  const uint32_t c = uint32_t(aColor);
  // Swaps red and blue and sets full alpha: red, 0x0000FF, becomes 0xFFFF0000.
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

TColor32 HTMLColorToColor32(const QString &HTMLColor, const QString &HTMLItem)
{
  TColor lColor = clNone;
  // A rejected text is treated as no colour and so turns white, with no message.
  return WinColorToColor32(TryHTMLColorToWinColor(HTMLColor, HTMLItem, lColor) ? lColor : clNone);
}

bool IsValidHTMLColor(const QString &aHTMLColor)
{
  TColor lColor = clNone;
  // Asked as a background, so an empty text and "default" resolve to white and are valid.
  return TryHTMLColorToWinColor(aHTMLColor, QStringLiteral("background"), lColor) && lColor != clNone;
}

int HTML2WinFontSize(const QString &AFontSize)
{
  static const std::pair<const char *, int> kSizes[] = {{"1", 8},   {"2", 10},  {"3", 12}, {"4", 14},
                                                        {"5", 18},  {"6", 24},  {"7", 36}, {"-2", 8},
                                                        {"-1", 10}, {"+1", 14}, {"+2", 18}};
  // The text must match exactly; anything else, such as "+3" or an empty text, gets 12, the same
  // as "3".
  for (const auto &[lText, lPoints] : kSizes)
    if (AFontSize == QLatin1String(lText))
      return lPoints;
  return 12;
}

QString FormatFileSize(int64_t aByteSize, bool aHTMLStyle, bool aKBOnly)
{
  static const char *const kUnits[3] = {"KB", "MB", "GB"};
  if (aByteSize <= 0)
    return QStringLiteral("0 bytes");
  QString s;
  // Cut to whole KB plus one, so a small file never reads as 0 KB: 500 bytes give 1 KB, 3000 give
  // 3 KB.
  if (aKBOnly)
    s = QLocale().toString(qlonglong(aByteSize / 1024 + 1)) + QStringLiteral(" KB");
  else if (aByteSize < 1024)
    s = QStringLiteral("%1 bytes").arg(aByteSize);
  else
    s = FormatInUnits(double(aByteSize), 1024, kUnits);
  // Keeps the number and its unit on one line of a page.
  if (aHTMLStyle)
    s.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
  return s;
}

QString PixelsToMegaPixelString(int64_t aPixels, bool aFullUnitNames)
{
  static const char *const kShort[3] = {"KP", "MP", "GP"};
  static const char *const kLong[3] = {"kilopixels", "megapixels", "gigapixels"};
  if (aPixels <= 0)
    return QString();
  if (aPixels < 1000)
    return QStringLiteral("%1 pixels").arg(aPixels);
  // For example, 12000000 becomes 12000, then 12, and reads "12.0 MP" with the short names.
  return FormatInUnits(double(aPixels), 1000, aFullUnitNames ? kLong : kShort);
}

QString IntArrayToCSV(const QList<int32_t> &aArray, bool aNoSpaceBeforeComma)
{
  QStringList lTexts;
  for (int32_t i : aArray)
    lTexts << QString::number(i);
  // The flag removes only the blank before the comma; the one after it is there in both forms.
  return lTexts.join(aNoSpaceBeforeComma ? QStringLiteral(", ") : QStringLiteral(" , "));
}

bool IsInteger(const QString &aText)
{
  bool lOk = false;
  const int32_t lValue = aText.toInt(&lOk);
  // INT32_MAX is refused although it parses, so 2147483646 is the largest number accepted.
  return lOk && lValue != INT32_MAX;
}

int FindInIntegerArray(const QList<int32_t> &aIntegerArray, int32_t aID)
{
  // The first position counting from 0, or -1 when aID is absent.
  return int(aIntegerArray.indexOf(aID));
}

void SwapInt(int32_t &i1, int32_t &i2)
{
  std::swap(i1, i2);
}

int32_t LimitAngleDegrees(int32_t aAngle)
{
  // The remainder keeps the sign of aAngle, so a turn is added and cut again: -90 gives 270, 720
  // gives 0.
  return (aAngle % 360 + 360) % 360;
}

TRect RotateRectInImage(const TRect &aRect, int32_t aImageWidth, int32_t aImageHeight, int32_t aDeltaRotation)
{
  // A rectangle without a positive right and bottom edge is handed back as it is, whatever the
  // rotation.
  if (aRect.Right < 1 || aRect.Bottom < 1)
    return aRect;
  const int32_t W = aImageWidth, H = aImageHeight;
  const int32_t L = aRect.Left, T = aRect.Top, R = aRect.Right, B = aRect.Bottom;
  TRect r = aRect;
  // Clockwise quarter turns in hundredths of a degree; other values leave the rectangle unturned.
  // In an image 100 wide and 50 high, a turn of 9000 takes left 10, top 5, right 30, bottom 20 to
  // left 30, top 10, right 45, bottom 30.
  switch (aDeltaRotation) {
  case 9000: r = {H - B, L, H - T, R}; break;
  case 18000: r = {W - R, H - B, W - L, H - T}; break;
  case 27000: r = {T, W - R, B, W - L}; break;
  default: break;
  }
  // A negative edge, as from a rectangle reaching beyond the image, gives a default TRect instead.
  if (r.Left < 0 || r.Top < 0 || r.Right < 0 || r.Bottom < 0)
    return TRect();
  return r;
}

double BornToAge(const QDateTime &aBirthTime)
{
  // In days, with the time of day as the fraction; negative for a birth still to come, which
  // AgeToString words differently.
  return double(aBirthTime.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

QString AgeToString(double aAge)
{
  struct TAgeText {
    double Below;     // days
    const char *Text; // a fixed text, or the unit after a count
    double Mul, Div;  // count = age * Mul / Div, cut; Div 0: fixed text
  };
  // The first row whose limit lies above the age wins, so the limits must ascend. An age of 10
  // days stops at "1 week"; 20 days reaches the weeks row, where 20 / 7 is cut to "2 weeks".
  static const TAgeText kAges[] = {
      {1.0 / 1440, "less than 1 minute", 0, 0},
      {2.0 / 1440, "1 minute", 0, 0},
      {1.0 / 24, " minutes", 1440, 1},
      {2.0 / 24, "1 hour", 0, 0},
      {1, " hours", 24, 1},
      {2, "1 day", 0, 0},
      {7, " days", 1, 1},
      {14, "1 week", 0, 0},
      {30.4375, " weeks", 1, 7},
      {60.875, "1 month", 0, 0},
      {365.25, " months", 1, 30.4375},
      {730.5, "1 year", 0, 0},
      {std::nextafter(36525.0, 1e9), " years", 1, 365.25}, // up to 100 years, inclusive
  };
  const double lAge = std::fabs(aAge);
  // Stays empty for an age over 100 years, which no row covers.
  QString s;
  for (const TAgeText &a : kAges)
    if (lAge < a.Below) {
      s = a.Div == 0 ? QString::fromLatin1(a.Text)
                     : QString::number(qint64(lAge * a.Mul / a.Div)) + QLatin1String(a.Text);
      break;
    }
  return aAge < 0 ? QStringLiteral("To be born in ") + s : s;
}

QString DateToXMLDate(const QDate &aDate)
{
  return aDate.toString(QStringLiteral("yyyy-MM-dd"));
}

double TicksToTime(uint32_t aTicks)
{
  // Milliseconds to a fraction of a day: 43200000 gives 0.5.
  return aTicks / 1000.0 / 3600 / 24;
}

QString TicksToStr(uint32_t aTicks, bool aTextFormat)
{
  // Whole days are dropped, so 25 hours show as 1:00:00.
  const uint32_t lSeconds = (aTicks / 1000) % 86400;
  const uint32_t h = lSeconds / 3600, m = lSeconds / 60 % 60, s = lSeconds % 60;
  if (aTextFormat) {
    // Seconds are shown even when 0, while minutes and hours of 0 are left out: 3605 seconds read
    // "1 h 5 s".
    QString t = QStringLiteral("%1 s").arg(s);
    if (m != 0)
      t = QStringLiteral("%1 m ").arg(m) + t;
    if (h != 0)
      t = QStringLiteral("%1 h ").arg(h) + t;
    return t;
  }
  if (h != 0)
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

QRect FitRectInWorkArea(const QRect &aWindow, bool aSizeable, const QRect &aWorkArea, const QRect &aDesktop,
                        bool aFitOnMonitor)
{
  int w = aWindow.width(), h = aWindow.height();
  if (aSizeable) {
    const QRect &lLimit = aFitOnMonitor ? aWorkArea : aDesktop;
    // The lower limit is applied last, so a sizeable window is at least 300 by 200 even where the
    // limit is smaller.
    w = std::max(std::min(w, lLimit.width()), 300);
    h = std::max(std::min(h, lLimit.height()), 200);
  }
  int x = aWindow.x(), y = aWindow.y();
  // The right and bottom edges are pulled in first, the left and top last: a window larger than
  // the work area then keeps its top-left corner in view. The position is held to aWorkArea even
  // when the size was limited by aDesktop.
  if (x + w > aWorkArea.x() + aWorkArea.width())
    x = aWorkArea.x() + aWorkArea.width() - w;
  x = std::max(x, aWorkArea.x());
  if (y + h > aWorkArea.y() + aWorkArea.height())
    y = aWorkArea.y() + aWorkArea.height() - h;
  y = std::max(y, aWorkArea.y());
  return QRect(x, y, w, h);
}

namespace {

int64_t OverlapArea(const QRect &a, const QRect &b)
{
  const QRect i = a & b;
  // Widened before multiplying, as the product may exceed an int.
  return i.isEmpty() ? 0 : int64_t(i.width()) * i.height();
}

} // namespace

QRect PlaceFormRect(const TFormRect &aForm, TFormPlaceKind aKind, const QList<QRect> &aWorkAreas)
{
  if (aWorkAreas.isEmpty())
    return aForm.Place;
  // Work goes on with the outer size, frame included; the frame is taken off again at the end.
  QRect lOuter(aForm.Place.topLeft(), aForm.Place.size() + aForm.Frame);
  QRect lArea = aWorkAreas.first();
  if (aKind == fpStored) {
    // The area that shares most with the window wins, the earlier one on a tie. A window that
    // touches none of them, perhaps stored for a screen now gone, falls back to the first.
    int64_t lBest = 0;
    for (const QRect &a : aWorkAreas)
      if (const int64_t o = OverlapArea(a, lOuter); o > lBest) {
        lBest = o;
        lArea = a;
      }
  } else {
    QSize lSize = lOuter.size();
    // Grows to two thirds of the area but never shrinks: 1500 by 900 gives at least 1000 by 600.
    if (aForm.Sizeable && aKind == fpCentredLarge)
      lSize = lSize.expandedTo(QSize(lArea.width() * 2 / 3, lArea.height() * 2 / 3));
    // The minimum comes before the cut to the area, so for a sizeable form the area has the last
    // word here.
    lSize = lSize.expandedTo(aForm.Minimum + aForm.Frame);
    if (aForm.Sizeable)
      lSize = lSize.boundedTo(lArea.size());
    lOuter = QRect(lArea.x() + (lArea.width() - lSize.width()) / 2, lArea.y() + (lArea.height() - lSize.height()) / 2,
                   lSize.width(), lSize.height());
  }
  lOuter = FitRectInWorkArea(lOuter, aForm.Sizeable, lArea, lArea, true);
  return QRect(lOuter.topLeft(), lOuter.size() - aForm.Frame);
}

QPoint twMouseCursorPos()
{
  return QCursor::pos();
}

QString IncludeTrailingSlash(const QString &S)
{
  // An empty text becomes "/", which is why GetValidURLPath returns early for an empty path.
  return S.endsWith(QLatin1Char('/')) ? S : S + QLatin1Char('/');
}

QString GetValidURLPath(const QString &aPath)
{
  if (aPath.isEmpty())
    return QString();
  QString s = aPath;
  return IncludeTrailingSlash(s.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QString FileToUrl(const QString &aFullFileName)
{
  return QUrl::fromLocalFile(aFullFileName).toString(QUrl::FullyEncoded);
}

QString GetLongPathName(const QString &AFolder)
{
  return AFolder;
}

bool SameFolder(const QString &aFolder1, const QString &aFolder2)
{
  // One trailing slash is ignored. The rest is compared as text, with case, and nothing is looked
  // up on disk.
  const auto lStrip = [](const QString &f) { return f.endsWith(QLatin1Char('/')) ? f.chopped(1) : f; };
  return lStrip(aFolder1) == lStrip(aFolder2);
}

void ExplodeString(const QString &aString, const QString &Delimiters, QStringList &aStringList)
{
  // Each character of Delimiters separates on its own. Blank parts are dropped, but kept ones are
  // not trimmed: "a; ;b c" split at ";" gives "a" and "b c", while "a; b" gives "a" and " b".
  aStringList.clear();
  QString lPart;
  const auto lFlush = [&] {
    if (!lPart.trimmed().isEmpty())
      aStringList << lPart;
    lPart.clear();
  };
  for (QChar c : aString) {
    if (Delimiters.contains(c))
      lFlush();
    else
      lPart += c;
  }
  // The last part has no delimiter after it.
  lFlush();
}

int PosNextChar(const QString &S, int StartPos, QChar aChar, QChar ErrorChar)
{
  // Positions count from 1, so 0 can mean not found; a StartPos outside the text gives 0 as well.
  for (int i = StartPos; i >= 1 && i <= S.size(); ++i) {
    const QChar c = S[i - 1];
    // ErrorChar ends the search except at StartPos itself, so a search may begin on it. Looking
    // for ">" with "<" as ErrorChar in "<a <b>" gives 0 from position 1 and 6 from position 4.
    if (i > StartPos && c == ErrorChar)
      return 0;
    if (c == aChar)
      return i;
  }
  return 0;
}

int32_t MulDiv(int32_t aNumber, int32_t aNumerator, int32_t aDivisor)
{
  if (aDivisor == 0)
    return -1;
  int64_t p = int64_t(aNumber) * aNumerator;
  const int64_t lHalf = std::llabs(int64_t(aDivisor)) / 2;
  // Half the divisor is added away from zero, so the cut in the division rounds to nearest: 5 * 1
  // / 2 becomes 6 / 2 = 3, and -5 gives -3. The 64-bit product keeps the multiplication from
  // overflowing.
  p += ((p < 0) != (aDivisor < 0)) ? -lHalf : lHalf;
  return int32_t(p / aDivisor);
}
