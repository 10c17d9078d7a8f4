#pragma once
// Version numbers of program files. Linux binaries carry no version
// resource: the running program knows its own version, other files have none.

#include "core/UserDefs.h"

#include <QString>

// The running program's version (the application version "a.b.c.d") for the
// program file itself; zeros for any other file.
TFileVersionInfo GetFileVersionInt(const QString &aFileName);
// "a.b.c.d" read into a version; missing or bad parts are 0.
TFileVersionInfo ParseFileVersion(const QString &aText);
void ClearFileVersionInfo(TFileVersionInfo &aFileVersionInfo);
// "Major.Minor.Release", with " (build N)" when asked and N is above 0.
QString FileVersionToString(const TFileVersionInfo &aFileVersionInfo, bool aIncludeBuildInfo);
QString GetVersionString(const QString &aFileName, bool aIncludeBuildInfo);
int CompareFileVersionInfo(const TFileVersionInfo &aFileVersionInfo1, const TFileVersionInfo &aFileVersionInfo2,
                           bool aIgnoreBuildNumber);
