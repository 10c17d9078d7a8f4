#pragma once
// The preferences dialog's rules, apart from its controls: the document
// types it offers, the question when document type and tag endings
// disagree, the encoding entries and the default browser's entries.

#include "core/UserDefs.h"

#include <QString>
#include <QStringList>
#include <array>

extern const char kHTML401DocType[];
extern const char kXHTML10DocType[];

// The warning when the document type and "Use XHTML tag endings" disagree;
// empty when they agree.
QString DocTypeConsistencyWarning(const QString &aDocType, bool aXHTMLTagEndings);

// The entry of the encoding whose value is aEncoding exactly; 0 ("[None]")
// when none is.
int HTMLEncodingIndex(const QString &anEncoding);
// The value of an entry; "utf-8" when no entry is selected.
QString HTMLEncodingValue(int anIndex);

// "Windows default browser", then "Browser 1" to "Browser 4", each with its
// trimmed name in brackets when it has one.
QStringList DefaultBrowserCaptions(const std::array<QString, 4> &aNames);
// Entries 1 to 4 are the user's browsers; anything else the system's.
TShowButtonBrowser ShowButtonBrowserOfEntry(int anIndex);
// The entry of a stored value; 0 for values outside the five.
int DefaultBrowserEntry(int aShowButtonBrowser);
