#include "platform/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool OpenWithDefaultProgram(const QString &aFileName)
{
  if (aFileName.isEmpty() || !QFileInfo::exists(aFileName))
    return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(aFileName).absoluteFilePath()));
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
  const QUrl lUrl = AddressToUrl(aAddress);
  if (!lUrl.isValid() || (aFromOutside && !IsAllowedOutsideAddress(lUrl)))
    return false;
  return QDesktopServices::openUrl(lUrl);
}
