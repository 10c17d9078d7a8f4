#pragma once
// The real program worked as a user works it: waits that end when the
// program does, and keys pressed in its windows on a test's X server.

#include "common/XServer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <optional>

// Why a test that presses keys on aX cannot run here; empty when it can.
inline QString CannotPressKeysOn(const TXServer &aX)
{
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    return QStringLiteral("xdotool is not installed");
  return aX.Missing();
}

// True once aDone holds, while the program runs (a minute at most).
inline bool WaitWhileRunning(QProcess &aProcess, const std::function<bool()> &aDone)
{
  for (int i = 0; i < 600 && !aDone(); ++i)
    if (aProcess.waitForFinished(100))
      break;
  return aDone();
}

// The first window named like aName (xdotool's regular expression), once
// the program shows one.
inline std::optional<QString> WaitForWindow(const TXServer &aX, QProcess &aProcess, const QString &aName)
{
  std::optional<QString> lWindow;
  WaitWhileRunning(aProcess, [&] {
    const std::optional<QString> lFound =
        aX.Tool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), aName});
    const QString lFirst = lFound ? lFound->section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
    if (!lFirst.isEmpty())
      lWindow = lFirst;
    return lWindow.has_value();
  });
  return lWindow;
}

// Presses aKeys (one after the other, apart by spaces) in the window named
// like aName once it shows.
inline bool PressIn(const TXServer &aX, QProcess &aProcess, const QString &aName, const QString &aKeys)
{
  const std::optional<QString> lWindow = WaitForWindow(aX, aProcess, aName);
  return lWindow
         && aX.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), *lWindow})
         && aX.Tool(QStringLiteral("xdotool"),
                    QStringList{QStringLiteral("key")} + aKeys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}
