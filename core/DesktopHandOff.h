#pragma once
// Handing files and addresses to the desktop's programs, and saying so when
// none of them answers.

#include <QString>
#include <QStringList>
#include <functional>

// Hands aTarget (an address; with aIsFile a local file or folder) to the
// desktop. When no program takes it, at once or once the desktop's opener
// has looked, an error box names aWhat and the kind of program (aProgram)
// that did not answer (NothingAnsweredMessage, core/twshared/TwUtils.h).
bool OpenOrReport(const QString &aTarget, bool aIsFile, const QString &aWhat, const QString &aProgram);
// Hands each of aFiles (local files or folders) to the desktop. Those that
// no program takes are told of in one box, with the text aMessage makes of
// them, once every one has been taken or not.
void OpenEachOrReport(const QStringList &aFiles, const std::function<QString(const QStringList &)> &aMessage);
