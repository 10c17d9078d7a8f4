// A publish from the command line with its windows on a real X server under
// a window manager: while an upload is held, the user closes the explorer.
// The windows the wait works with stay until the publish is over; then the
// close asked for meanwhile ends the program, with every file on the server.

#include "KelnoOnX.h"
#include "KelnoRun.h"
#include "publishing/FtpTestServer.h"
#include "publishing/twPublish/UploadInPlace.h"

#include <QFileInfo>
#include <QSet>

TEST(ClosingDuringAPublish, TheCloseWaitsForThePublishToEnd)
{
  const TXServer lX(QStringLiteral("1280x1024x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lX); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();
  ASSERT_FALSE(lX.Display().isEmpty()) << "Xvfb or openbox did not start";
  TTempFolder lFlags;
  const QString lRelease = lFlags.File(QStringLiteral("release"));
  TFtpTestServer lServer(
      {QStringLiteral("--hold"), QStringLiteral("index.html"), QStringLiteral("--release"), lRelease});
  TKelnoRun r;
  const QString lGallery = GalleryWithServer(r, lServer.Port(), QStringLiteral("secret"));
  const QString lTarget = r.Home.File(QStringLiteral("web"));
  // The desktop's opener, which the help is handed to: it notes that it was called.
  const QString lHelped = r.Home.File(QStringLiteral("helped"));
  const QString lOpener =
      r.Home.Write(QStringLiteral("bin/xdg-open"), QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(lHelped).toUtf8());
  QFile::setPermissions(lOpener, QFile::permissions(lOpener) | QFile::ExeOwner);
  r.Environment = {{QStringLiteral("DISPLAY"), lX.Display()},
                   {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                   {QStringLiteral("PATH"),
                    r.Home.File(QStringLiteral("bin")) + QLatin1Char(':') + QString::fromLocal8Bit(qgetenv("PATH"))}};
  QProcess lKelno;
  // "-d": the program stays open after the work; only the user's close ends it.
  r.Start(lKelno,
          {QStringLiteral("-a"), QStringLiteral("-p"), QStringLiteral("-d"), QStringLiteral("-source"),
           r.Home.File(QStringLiteral("photos")), QStringLiteral("-target"), lTarget, lGallery},
          false);
  ASSERT_TRUE(WaitWhileRunning(lKelno, [&] {
    return lServer.Commands().contains(QStringLiteral("STOR ") + UploadTemporaryName(QStringLiteral("index.html")));
  })) << "the upload was never held";
  // The window manager's close, as the title bar's button sends it.
  ASSERT_TRUE(PressIn(lX, lKelno, QStringLiteral("^Kelno Image Explorer"), QStringLiteral("alt+F4")));
  // F1 in the publish window, which the wait serves, opens its help: once
  // the opener was called, the program has taken the close that came first.
  ASSERT_TRUE(PressIn(lX, lKelno, QStringLiteral("^Publish Files"), QStringLiteral("F1")));
  ASSERT_TRUE(WaitWhileRunning(lKelno, [&] { return QFileInfo::exists(lHelped); })) << "the help did not open";
  EXPECT_TRUE(lX.Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--name"), QStringLiteral("^Kelno Image Explorer")}))
      << "the explorer closed under the held publish";
  QFile lGo(lRelease);
  ASSERT_TRUE(lGo.open(QIODevice::WriteOnly));
  lGo.close();
  // The close comes once the publish is over: the designer asks about its
  // gallery, changed by the command line.
  if (WaitForWindow(lX, lKelno, QStringLiteral("^Confirm$"))) {
    EXPECT_TRUE(PressIn(lX, lKelno, QStringLiteral("^Confirm$"), QStringLiteral("alt+n")));
  }
  const bool lEnded = lKelno.waitForFinished(60000);
  if (!lEnded)
    lKelno.kill();
  ASSERT_TRUE(lEnded) << "the close asked for during the publish never came";
  const QString lErrors = QString::fromLocal8Bit(lKelno.readAllStandardError());
  EXPECT_EQ(lKelno.exitStatus(), QProcess::NormalExit) << lErrors.toStdString();
  EXPECT_EQ(lKelno.exitCode(), 0) << lErrors.toStdString();
  const QStringList lLog = r.LogLines();
  EXPECT_EQ(lLog.filter(QStringLiteral("Publishing completed")).size(), 1) << lLog.join('\n').toStdString();
  QSet<QString> lRemote = FilesUnder(lServer.Root() + QStringLiteral("/www/gallery"));
  EXPECT_TRUE(lRemote.remove(QStringLiteral("kelno_files.zxml")));
  EXPECT_EQ(lRemote, FilesUnder(lTarget));
}
