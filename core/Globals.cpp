/*
 * Holds the one live settings object and the program's run state, and works out where the
 * program's data lies. The settings get their table defaults before main runs; InitializeGlobals
 * later adds the paths and version and creates the shared info-text list. From then on a gallery
 * run works on a copy from MakeRunSettings, and ResetAllGallerySettings puts the live object back
 * to the state of a new gallery. FinalizeGlobals undoes the shared parts at the end.
 */
#include "core/Globals.h"

#include "core/GalleryFileService.h"
#include "core/GallerySettings.h"
#include "core/HeldFromElsewhere.h"
#include "core/ListInfoText.h"
#include "core/ProgramOptions.h"
#include "core/PublishLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

// For the global Settings this runs during static initialisation, so the defaults must not depend
// on a QCoreApplication or on anything main sets up. Copies, such as the one for a run, do not
// pass through here and keep their source's values.
TKelnoSettings::TKelnoSettings()
{
  ApplyGallerySettingDefaults(*this, rmInitial);
}

TKelnoSettings Settings;

std::atomic<bool> DebugMode{false};
std::atomic<bool> CommandLineProcessing{false};
std::atomic<bool> MultiFolderProcessing{false};
QString KelnoFileName = QString::fromLatin1(kUnnamedKelnoFile);
QByteArray NewKelnoFile;
bool KelnoFileUnnamed = true;

// The name and the flag change together, because the name alone proves nothing: a saved gallery
// could itself be called "Unnamed".
void SetUnnamedGallery()
{
  KelnoFileName = QString::fromLatin1(kUnnamedKelnoFile);
  KelnoFileUnnamed = true;
}

TListInfoText *ImageExplorerInfoTexts = nullptr;
QStringList EXIFSummaryFieldNames;

std::shared_ptr<const TKelnoSettings> MakeRunSettings()
{
  return std::make_shared<const TKelnoSettings>(Settings);
}

namespace {

QString WithSlash(const QString &aFolder)
{
  return aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

// A path inside aFolder (or aFolder itself), compared component by component.
bool IsInsideFolder(const QString &aPath, const QString &aFolder)
{
  // The slash is added before the prefix test so that only whole components match: "/build2/bin"
  // is not inside "/build", but "/build/bin" is.
  return aPath == aFolder || aPath.startsWith(WithSlash(aFolder));
}

// The generic locations carry no organisation or application name of their own, so the program's
// folder is appended here and the result does not change with what QCoreApplication is told.
QString DataFolder(QStandardPaths::StandardLocation aLocation)
{
  return WithSlash(QStandardPaths::writableLocation(aLocation)) + QLatin1String(kKelnoAppFolder) + QLatin1Char('/');
}

TFileVersionInfo ProgramVersion()
{
  TFileVersionInfo lVersion;
#ifdef KELNO_VERSION_MAJOR
  lVersion.Major = KELNO_VERSION_MAJOR;
  lVersion.Minor = KELNO_VERSION_MINOR;
  lVersion.Release = KELNO_VERSION_RELEASE;
  lVersion.Build = KELNO_VERSION_BUILD;
#endif
  return lVersion;
}

} // namespace

QString ShippedDataPath(const QString &aProgramFolder)
{
  // cleanPath resolves ".." in the text alone, so the folder need not exist, but it also drops a
  // trailing slash, which the outer WithSlash restores.
  const QString lInstalled = WithSlash(QDir::cleanPath(WithSlash(aProgramFolder) + QLatin1String(KELNO_DATA_FROM_BIN)));
  if (QFileInfo(lInstalled).isDir())
    return lInstalled;
  // canonicalFilePath follows symbolic links and gives an empty text for a path that does not
  // exist. The test for empty below matters: WithSlash turns an empty folder into "/", and every
  // absolute path would then count as inside the build tree.
  const QString lBuildTree = QFileInfo(QStringLiteral(KELNO_BUILD_DIR)).canonicalFilePath();
  const QString lProgramFolder = QFileInfo(aProgramFolder).canonicalFilePath();
  if (!lBuildTree.isEmpty() && !lProgramFolder.isEmpty() && IsInsideFolder(lProgramFolder, lBuildTree))
    return WithSlash(QStringLiteral(KELNO_BUILD_DATA_DIR));
  // Neither folder applies, so callers get the installed name although nothing is there.
  return lInstalled;
}

QString KelnoShippedDataPath()
{
  return ShippedDataPath(QCoreApplication::applicationDirPath());
}

QString KelnoUserDataPath()
{
  return DataFolder(QStandardPaths::GenericDataLocation);
}

namespace {

// The order counts, since later paths are built from earlier members, such as GalleryStylesPath
// from LayoutsPath. Members ending in Path that name a folder carry a trailing slash and can take
// a file name directly; those ending in Folder do not.
void SetPaths(TKelnoSettings &s)
{
  s.KelnoPath = WithSlash(QCoreApplication::applicationDirPath());
  s.KelnoVersion = ProgramVersion();
  const QString lShipped = ShippedDataPath(s.KelnoPath);
  s.KelnoAppDataPath = KelnoUserDataPath();
  s.KelnoCommonDataPath = s.KelnoAppDataPath;
  s.KelnoLocalAppDataPath = DataFolder(QStandardPaths::GenericCacheLocation);

  s.KelnoHelpFile = lShipped + QStringLiteral("help/index.html");
  s.SystemImagesPath = lShipped + QStringLiteral("images/");
  s.SystemResourcesPath = lShipped + QStringLiteral("resources/");
  s.EXIFSummaryFile = s.KelnoAppDataPath + QStringLiteral("EXIFSummary.txt");
  s.OriginalTemplatesFolder = lShipped + QStringLiteral("DefaultTemplates");
  s.ButtonsFolder = lShipped + QStringLiteral("Buttons");
  s.BannersFolder = lShipped + QStringLiteral("Banners");
  s.BackgroundsFolder = lShipped + QStringLiteral("Backgrounds");
  s.TemplatesFolder = lShipped + QStringLiteral("Templates");
  s.TemplatesPath = s.TemplatesFolder + QLatin1Char('/');
  s.ImageMasksFolder = lShipped + QStringLiteral("Masks");
  s.LayoutsPath = lShipped + QStringLiteral("Layouts/");
  s.GalleryStylesPath = s.LayoutsPath + QStringLiteral("Gallery/");
  s.ImageInfoPath = s.LayoutsPath + QStringLiteral("ImageInfo/");
  s.UserLayoutsPath = s.KelnoAppDataPath + QStringLiteral("Layouts/");
  s.GridEXIFColumnsFile = s.KelnoAppDataPath + QStringLiteral("gridexifcolumns.txt");
  s.GridIPTCColumnsFile = s.KelnoAppDataPath + QStringLiteral("gridiptccolumns.txt");
  s.DatabaseFile = s.KelnoCommonDataPath + QStringLiteral("kelno.sqlite");
  s.ThumbnailCacheFolder = s.KelnoLocalAppDataPath + QStringLiteral("Thumbnail Cache");
  s.ThumbnailCacheDBFilename = s.KelnoLocalAppDataPath + QStringLiteral("CacheDB.SQLite");
  s.NoImageFoundFullFilename = s.SystemImagesPath + QStringLiteral("no_image_found.png");
  s.SpacerFullFileName = s.SystemImagesPath + QStringLiteral("spacer.gif");
  // The galleries' script packages come from the system's packages.
  s.LightboxFilesPath = QStringLiteral("/usr/share/javascript/");
  s.FancyboxFilesPath = QStringLiteral("/usr/share/javascript/");
  s.KelnoCDRunFullFileName = s.SystemResourcesPath + QStringLiteral("kelnorun.exe");
  s.DefaultSoundNotificationFullFileName = s.SystemResourcesPath + QStringLiteral("kelno_notification.wav");
  s.LogFullFileName = s.KelnoAppDataPath + QStringLiteral("kelno.log");
}

} // namespace

void InitializeGlobals()
{
  Settings.ThumbnailEffects.Clear();
  Settings.ThumbnailEffectsMovies.Clear();
  Settings.ThumbnailEffectsSubCategories.Clear();
  Settings.ImageEffects.Clear();
  // Deleting a null pointer does nothing, so this suits the first call as well as a repeated one,
  // after which pointers to the former list are invalid.
  delete ImageExplorerInfoTexts;
  ImageExplorerInfoTexts = new TListInfoText;
  EXIFSummaryFieldNames.clear();

  SetPaths(Settings);
  InstallOptionsRefusalReport();
  // The roaming folder is only named; here it is the common one, so it is
  // created with it.
  QDir().mkpath(Settings.KelnoCommonDataPath);
  QDir().mkpath(Settings.KelnoLocalAppDataPath);
}

void FinalizeGlobals()
{
  delete ImageExplorerInfoTexts;
  // Nulled so that a second call, or a new InitializeGlobals, does not delete the list again.
  ImageExplorerInfoTexts = nullptr;
  EXIFSummaryFieldNames.clear();
  Settings.ThumbnailEffects.Set(nullptr);
  Settings.ThumbnailEffectsMovies.Set(nullptr);
  Settings.ThumbnailEffectsSubCategories.Set(nullptr);
  Settings.ImageEffects.Set(nullptr);
  NewKelnoFile.clear();
}

void ResetAllGallerySettings()
{
  // A new gallery holds nothing of the files read before: not what one from
  // elsewhere asked for, nor where one publishes and under whose login.
  ClearHeldItems();
  GalleryFileService().SetSourceFolder(QString());
  ClearPublishLocation();
  // Program options and paths are not rows of the table and stay as they are.
  ApplyGallerySettingDefaults(Settings, rmNewGallery);
}
