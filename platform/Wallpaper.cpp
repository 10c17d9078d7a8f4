/*
 * Chooses a desktop family from XDG_CURRENT_DESKTOP and hands the picture to that family's own
 * tool or D-Bus service. The setters share one convention: an empty string means done, other text
 * is the reason for the failure. SetDesktopWallpaper wraps that reason in a message which also
 * says where the picture was saved, so the file must be in place before the call.
 */
#include "platform/Wallpaper.h"

#include "platform/ProcessRunner.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>

namespace {

struct TDesktopName {
  const char *Name;
  TWallpaperDesktop Desktop;
};
const TDesktopName kDesktops[] = {
    {"GNOME", wdGnome}, {"Unity", wdGnome}, {"Budgie", wdGnome}, {"KDE", wdPlasma}, {"XFCE", wdXfce},
};

QString ToolFailed(const QString &aTool)
{
  return QStringLiteral("\"%1\" failed.").arg(aTool);
}

QString SetGnome(const QString &aFileName)
{
  // The setting holds a URI, not a path: a space in the file name has to become %20.
  const QString lUri = QUrl::fromLocalFile(aFileName).toString(QUrl::FullyEncoded);
  const QString lTool = QStringLiteral("gsettings");
  const QString lSchema = QStringLiteral("org.gnome.desktop.background");
  if (RunProgramAndWait(lTool, {QStringLiteral("set"), lSchema, QStringLiteral("picture-uri"), lUri}) != 0)
    return ToolFailed(lTool);
  // The dark style's picture; desktops before it have no such key.
  RunProgramAndWait(lTool, {QStringLiteral("set"), lSchema, QStringLiteral("picture-uri-dark"), lUri});
  return QString();
}

QString SetPlasma(const QString &aFileName)
{
  // The file name enters the script only as a JSON string.
  const QString lUri = QString::fromUtf8(
      QJsonDocument(QJsonArray{QUrl::fromLocalFile(aFileName).toString()}).toJson(QJsonDocument::Compact));
  const QString lScript = QStringLiteral("var uri = %1[0]; var all = desktops(); for (var i = 0; i < all.length; i++) {"
                                         " var d = all[i]; d.wallpaperPlugin = \"org.kde.image\";"
                                         " d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];"
                                         " d.writeConfig(\"Image\", uri); }")
                              .arg(lUri);
  QDBusMessage lCall =
      QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                     QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
  lCall << lScript;
  // The call blocks until the shell answers or the bus reports an error, a missing plasmashell
  // among them.
  const QDBusMessage lReply = QDBusConnection::sessionBus().call(lCall);
  if (lReply.type() == QDBusMessage::ErrorMessage)
    return lReply.errorMessage();
  return QString();
}

QString SetXfce(const QString &aFileName)
{
  const QString lTool = QStringLiteral("xfconf-query");
  const QStringList lChannel = {QStringLiteral("-c"), QStringLiteral("xfce4-desktop")};
  QProcess lList;
  lList.start(lTool, lChannel + QStringList{QStringLiteral("-l")});
  // The wait has no time limit; it gives false when the tool could not be started.
  if (!lList.waitForFinished(-1) || lList.exitStatus() != QProcess::NormalExit || lList.exitCode() != 0)
    return ToolFailed(lTool);
  int lSet = 0;
  for (const QString &p : QString::fromUtf8(lList.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    // The picture is stored under several properties, so every listed path ending in /last-image
    // is set.
    if (!p.trimmed().endsWith(QLatin1String("/last-image")))
      continue;
    // The first failure ends the loop; properties set before it keep the new picture.
    if (RunProgramAndWait(lTool,
                          lChannel + QStringList{QStringLiteral("-p"), p.trimmed(), QStringLiteral("-s"), aFileName})
        != 0)
      return ToolFailed(lTool);
    ++lSet;
  }
  // A list without a matching property changes nothing on the desktop, so it is told as a failure.
  return lSet > 0 ? QString() : ToolFailed(lTool);
}

} // namespace

TWallpaperDesktop WallpaperDesktop(const QString &aCurrentDesktop)
{
  // The order of the entries in the variable decides, not that of the table: in "ubuntu:GNOME" the
  // first entry matches nothing and the second gives wdGnome.
  for (const QString &lEntry : aCurrentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    for (const TDesktopName &d : kDesktops)
      if (lEntry.trimmed().compare(QLatin1String(d.Name), Qt::CaseInsensitive) == 0)
        return d.Desktop;
  return wdUnknown;
}

QString SetDesktopWallpaper(const QString &aFileName)
{
  const QString lDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
  QString lFailure;
  switch (WallpaperDesktop(lDesktop)) {
  case wdGnome: lFailure = SetGnome(aFileName); break;
  case wdPlasma: lFailure = SetPlasma(aFileName); break;
  case wdXfce: lFailure = SetXfce(aFileName); break;
  default:
    lFailure = QStringLiteral("Kelno does not know how to set the wallpaper of this desktop (%1).")
                   .arg(lDesktop.isEmpty() ? QStringLiteral("unknown") : lDesktop);
    break;
  }
  if (lFailure.isEmpty())
    return lFailure;
  return QStringLiteral("The desktop wallpaper could not be set: %1\nThe picture was saved as \"%2\".")
      .arg(lFailure, aFileName);
}
