#pragma once
// The explorer probe (probe/viewer_probe.cpp) on a test's X server: the
// program started on a folder, told what to do and asked what it shows,
// and clicks where it says its controls are.

#include "app/KelnoOnX.h"
#include "common/XServer.h"

#include <QMap>
#include <QPoint>
#include <QProcess>
#include <gtest/gtest.h>

inline constexpr const char *kExplorer = "Kelno Image Explorer";

// The probe program: commands on its input, answers on its output.
class TViewerProbe {
public:
  TViewerProbe(const TXServer &aX, const QString &aFolder, const QString &aHome, const QStringList &aOptions = {})
  {
    QProcessEnvironment lEnv = aX.Environment();
    for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      lEnv.insert(QLatin1String(v), aHome);
    fProcess.setProcessEnvironment(lEnv);
    fProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fProcess.start(QStringLiteral(VIEWER_PROBE), QStringList{aFolder} + aOptions);
  }
  ~TViewerProbe()
  {
    if (fProcess.state() != QProcess::NotRunning) {
      fProcess.kill();
      fProcess.waitForFinished();
    }
  }
  QProcess &Process() { return fProcess; }
  void Say(const char *aCommand) { fProcess.write(QByteArray(aCommand) + '\n'); }
  // The lines up to and including the first that starts with aStart; empty
  // when the probe ended first or a minute went by.
  QStringList WaitFor(const QString &aStart)
  {
    QStringList lRead;
    for (int i = 0; i < 600; ++i) {
      while (fProcess.canReadLine()) {
        const QString lLine = QString::fromUtf8(fProcess.readLine()).trimmed();
        lRead << lLine;
        if (lLine.startsWith(aStart))
          return lRead;
      }
      if (fProcess.state() == QProcess::NotRunning)
        break;
      fProcess.waitForReadyRead(100);
    }
    return {};
  }
  // The facts of "report", by name.
  QMap<QString, QStringList> Report()
  {
    Say("report");
    QMap<QString, QStringList> r;
    for (const QString &l : WaitFor(QStringLiteral("end"))) {
      QStringList f = l.split(QLatin1Char(' '));
      const QString lName = f.takeFirst();
      r[lName] = f;
    }
    return r;
  }

  // The decode held was given up at its next row, and left nothing in the
  // read-ahead.
  ::testing::AssertionResult HeldDecodeGivenUp()
  {
    QMap<QString, QStringList> lFacts;
    if (!WaitWhileRunning(fProcess, [&] {
          lFacts = Report();
          return lFacts.value("stopped").value(0) == QLatin1String("1");
        }))
      return ::testing::AssertionFailure() << "the held decode was not given up";
    if (lFacts["stopped"].value(1) != QLatin1String("0"))
      return ::testing::AssertionFailure() << "the read-ahead kept a given-up decode";
    return ::testing::AssertionSuccess();
  }
  // Ctrl+Q in the explorer ends the program at once, and well.
  ::testing::AssertionResult QuitsAtOnce(const TXServer &aServer)
  {
    if (!PressIn(aServer, fProcess, QLatin1String(kExplorer), QStringLiteral("ctrl+q")))
      return ::testing::AssertionFailure() << "Ctrl+Q could not be pressed";
    if (!fProcess.waitForFinished(20000))
      return ::testing::AssertionFailure() << "still running after Ctrl+Q";
    if (fProcess.exitStatus() != QProcess::NormalExit || fProcess.exitCode() != 0)
      return ::testing::AssertionFailure() << "ended with " << fProcess.exitCode();
    return ::testing::AssertionSuccess();
  }

private:
  QProcess fProcess;
};

// The screen point the probe answers aAsk with ("where <name>", "item
// <index>"); none when it names no control shown.
inline std::optional<QPoint> PointOf(TViewerProbe &aProbe, const QByteArray &aAsk)
{
  aProbe.Say(aAsk.constData());
  const QStringList lLines = aProbe.WaitFor(QStringLiteral("at "));
  const QStringList lAt = lLines.isEmpty() ? QStringList() : lLines.last().split(QLatin1Char(' '));
  if (lAt.size() != 3 || lAt[1].toInt() < 0)
    return std::nullopt;
  return QPoint(lAt[1].toInt(), lAt[2].toInt());
}

// A click on a screen point, wherever the focus is: the window manager
// activates the window there as the click goes in.
inline bool ClickAt(const TXServer &aX, const QPoint &aPoint)
{
  return aX
      .Tool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(aPoint.x()),
             QString::number(aPoint.y()), QStringLiteral("click"), QStringLiteral("1")})
      .has_value();
}

// A click where the probe answers aAsk, with the window aWindow active.
inline bool ClickWhere(const TXServer &aX, TViewerProbe &aProbe, const QString &aWindow, const QByteArray &aAsk)
{
  const std::optional<QString> lWindow = WaitForWindow(aX, aProbe.Process(), aWindow);
  if (!lWindow
      || !aX.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), *lWindow}))
    return false;
  const std::optional<QPoint> lAt = PointOf(aProbe, aAsk);
  return lAt && ClickAt(aX, *lAt);
}

// A click in the middle of the control aName of the window aWindow.
inline bool ClickIn(const TXServer &aX, TViewerProbe &aProbe, const QString &aWindow, const QString &aName)
{
  return ClickWhere(aX, aProbe, aWindow, "where " + aName.toUtf8());
}

// A click on the thumbnail aIndex of the explorer.
inline bool ClickItem(const TXServer &aX, TViewerProbe &aProbe, int aIndex)
{
  return ClickWhere(aX, aProbe, QLatin1String(kExplorer), "item " + QByteArray::number(aIndex));
}
