#pragma once
// Generated text in the page encoding, and the files of a gallery written
// through a temporary name.

#include "platform/SaveSync.h"

#include <QByteArray>
#include <QString>

// aText in the character set aEncoding names (a page encoding value); what
// the set cannot hold becomes a numeric character reference ("&#8364;").
// An empty value and every UTF-8 spelling give UTF-8; a set the system does
// not know gives ASCII with references for the rest. No byte-order mark.
QByteArray EncodeHTMLText(const QString &aText, const QString &aEncoding);

// Writes the bytes through a temporary name in the same folder, making the
// folder. KelnoException "Unable to save text file "<name>"" plus the reason.
// Gallery output: the run flushes its target once at the end, not per file.
void SaveBytesToFile(const QString &aFileName, const QByteArray &aBytes);

// Copies aSource over aTarget through a temporary name; false when it failed.
bool CopyFileReplacing(const QString &aSource, const QString &aTarget, TSaveSync aSync);
