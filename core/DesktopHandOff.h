#pragma once
// Handing files and addresses to the desktop's programs, and saying so when
// none of them answers.

#include <QString>

// Hands aTarget (an address; with aIsFile a local file or folder) to the
// desktop. When no program takes it, at once or once the desktop's opener
// has looked, an error box names aWhat and the kind of program (aProgram)
// that did not answer.
bool OpenOrReport(const QString &aTarget, bool aIsFile, const QString &aWhat, const QString &aProgram);
// The text of that box.
QString NothingAnsweredMessage(const QString &aTarget, const QString &aWhat, const QString &aProgram);
