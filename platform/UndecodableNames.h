#pragma once
// Qt reads file names as UTF-8 whatever the locale, and its folder listings
// leave out every name that is not valid UTF-8: such a file cannot be named
// through Qt at all. These are found here, so they can be reported instead
// of vanishing.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files in aFolder (not folders, not hidden ones) whose names Qt cannot
// represent, each as ShownFileName gives it.
QStringList UndecodableFileNames(const QString &aFolder);
// A file name's bytes as text: valid UTF-8 as it is, every other byte as
// "\xNN" (for instance "caf\xE9.jpg").
QString ShownFileName(const QByteArray &aName);
