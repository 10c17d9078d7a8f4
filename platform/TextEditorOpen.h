#pragma once
// Opening a file in the desktop's default program for plain text, whatever
// the file's own type (an HTML page would otherwise open in the browser).

#include <QString>
#include <QStringList>

// The command line of a desktop entry file for aFileName: its Exec line
// split into a program and arguments, the file put where the entry's field
// code asks (at the end when it names none). Empty when the entry has no
// Exec line.
QStringList DesktopEntryCommand(const QString &aDesktopFile, const QString &aFileName);

// Starts the default program for "text/plain" with aFileName. False when the
// desktop names none or it could not be started.
bool OpenWithDefaultTextEditor(const QString &aFileName);
