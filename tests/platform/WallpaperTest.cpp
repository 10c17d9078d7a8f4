// The desktop wallpaper through the desktop's own tools, here fakes first
// on PATH that record their arguments.

#include "platform/Wallpaper.h"
#include "common/TestUtil.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Both variables belong to the whole process, so the destructor puts back what the constructor
// found. Otherwise a later test would still look for its tools among these fakes.
class Wallpaper : public ::testing::Test {
protected:
  Wallpaper() : fPath(qgetenv("PATH")), fDesktop(qgetenv("XDG_CURRENT_DESKTOP"))
  {
    // The old PATH stays behind the folder, so only the names given to FakeTool are shadowed.
    qputenv("PATH", (fTemp.Path() + QLatin1Char(':')).toLocal8Bit() + fPath);
  }
  ~Wallpaper() override
  {
    qputenv("PATH", fPath);
    qputenv("XDG_CURRENT_DESKTOP", fDesktop);
  }
  // A program that appends its arguments, one a line, to "<name>.log", prints
  // aOutput when asked for a list ("-l") and exits with aExitCode.
  void FakeTool(const char *aName, int aExitCode, const QByteArray &aOutput = QByteArray())
  {
    const QString lLog = fTemp.File(QLatin1String(aName) + QStringLiteral(".log"));
    // "$@" keeps an argument with spaces on one line, and the "---" after the loop closes a call
    // even when it had no arguments. aOutput is printf's format: "\\n" in a C++ literal reaches
    // printf as \n and comes out as a line end, while a percent sign or a single quote in it would
    // break the script.
    const QString lScript = fTemp.Write(
        QLatin1String(aName), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + lLog.toUtf8()
                                  + "'; done\necho --- >> '" + lLog.toUtf8() + "'\ncase \"$*\" in *-l) printf '"
                                  + aOutput + "';; esac\nexit " + QByteArray::number(aExitCode) + "\n");
    QFile::setPermissions(lScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // Each call's arguments, one a line.
  QStringList Log(const char *aName) const
  {
    // The marker is cut off but the line end before it stays, so a call with "set" and "x" reads
    // back as "set\nx\n".
    return QString::fromUtf8(TTempFolder::Read(fTemp.File(QLatin1String(aName) + ".log")))
        .split(QStringLiteral("---\n"), Qt::SkipEmptyParts);
  }
  TTempFolder fTemp;

private:
  QByteArray fPath, fDesktop;
};

} // namespace

TEST_F(Wallpaper, DesktopsAreKnownByAnyEntry)
{
  const struct {
    const char *Value;
    TWallpaperDesktop Desktop;
  } kCases[] = {{"ubuntu:GNOME", wdGnome}, {"GNOME", wdGnome},        {"Unity", wdGnome}, {"KDE", wdPlasma},
                {"XFCE", wdXfce},          {"X-Cinnamon", wdUnknown}, {"", wdUnknown},    {"LXQt", wdUnknown}};
  // "ubuntu:GNOME" is GNOME through its second entry, while the empty value has no entry to match.
  for (const auto &c : kCases)
    EXPECT_EQ(WallpaperDesktop(QLatin1String(c.Value)), c.Desktop) << c.Value;
}

TEST_F(Wallpaper, GnomeGetsBothPictureKeysAsArguments)
{
  FakeTool("gsettings", 0);
  qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  // A shell would split this name at its spaces and run what follows the semicolon. It has to
  // arrive as one argument, and the file itself is never made.
  const QString lFile = fTemp.File(QStringLiteral("Kelno Wallpaper.jpg; rm -rf x"));
  EXPECT_EQ(SetDesktopWallpaper(lFile), QString());
  const QString lUri = QString::fromUtf8(QUrl::fromLocalFile(lFile).toEncoded());
  EXPECT_TRUE(lUri.contains(QStringLiteral("Kelno%20Wallpaper.jpg"))) << lUri.toStdString();
  EXPECT_EQ(Log("gsettings"),
            (QStringList{QStringLiteral("set\norg.gnome.desktop.background\npicture-uri\n%1\n").arg(lUri),
                         QStringLiteral("set\norg.gnome.desktop.background\npicture-uri-dark\n%1\n").arg(lUri)}))
      << Log("gsettings").join(QLatin1Char('|')).toStdString();
}

TEST_F(Wallpaper, FailuresAndUnknownDesktopsSaySoAndNameTheFile)
{
  FakeTool("gsettings", 1);
  qputenv("XDG_CURRENT_DESKTOP", "GNOME");
  const QString lFile = fTemp.File(QStringLiteral("w.jpg"));
  EXPECT_TRUE(SetDesktopWallpaper(lFile).contains(QStringLiteral("\"gsettings\" failed")));
  // No tool is known for this desktop, so the message has to give the user the file to set by
  // hand.
  qputenv("XDG_CURRENT_DESKTOP", "LXQt");
  const QString lMessage = SetDesktopWallpaper(lFile);
  EXPECT_TRUE(lMessage.contains(QStringLiteral("LXQt")));
  EXPECT_TRUE(lMessage.contains(lFile));
}

TEST_F(Wallpaper, XfceSetsEveryMonitorsLastImage)
{
  // The middle property is no image and must be skipped: three listed properties lead to one list
  // call and two set calls, in the order of the list.
  FakeTool("xfconf-query", 0,
           "/backdrop/screen0/monitor0/workspace0/last-image\\n/backdrop/screen0/monitor0/workspace0/color-style\\n"
           "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\\n");
  qputenv("XDG_CURRENT_DESKTOP", "XFCE");
  const QString lFile = fTemp.File(QStringLiteral("w.jpg"));
  EXPECT_EQ(SetDesktopWallpaper(lFile), QString());
  const QString lSet =
      QStringLiteral("-c\nxfce4-desktop\n-p\n/backdrop/screen0/%1/workspace0/last-image\n-s\n") + lFile + "\n";
  EXPECT_EQ(Log("xfconf-query"),
            (QStringList{QStringLiteral("-c\nxfce4-desktop\n-l\n"), lSet.arg("monitor0"), lSet.arg("monitorHDMI-1")}));
}
