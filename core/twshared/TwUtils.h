#pragma once
// Small helpers of every window and subsystem: HTML colours, sizes, ages and
// durations, window placement, URL and path texts, folders and files, and
// opening pages in the browser.

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

class QScreen;
class QWidget;

// A Windows colour: red in bits 0-7, green 8-15, blue 16-23.
using TColor = int32_t;
constexpr TColor clNone = 0x1FFFFFFF;
// A pixel colour: alpha in bits 24-31, then red, green, blue.
using TColor32 = uint32_t;

// Colour texts: one of the sixteen HTML names, "#RRGGBB" or "RRGGBB", or
// empty or "default" for aHTMLItem's default ("none", "background", "text",
// "link", "vlink", "alink"; any other item has no colour).
// The pure parse: false for a text that is no colour (aColor unchanged).
bool TryHTMLColorToWinColor(const QString &aHTMLColor, const QString &aHTMLItem, TColor &aColor);
// The error text for an invalid colour text, for boxes and log lines.
QString InvalidHTMLColorMessage(const QString &aHTMLColor);
// For windows: an invalid text shows the error box (on the user-interface
// thread) and gives clNone. Readers of files use the pure parse and log.
TColor HTMLColorToWinColor(const QString &HTMLColor, const QString &HTMLItem);
// Opaque ARGB; no colour and invalid texts give opaque white. Shows nothing.
TColor32 HTMLColorToColor32(const QString &HTMLColor, const QString &HTMLItem);
TColor32 WinColorToColor32(TColor aColor);
// True when the text gives a colour with the item "background". Shows nothing.
bool IsValidHTMLColor(const QString &aHTMLColor);
int HTML2WinFontSize(const QString &AFontSize);

// aNumber * aNumerator / aDivisor rounded to the nearest whole number, halves
// away from zero; -1 when aDivisor is 0.
int32_t MulDiv(int32_t aNumber, int32_t aNumerator, int32_t aDivisor);

// Sizes in the user's locale (QLocale()).
QString FormatFileSize(int64_t aByteSize, bool aHTMLStyle = false, bool aKBOnly = false);
QString PixelsToMegaPixelString(int64_t aPixels, bool aFullUnitNames);
QString IntArrayToCSV(const QList<int32_t> &aArray, bool aNoSpaceBeforeComma);
bool IsInteger(const QString &aText);
int FindInIntegerArray(const QList<int32_t> &aIntegerArray, int32_t aID);
void SwapInt(int32_t &i1, int32_t &i2);
// Any whole-degree angle into 0 ... 359.
int32_t LimitAngleDegrees(int32_t aAngle);

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TRect &) const = default;
};
// A rectangle of an image aImageWidth x aImageHeight, turned with the image
// by 9000, 18000 or 27000 (hundredths of a degree clockwise).
TRect RotateRectInImage(const TRect &aRect, int32_t aImageWidth, int32_t aImageHeight, int32_t aDeltaRotation);

// Ages are days (negative in the future).
double BornToAge(const QDateTime &aBirthTime);
QString AgeToString(double aAge);
QString DateToXMLDate(const QDate &aDate);
double TicksToTime(uint32_t aTicks);
QString TicksToStr(uint32_t aTicks, bool aTextFormat);
// Local time; invalid when the file cannot be found.
QDateTime GetFileModifiedTime(const QString &AFullFileName);

// The window's geometry moved (and when sizeable, shrunk) into aWorkArea.
QRect FitRectInWorkArea(const QRect &aWindow, bool aSizeable, const QRect &aWorkArea, const QRect &aDesktop,
                        bool aFitOnMonitor);
// Not of a fixed size.
bool FormIsSizeable(const QWidget *aForm);
// The screens' available areas, the window's own screen first.
QList<QRect> FormWorkAreas(const QWidget *aForm);
// Without aMonitor the screen the window mostly lies on is used, else its own.
void SetValidFormPosition(QWidget *aForm, QScreen *aMonitor = nullptr, bool aFitOnMonitor = true);

// A window about to be placed: its frame's top-left corner with its client
// size, what the frame adds (nothing before the first showing), its minimum.
struct TFormRect {
  QRect Place;
  QSize Frame;
  QSize Minimum;
  bool Sizeable = true;
};
enum TFormPlaceKind : int32_t {
  fpStored = 0,      // a remembered place: onto the screen it mostly lies on, else the first
  fpCentred = 1,     // none: centred on the first screen at its own size
  fpCentredLarge = 2 // none, a main window: centred at two thirds of the screen or more
};
// Where the window goes, as Place is given (never larger than the screen
// when sizeable). aWorkAreas: the screens' available areas, the window's own first.
QRect PlaceFormRect(const TFormRect &aForm, TFormPlaceKind aKind, const QList<QRect> &aWorkAreas);
QPoint twMouseCursorPos();

QString IncludeTrailingSlash(const QString &S);
QString GetValidURLPath(const QString &aPath);
QString FileToUrl(const QString &aFullFileName);
// Linux has no short names: the path as given.
QString GetLongPathName(const QString &AFolder);
// The name part of an existing file or folder; empty when it does not exist.
QString GetFileName(const QString &aFilename);
// Both paths lie on one file system (a move there is a rename).
bool SameDrive(const QString &APath1, const QString &APath2);
// Equal after removing one trailing "/" each (exact comparison).
bool SameFolder(const QString &aFolder1, const QString &aFolder2);
void ExplodeString(const QString &aString, const QString &Delimiters, QStringList &aStringList);
// 1-based; 0 when not found or when ErrorChar comes first.
int PosNextChar(const QString &S, int StartPos, QChar aChar, QChar ErrorChar);

// Deletes a folder with everything in it, to the trash when aAllowUndo.
// Never raises; a missing folder is ignored.
void KillFolder(const QString &aFolderName, bool aAllowUndo);
// Throws std::runtime_error when a file cannot be read.
bool FilesAreEqual(const QString &file1, const QString &file2);
// Makes the file writable for its owner; errors are ignored.
void RemoveReadOnlyAndHidden(const QString &AFullFileName);

// Addresses are outside input: only http, https, ftp, mailto and file open;
// false, and nothing is said, for an empty address or another scheme. When
// no browser takes the address, at once or once the desktop's opener has
// looked, an error box says so.
bool OpenURLInDefaultBrowser(const QString &aURL);
// The text of the box that says no program took aTarget (aWhat: "the help
// page", ...; aProgram: the kind of program that did not answer), or the
// several aTargets.
QString NothingAnsweredMessage(const QString &aTarget, const QString &aWhat, const QString &aProgram);
QString NothingAnsweredMessage(const QStringList &aTargets, const QString &aWhat, const QString &aProgram);
// A gallery's start page in the default browser, else its file address; an
// error box when it is missing or nothing opens it. True once handed over:
// a desktop's opener that finds no browser is told of only later.
bool ShowWithWindowsDefaultBrowser(const QString &aIndexFileName);
