#include "platform/DesktopOpen.h"

#include "platform/ProcessRunner.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>
#include <optional>

namespace {

std::optional<bool> gOpenerWatched;

// Hands aUrl to the desktop; aFailed (when set) hears of an opener that
// found nothing.
bool OpenUrl(const QUrl &aUrl, const std::function<void()> &aFailed)
{
  if (aFailed && DesktopOpenerWatched())
    return StartProgramWatched(QStringLiteral("xdg-open"), {aUrl.isLocalFile() ? aUrl.toLocalFile() : aUrl.toString()},
                               aFailed);
  return QDesktopServices::openUrl(aUrl);
}

} // namespace

bool DesktopOpenerWatched()
{
  if (gOpenerWatched)
    return *gOpenerWatched;
  const QString lPlatform = QGuiApplication::platformName();
  return (lPlatform == QLatin1String("xcb") || lPlatform.startsWith(QLatin1String("wayland")))
         && !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

void SetDesktopOpenerWatched(bool aWatched)
{
  gOpenerWatched = aWatched;
}

bool OpenWithDefaultProgram(const QString &aFileName)
{
  return OpenWithDefaultProgram(aFileName, {});
}

bool OpenWithDefaultProgram(const QString &aFileName, const std::function<void()> &aFailed)
{
  if (aFileName.isEmpty() || !QFileInfo::exists(aFileName))
    return false;
  return OpenUrl(QUrl::fromLocalFile(QFileInfo(aFileName).absoluteFilePath()), aFailed);
}

QUrl AddressToUrl(const QString &aAddress)
{
  const QString lText = aAddress.trimmed();
  if (lText.isEmpty())
    return QUrl();
  const QUrl lUrl(lText, QUrl::StrictMode);
  if (lUrl.isValid() && !lUrl.scheme().isEmpty() && !lUrl.isRelative())
    return lUrl;
  return QUrl::fromUserInput(lText);
}

bool IsAllowedOutsideAddress(const QUrl &aUrl)
{
  static const char *const kSchemes[] = {"http", "https", "ftp", "mailto", "file"};
  if (!aUrl.isValid())
    return false;
  const QString lScheme = aUrl.scheme().toLower();
  for (const char *s : kSchemes)
    if (lScheme == QLatin1String(s))
      return true;
  return false;
}

bool OpenAddress(const QString &aAddress, bool aFromOutside)
{
  return OpenAddress(aAddress, aFromOutside, {});
}

bool OpenAddress(const QString &aAddress, bool aFromOutside, const std::function<void()> &aFailed)
{
  const QUrl lUrl = AddressToUrl(aAddress);
  if (!lUrl.isValid() || (aFromOutside && !IsAllowedOutsideAddress(lUrl)))
    return false;
  return OpenUrl(lUrl, aFailed);
}
