/*
 * Asks xdg-mime for the desktop entry that handles plain text, turns that entry's Exec line into a
 * program with arguments and starts it detached. An empty string or list stands for failure
 * between the steps, so a missing entry, an unreadable file and an absent Exec line all end in the
 * same false.
 */
#include "platform/TextEditorOpen.h"

#include "platform/ProcessRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace {

// Lines outside the [Desktop Entry] group are passed over, since a desktop file's action groups
// carry Exec lines of their own.
QString ExecLine(const QString &aDesktopFile)
{
  QFile lFile(aDesktopFile);
  if (!lFile.open(QIODevice::ReadOnly | QIODevice::Text))
    return QString();
  QTextStream lStream(&lFile);
  bool lInEntry = false;
  while (!lStream.atEnd()) {
    const QString lLine = lStream.readLine().trimmed();
    if (lLine.startsWith(QLatin1Char('[')))
      lInEntry = lLine == QLatin1String("[Desktop Entry]");
    else if (lInEntry && lLine.startsWith(QLatin1String("Exec=")))
      return lLine.mid(5).trimmed();
  }
  return QString();
}

// The desktop entry named for text files ("gedit.desktop"); empty when none.
QString DefaultTextEntry()
{
  QProcess lQuery;
  lQuery.setStandardInputFile(QProcess::nullDevice());
  lQuery.start(QStringLiteral("xdg-mime"),
               {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
  // A false from the wait covers both a query still running after ten seconds and a program that
  // could not be started.
  if (!lQuery.waitForFinished(10000) || lQuery.exitStatus() != QProcess::NormalExit || lQuery.exitCode() != 0)
    return QString();
  const QString lId = QString::fromUtf8(lQuery.readAllStandardOutput()).split(QLatin1Char(';')).value(0).trimmed();
  return lId.isEmpty() ? QString() : QStandardPaths::locate(QStandardPaths::ApplicationsLocation, lId);
}

} // namespace

QStringList DesktopEntryCommand(const QString &aDesktopFile, const QString &aFileName)
{
  const QStringList lParts = QProcess::splitCommand(ExecLine(aDesktopFile));
  if (lParts.isEmpty())
    return {};
  const QString lAbsolute = QFileInfo(aFileName).absoluteFilePath();
  QStringList lCommand;
  bool lPlaced = false;
  for (const QString &p : lParts) {
    if (p == QLatin1String("%f") || p == QLatin1String("%F")) {
      lCommand << lAbsolute;
      lPlaced = true;
    } else if (p == QLatin1String("%u") || p == QLatin1String("%U")) {
      lCommand << QUrl::fromLocalFile(lAbsolute).toString();
      lPlaced = true;
    } else if (p.size() == 2 && p.startsWith(QLatin1Char('%')) && p != QLatin1String("%%")) {
      continue; // icon, name and other field codes carry nothing for us
    } else {
      // A doubled percent sign stands for a literal one, so "100%%" becomes "100%".
      lCommand << QString(p).replace(QLatin1String("%%"), QLatin1String("%"));
    }
  }
  if (!lPlaced)
    lCommand << lAbsolute;
  return lCommand;
}

bool OpenWithDefaultTextEditor(const QString &aFileName)
{
  const QString lEntry = DefaultTextEntry();
  const QStringList lCommand = lEntry.isEmpty() ? QStringList() : DesktopEntryCommand(lEntry, aFileName);
  return !lCommand.isEmpty() && StartProgramDetached(lCommand.first(), lCommand.mid(1));
}
