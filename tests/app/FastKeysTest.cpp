// Keys typed faster than the explorer works, on a real X server with a
// window manager: each command runs from the main loop, none inside
// another, and a close typed behind them ends the program cleanly.

#include "KelnoOnX.h"
#include "KelnoRun.h"

TEST(FastKeys, RefreshesPressedFastThenAClose)
{
  const TXServer lServer(QStringLiteral("1280x1024x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lServer); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();
  ASSERT_FALSE(lServer.Display().isEmpty()) << "Xvfb or openbox did not start";
  const QString kExplorer = QStringLiteral("^Kelno Image Explorer .* - .*/photos");
  const QString kRefreshes = QStringLiteral("F5 F5 F5 F5 F5 F5 F5 F5 F5 F5 F5 F5");
  const struct {
    const char *Name;
    QString Keys;
  } kCases[] = {
      {"closing the explorer", kRefreshes + QStringLiteral(" ctrl+w")},
      {"quitting", kRefreshes + QStringLiteral(" ctrl+q")},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TKelnoRun lRun;
    QDir().mkpath(lRun.Home.File(QStringLiteral("photos")));
    // Enough that a refresh is still loading thumbnails when the next comes.
    for (int i = 0; i < 40; ++i)
      MakePhoto(lRun.Home.File(QStringLiteral("photos/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 640, 480);
    lRun.Environment = {{QStringLiteral("DISPLAY"), lServer.Display()},
                        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
    QProcess lKelno;
    lRun.Start(lKelno, {lRun.Home.File(QStringLiteral("photos"))}, false);
    ASSERT_TRUE(PressIn(lServer, lKelno, kExplorer, c.Keys));
    const bool lEnded = lKelno.waitForFinished(60000);
    if (!lEnded)
      lKelno.kill();
    const QString lErrors = QString::fromLocal8Bit(lKelno.readAllStandardError());
    ASSERT_TRUE(lEnded) << "Kelno did not end";
    EXPECT_EQ(lKelno.exitStatus(), QProcess::NormalExit) << lErrors.toStdString();
    EXPECT_EQ(lKelno.exitCode(), 0) << lErrors.toStdString();
  }
}
