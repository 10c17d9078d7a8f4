#pragma once
// What a browser reads as the kind (scheme) of a link, and the two rules the
// pages keep with it: a relative link made from a name never reads as one,
// and a link taken from a picture's data is used only when it is of the
// web's own kinds.

#include <QString>

// Where the scheme of aLink stands, read as a browser reads it: blanks and
// control characters in front are skipped, tabs and line breaks are ignored
// anywhere. aFirst is its first letter, aColon the ":" that ends it. False
// for a relative link.
bool FindLinkScheme(const QString &aLink, qsizetype &aFirst, qsizetype &aColon);
// The scheme in lower case, tabs and line breaks left out; empty when aLink
// is relative.
QString LinkScheme(const QString &aLink);
// http, https, ftp, mailto or a relative link.
bool IsWebLinkScheme(const QString &aScheme);
// A relative link (an encoded name or path) whose first segment holds a ":"
// gets "./" in front, so that "javascript:a.jpg" stays a link to that file.
QString KeepRelative(const QString &aRelativeLink);
