#pragma once
// Text operations of the page generator and the windows.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every occurrence of aFrom (any letter case) replaced by aTo, scanning left
// to right without looking into inserted text. An empty aFrom changes nothing.
QString ReplaceStrings(const QString &aString, const QString &aFrom, const QString &aTo);

// Blanks and control characters (up to U+0020) off both ends; other
// spaces (no-break, ideographic) stay.
QString TrimBlanks(const QString &aString);

// Every CR LF pair becomes one blank; lone CR or LF stay.
QString Replace_NewLines_With_Space(const QString &aString);

// Each CR and each LF becomes one blank, as a one-line box shows them.
QString LineBreaksAsBlanks(const QString &aString);
bool HoldsLineBreak(const QString &aString);

// CR LF, LF and CR each become "<br>" ("<br />" for XHTML), except a break
// that directly follows a tag (">"), which is kept as it is.
QString Replace_NewLines_With_br(const QString &aString, bool aXHTMLCompliant);

// Runs of empty lines shrink to one empty line.
QString RemoveMultipleEmtpyLines(const QString &aString);

// The strings joined by ", ".
QString StringArrayToText(const QStringList &aArray);

// Exactly aLength bytes from aPointer.
QByteArray MemoryToString(const void *aPointer, qsizetype aLength);
