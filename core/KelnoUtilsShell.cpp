// Browser, sound, log file, toolbars and effect previews.

#include "core/DesignerServices.h"
#include "core/DesktopHandOff.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/ImageServices.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/commandline.h"
#include "core/twshared/TwUtils.h"
#include "platform/DesktopOpen.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

void AddImageEffectAndResizeImage(const TBitmap32 &aSourceBitmap, TBitmap32 &aTargetBitmap, TImageEffect &aBorder,
                                  TG32ResamplingFilter aResampler)
{
  ImageServices().AddImageEffectAndResizeImage(aSourceBitmap, aTargetBitmap, aBorder, aResampler);
}

void LoadResizedExampleImage(const QString &aFileName, TBitmap32 &aBitmap32, int aWidth, int aHeight, int aRotation,
                             bool aStretchedToBorder)
{
  // For a missing file the bitmap is left as the caller passed it.
  if (!QFileInfo(aFileName).isFile())
    return;
  ImageServices().LoadResizedExampleImage(aFileName, aBitmap32, aWidth, aHeight, aRotation, aStretchedToBorder);
}

QString GetBrowseFolder(const QString &aCurrentFile, const QString &aAlternativeFolder)
{
  const QFileInfo lFile(aCurrentFile);
  // absolutePath names the folder that holds the entry, so a folder passed without a closing slash
  // yields its parent. The alternative below is returned as given, not made absolute.
  if (!aCurrentFile.isEmpty() && lFile.exists())
    return lFile.absolutePath();
  if (!aAlternativeFolder.isEmpty() && QFileInfo(aAlternativeFolder).isDir())
    return aAlternativeFolder;
  return QString();
}

QString DialogStartFolder(std::initializer_list<QString> aCandidates)
{
  const auto lFolderOf = [](const QString &aPath) {
    // A relative path would be resolved against the working directory, which must not become the
    // start folder, so it counts as no candidate.
    if (aPath.isEmpty() || QDir::isRelativePath(aPath))
      return QString();
    const QFileInfo lInfo(aPath);
    if (lInfo.isDir()) {
      QString lFolder = QDir::cleanPath(lInfo.absoluteFilePath());
      while (lFolder.size() > 1 && lFolder.endsWith(QLatin1Char('/')))
        lFolder.chop(1);
      return lFolder;
    }
    // A path that no longer exists gives an empty result, and the search moves on to the next
    // candidate.
    return lInfo.isFile() ? lInfo.absolutePath() : QString();
  };
  for (const QString &c : aCandidates)
    if (const QString f = lFolderOf(c); !f.isEmpty())
      return f;
  // While the gallery is unnamed its file name is replaced by an empty text, which the lookup
  // skips.
  for (const QString &c : {GalleryFileService().SourceFolder(), KelnoFileUnnamed ? QString() : KelnoFileName})
    if (const QString f = lFolderOf(c); !f.isEmpty())
      return f;
  return QDir::homePath();
}

QString GetInternetImagesDialogFilter()
{
  // Caption and patterns are parted by "|" and the patterns by ";", which is not the "Name (*.gif
  // *.png)" form that QFileDialog itself takes.
  return QStringLiteral("Internet images (*.gif, *.jpeg, *.jpg, *.png)|*.gif;*.jpeg;*.jpg;*.png");
}

bool OpenKelnoWebSite()
{
  return OpenOrReport(QString::fromLatin1(kKelnoWebPage), false, QStringLiteral("the Kelno web site"),
                      QStringLiteral("web browser"));
}

// aMessage makes one text from the list of files that could not be opened, so several failures
// share one box. It is captured by value, which keeps the callback valid however late it runs.
void OpenEachOrReport(const QStringList &aFiles, const std::function<QString(const QStringList &)> &aMessage)
{
  OpenEachWithDefaultProgram(aFiles, [aMessage](const QStringList &aNotOpened) {
    MessageDlg(aMessage(aNotOpened), mtError, MsgDlgButtons({mbOK}));
  });
}

// Wraps the target in a single opening, by default program or as an address, and hands it over
// with a callback that shows the box on failure. Text and target are captured by value, so neither
// callback depends on this call's parameters still existing.
bool OpenOrReport(const QString &aTarget, bool aIsFile, const QString &aWhat, const QString &aProgram)
{
  const QString lMessage = NothingAnsweredMessage(aTarget, aWhat, aProgram);
  const TDesktopOpening lOpen = [aTarget, aIsFile](const std::function<void()> &aFailed) {
    return aIsFile ? OpenWithDefaultProgram(aTarget, aFailed) : OpenAddress(aTarget, false, aFailed);
  };
  return OpenFirstAnswering({lOpen}, [lMessage] { MessageDlg(lMessage, mtError, MsgDlgButtons({mbOK})); });
}

void PlaySoundNotification()
{
  const QString lFile = Settings.SoundNotificationFullFileName;
  QCoreApplication *lApp = QCoreApplication::instance();
  // A missing sound file is passed over silently; a notification is not worth an error box.
  if (!Settings.PlayNotificationSounds || lFile.isEmpty() || !QFileInfo(lFile).isFile() || !lApp)
    return;
  // A run without a user interface has nobody to hear it; and where no sound
  // session runs (cron, ssh), the sound system would leave folders of its own
  // in the temporary and home folders.
  if (HasOption(CommandLineOptions, coNoGUI))
    return;
  // play() returns at once, so the effect must outlive this call; a local one would be destroyed
  // before it is heard. The application owns it, and the QPointer turns null when the application
  // deletes it, so no dead object is used.
  static QPointer<QSoundEffect> sEffect;
  if (!sEffect)
    sEffect = new QSoundEffect(lApp);
  sEffect->setSource(QUrl::fromLocalFile(lFile));
  sEffect->play();
}

void ShowWithDefaultBrowser(const QString &aFileName)
{
  const TShowButtonBrowser lBrowser = Settings.ShowButtonBrowser;
  // ShowResults takes a number from 0, so sbbBrowser1 is passed as 0. Without a main window even a
  // chosen browser gives way to the default one.
  if (lBrowser >= sbbBrowser1 && lBrowser <= sbbBrowser4 && FormKelnoMain)
    FormKelnoMain->ShowResults(aFileName, lBrowser - sbbBrowser1);
  else
    ShowWithWindowsDefaultBrowser(aFileName);
}

void ShowLogFile()
{
  const QString lLog = Settings.LogFullFileName;
  // A missing log ends here with an exception. A log that exists but that no program opens is
  // reported in a box by OpenOrReport instead.
  if (lLog.isEmpty() || !QFileInfo(lLog).isFile())
    KelnoException(QStringLiteral("Unable to show log file. File \"%1\" not found.").arg(lLog));
  OpenOrReport(lLog, true, QStringLiteral("the log file"), QStringLiteral("program for this kind of file"));
}

void ResetToolbarsIfBuildOlderThan(int32_t aMinBuild)
{
  // The limit itself counts as new enough: with aMinBuild 500, build 499 loses its layouts and
  // build 500 keeps them. The version in Settings is not changed here, so a later call with the
  // same limit deletes again.
  if (Settings.KelnoSettingsVersion.Build >= aMinBuild)
    return;
  // Qt styles have no skin to put back; the stored layouts are all there is.
  TSettingsStore lStore;
  lStore.DeleteKey(QStringLiteral("Toolbars\\Explorer"));
  lStore.DeleteKey(QStringLiteral("Toolbars\\Web"));
  lStore.Flush();
}
