#pragma once
// Outside text made safe for the place a generated file puts it, and
// script text put together line by line.

#include <QString>
#include <QStringList>

// "<", ">", "&" and '"' as entities; with aNumeric every character from 128
// up as a decimal reference, a whole code point each.
QString HTMLEscaped(const QString &aText, bool aNumeric);
// For XML text and attribute values: the five entities, and the characters
// XML 1.0 cannot hold dropped.
QString XMLEscape(const QString &aText);
// For the inside of a JavaScript string in either quote or a template
// literal, also inside an HTML script element or attribute: quotes,
// backquote, "$", backslash, angle brackets, ampersand, line breaks and other
// controls as escapes.
QString JavaScriptStringEscape(const QString &aText);

// The lines, each ending in CR LF.
QString CRLFLines(const QStringList &aLines);
