#include "platform/DesktopOpen.h"

#include "platform/ProcessRunner.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <optional>

namespace {

std::optional<bool> gOpenerWatched;

using TEnded = std::function<void(bool aFailed)>;

// Hands aUrl to the desktop; aEnded (when set) hears whether the opener
// found nothing: later when it is watched, else at once with Qt's word. The
// watched opener is handed aArgument: a file's path, or an address (a
// file's too) as a URL, so a second try with the file's address is not the
// first one again. False, and aEnded hears nothing, when it could not start.
bool OpenUrl(const QUrl &aUrl, const QString &aArgument, const TEnded &aEnded)
{
  if (aEnded && DesktopOpenerWatched())
    return StartProgramWatchedToEnd(QStringLiteral("xdg-open"), {aArgument}, aEnded);
  if (!QDesktopServices::openUrl(aUrl))
    return false;
  if (aEnded)
    aEnded(false);
  return true;
}

bool OpenFile(const QString &aFileName, const TEnded &aEnded)
{
  if (aFileName.isEmpty() || !QFileInfo::exists(aFileName))
    return false;
  const QString lPath = QFileInfo(aFileName).absoluteFilePath();
  return OpenUrl(QUrl::fromLocalFile(lPath), lPath, aEnded);
}

// Several files handed over at once, until each has been taken or not.
class TOpeningEach {
public:
  TOpeningEach(const QStringList &aFiles, std::function<void(const QStringList &)> aNotOpened)
      : fFiles(aFiles), fFailed(size_t(aFiles.size()), false), fLeft(size_t(aFiles.size())),
        fNotOpened(std::move(aNotOpened))
  {
  }
  void Ended(size_t aIndex, bool aFailed)
  {
    fFailed[aIndex] = aFailed;
    if (--fLeft > 0)
      return;
    QStringList lNotOpened;
    for (size_t i = 0; i < fFailed.size(); ++i)
      if (fFailed[i])
        lNotOpened << fFiles[qsizetype(i)];
    if (!lNotOpened.isEmpty() && fNotOpened)
      fNotOpened(lNotOpened);
  }

private:
  QStringList fFiles;
  std::vector<bool> fFailed;
  size_t fLeft;
  std::function<void(const QStringList &)> fNotOpened;
};

using TOpenings = std::shared_ptr<const std::vector<TDesktopOpening>>;

// Each opening's failure, heard of later, goes on with the next one.
bool OpenFrom(const TOpenings &aOpenings, size_t aFirst, const std::function<void()> &aFailed)
{
  for (size_t i = aFirst; i < aOpenings->size(); ++i) {
    const auto lNext = [aOpenings, i, aFailed] { OpenFrom(aOpenings, i + 1, aFailed); };
    if ((*aOpenings)[i](lNext))
      return true;
  }
  if (aFailed)
    aFailed();
  return false;
}

} // namespace

bool OpenFirstAnswering(std::vector<TDesktopOpening> aOpenings, std::function<void()> aFailed)
{
  return OpenFrom(std::make_shared<const std::vector<TDesktopOpening>>(std::move(aOpenings)), 0, aFailed);
}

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
  return OpenFile(aFileName, WhenFailed(aFailed));
}

void OpenEachWithDefaultProgram(const QStringList &aFiles, std::function<void(const QStringList &)> aNotOpened)
{
  const auto lEach = std::make_shared<TOpeningEach>(aFiles, std::move(aNotOpened));
  for (qsizetype i = 0; i < aFiles.size(); ++i) {
    const TEnded lEnded = [lEach, i](bool aFailed) { lEach->Ended(size_t(i), aFailed); };
    if (!OpenFile(aFiles[i], lEnded))
      lEnded(true);
  }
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
  return OpenUrl(lUrl, lUrl.toString(QUrl::FullyEncoded), WhenFailed(aFailed));
}
