#pragma once
// The program-wide settings. Every gallery setting, program option, program
// path and the version are members of one object, `Settings`, named like the
// keys that store them. The gallery settings are listed once, in
// GallerySettings.def, which gives both these members and the table that
// defaults, reset and the files run off (GallerySettings.h).
//
// The settings are written on the user-interface thread only. A gallery run
// takes its own copy (`MakeRunSettings`), so its workers never read a text
// the user is changing.

#include "core/CSSStyle.h"
#include "core/EffectChainHolder.h"
#include "core/ImagingDefs.h"
#include "core/UserDefs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

// Defaults the implementer supplies: the product's web page (four link
// settings) and the placeholder of a user-defined style sheet location.
inline constexpr char kKelnoWebPage[] = "https://www.tarnwick.example/kelno/";
inline constexpr char kKelnoSupportForumPage[] = "https://www.tarnwick.example/kelno/forum/";
inline constexpr char kKelnoUpdateHost[] = "www.tarnwick.example";
inline constexpr char kDefaultStyleSheetsLocation[] = "https://www.example.com/stylesheets/";
// The subfolder of the source folder a gallery goes into, of one gallery and
// of each gallery of a batch.
inline constexpr char kDefaultGallerySubFolder[] = "kelno_gallery";
// The print services' order addresses and the partner number the second one
// expects: values of the program's operator, kept as options.
inline constexpr char kDefaultShutterFlyCartURL[] = "https://www.shutterfly.com/c4p/UpdateCart.jsp";
inline constexpr char kDefaultPhotoColorStartURL[] = "https://www.photocolor.example/webprint/v2/start.asp";

// The application's folder name below the data folders.
inline constexpr char kKelnoAppFolder[] = "Tarnwick/Kelno Image Zed Ired Ozizize";

struct TThumbnailSettings {
  TThumbnailLinkType LinkType = tltImagePages;
};
struct TImagePageSettings {
  TImageLinkType LinkType = iltNextImage;
};

class TListInfoText;

struct TKelnoSettings {
  // Every gallery setting takes its initial value from the table.
  TKelnoSettings();

#define KS_TEXT(N, S, K, F, D) QString N;
#define KS_BOOL(N, S, K, F, D) bool N = false;
#define KS_INT(N, S, K, F, D) int32_t N = 0;
#define KS_ENUM(N, T, S, K, F, D) T N = D;
#define KS_LINK(N, T, S, K, F, D) T N;
#define KS_MEMO(N, S, F, D) QString N;
#define KS_STYLE(N, S, F, FAMILY, SIZE) TCSSStyle N;
#define KS_CHAIN(N, S, F) TEffectChainHolder N;
#define KS_HOOK(N, S, K, F)
#include "core/GallerySettings.def"
#undef KS_TEXT
#undef KS_BOOL
#undef KS_INT
#undef KS_ENUM
#undef KS_LINK
#undef KS_MEMO
#undef KS_STYLE
#undef KS_CHAIN
#undef KS_HOOK

  // Read only from gallery files of early releases.
  TImageEffectType ThumbBorderType = ietNone;
  TImageEffectType ImageBorderType = ietNone;

  // ---- program options; the option loader sets these defaults again
  // environment
  int32_t FileModifiedSecondsTolerance = 2;
  bool PlayNotificationSounds = true;
  QString SoundNotificationFullFileName; // default: DefaultSoundNotificationFullFileName
  int32_t ThreadCount = 4;               // default: the processor count, at least 4
  bool ThreadCountAuto = false;
  QString HTMLEncoding = QStringLiteral("utf-8");
  QString HTMLDocType = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  bool XHTMLCompliant = false;
  QString DefaultGalleryStyle;
  TShowButtonBrowser ShowButtonBrowser = sbbDefault;
  bool ShowExtensiveErrorMessages = false;
  bool LogActions = false;
  bool AutoShowResults = false;
  bool AutoSetSourceFolder = true;
  bool CloseProgressWindowIfNoWarnings = true;
  bool SaveRunOptionsInGalleryFiles = true;
  // web pages rendered into pictures
  int32_t HTMLImageWidth = 1000;
  int32_t HTMLImageMinHeight = 600;
  int32_t HTMLImageMaxHeight = 1000;
  int32_t HTMLImageTimeout = 30; // seconds
  // general
  bool VersionIsBeta = false;
  QString UpdateHost = QString::fromLatin1(kKelnoUpdateHost); // serves the version file and packages
  TFileVersionInfo KelnoSettingsVersion;                      // the version that wrote the stored options
  bool EncodeKelnoTitles = false;
  QString LastUsedFile;
  bool OpenLastUsedFile = false;
  QString OldDBISAMDatabaseFolder;
  bool CustomTNLockAR = true;
  bool CustomTNUseOrigImageAR = false;
  double CustomTNAR = 1.0;
  // folders last used in file dialogs
  QString LastOpenFileFolder;
  QString LastSourceFolder;
  QString LastStyleFolder;
  QString LastTargetFolder;
  QString LastTemplatesFolder;
  // HTML
  bool ShowKelnoInfo = true;
  bool ConvertLineBreaksToHTMLBreaks = true;
  QString PrintServiceShutterFlyURL = QLatin1String(kDefaultShutterFlyCartURL);
  QString PrintServicePhotoColorURL = QLatin1String(kDefaultPhotoColorStartURL);
  QString PrintServicePhotoColorPartnerID;
  THTMLEditorType HTMLEditorType = hetWindowsDefault;
  QString HTMLEditorFileName;
  // windows open at the last exit
  bool RememberVisibleWindows = true;
  bool FormWebPageCreatorVisible = false;
  bool FormFileLocationsVisible = false;
  bool FormFontVisible = false;
  bool FormGalleryStyleVisible = false;
  bool FormHTMLPageOptionsVisible = false;
  bool FormImageBorderVisible = false;
  bool FormImageExplorerVisible = false;
  bool FormImagePagesAdvVisible = false;
  bool FormImagePropsVisible = false;
  bool FormImageTitlesVisible = false;
  bool FormIndexAdvOptionsVisible = false;
  bool FormMultiFoldersVisible = false;
  bool FormNavigationVisible = false;
  bool FormPublishVisible = false;
  bool FormSlideShowVisible = false;
  bool FormThumbnailBorderVisible = false;
  bool FormThumbnailOptionsVisible = false;
  bool FormThumbnailCropVisible = false;
  // confirmations
  bool WarnTargetFolder = true;
  bool WarnIfMissingCriticalTags = true;
  bool WarnSavingTransparentImages = true;
  bool WarnModifiedImageOnly = true;
  bool ConfirmUnselectErroneousImages = true;
  bool WarnOnGalleryCreationExceptions = true;
  // image database
  bool CacheThumbnails = true;
  bool DBCleanRemoveNonExistImg = true;
  int32_t MaxCacheSizeMB = 500;
  // explorer: metadata windows
  bool ImageExifVisible = false;
  bool ImageIPTCVisible = false;
  bool ImageJpegCommentVisible = false;
  bool IPTCConfirmSaving = false;
  bool IPTCUpdateFileModifiedTime = false;
  bool IPTCSaveAsUTF8 = true; // not stored
  bool EXIFAutoRotate = true;
  bool EXIFSaveOrientationOnRotate = true;
  bool EXIFRotationConfirmSave = false;
  bool EXIFRotationUpdateFileModified = false;
  bool JPEGCommentConfirmSaving = false;
  bool JpegCommentUpdateFileModifiedTime = false;
  // explorer: renaming
  bool RenameTypeSimple = true;
  QString RenameDateFormat;     // default: the user's short date format
  QString RenameDateTimeFormat; // default: the user's short date format
  QString RenameTimeFormat;     // default: the user's short time format
  QString RenameFileNamePrefix = QStringLiteral("NewName_");
  QString RenameFileName = QStringLiteral("NewName_<counter>.<extension>");
  QString RenameStringDelete;
  QString RenameStringReplace;
  QString RenameStringReplaceWith;
  bool RenameDoRenameFiles = false;
  bool RenameDoStringEdit = false;
  bool RenameDoSetCase = false;
  bool RenameMakeWebSafe = false;
  TCaseOption RenameCaseOption = coLower;
  TSelectFiles RenameSelectFiles = sfAll;
  // explorer: screen capture
  TScreenshotCaptureArea ScreenshotCaptureArea = ssaFullScreen;
  TScreenshotCaptureMethod ScreenshotCaptureMethod = sscTimer;
  int32_t ScreenshotHotkey = 122; // F11
  int32_t ScreenshotTimer = 3;
  bool ScreenshotIncludeCursor = false;
  // explorer: browsing
  QString LastImageExplorerFolder;
  bool ShowImageHints = true;
  int32_t ImageExplorerThumbnailHeight = 180;
  int32_t ImageExplorerThumbnailWidth = 180;
  bool ImageExplorerWarnSavingMultipleTitles = true;
  bool ImageExplorerShowCropRectangles = true;
  // The most a picture address dropped or pasted into the explorer downloads.
  int32_t PictureDownloadMaxMB = 1024;
  TTitleStorage Title1Storage = tsIPTCCaption;
  TTitleStorage Title2Storage = tsIPTCHeadline;
  TTitleStorage LinkStorage = tsIPTCSource;
  bool ShowHTMLImages = false;
  bool ShowMovies = true;
  bool ImageInfoPanelVisible = true;
  bool FolderInfoPanelVisible = false;
  bool ShowSubFolders = false;
  TImageViewType ImageViewType = ivtThumbs;
  TThumbviewDisplayStyle ThumbViewDisplayStyle = dsClassic;
  bool ShowThumbnailInfoText = false;
  TImageDefaultAction ImageDefaultAction = daViewFullScreen;
  TImageSortInfo ImageDefaultSort;
  TFoldersSortType FoldersDefaultSortType = fstName;
  bool FoldersDefaultSortReversed = false;
  QString DefaultImageEditor;
  bool NewLabelVisible = false;
  int32_t NewLabelDays = 30;
  bool FullScreenShowImageInfo = false;
  // explorer: e-mail
  bool ShowEmailImagesHelpPanel = true;
  TEmailSendMethod EmailSendMethod = esmMAPI;
  QString SMTPDisplayName;
  QString SMTPFromEmail;
  QString SMTPServerName;
  bool SMTPRequireAuthentication = false;
  QString SMTPAccountName;
  QString SMTPPassword; // scrambled; unscrambled only where it is used

  // ---- program and data paths and the version (InitializeGlobals)
  QString KelnoPath;
  TFileVersionInfo KelnoVersion;
  QString KelnoHelpFile;
  QString SystemImagesPath;
  QString SystemResourcesPath;
  QString EXIFSummaryFile;
  QString OriginalTemplatesFolder;
  QString ButtonsFolder;
  QString BannersFolder;
  QString BackgroundsFolder;
  QString TemplatesFolder;
  QString TemplatesPath;
  QString ImageMasksFolder;
  QString LayoutsPath;
  QString GalleryStylesPath;
  QString ImageInfoPath;
  QString UserLayoutsPath; // the user's own presets; LayoutsPath holds the shipped ones
  QString KelnoAppDataPath;
  QString KelnoCommonDataPath;
  QString KelnoLocalAppDataPath;
  QString GridEXIFColumnsFile;
  QString GridIPTCColumnsFile;
  QString DatabaseFile;
  QString ThumbnailCacheFolder;
  QString ThumbnailCacheDBFilename;
  QString NoImageFoundFullFilename;
  QString SpacerFullFileName;
  QString LightboxFilesPath;
  QString FancyboxFilesPath;
  QString KelnoCDRunFullFileName;
  QString DefaultSoundNotificationFullFileName;
  QString LogFullFileName;
};

// The live settings the windows edit.
extern TKelnoSettings Settings;

// A copy for one gallery run; take it on the user-interface thread.
std::shared_ptr<const TKelnoSettings> MakeRunSettings();

// ---- run state
extern std::atomic<bool> DebugMode;
// Unattended command-line work runs: dialogs answer themselves, errors end
// the program, every log line is written. Switch it with
// SetCommandLineProcessing (KelnoErrors.h), which also routes every question.
extern std::atomic<bool> CommandLineProcessing;
extern std::atomic<bool> MultiFolderProcessing;
extern QString KelnoFileName; // "Unnamed" for a gallery never saved
// The settings of an unnamed gallery as first set up, as its file would hold
// them: the baseline of its change test. Kept in memory, so a program that
// dies leaves no file of it behind.
extern QByteArray NewKelnoFile;
inline constexpr char kUnnamedKelnoFile[] = "Unnamed";
// Whether the gallery has no file yet; KelnoFileName then only names it.
extern bool KelnoFileUnnamed;
// KelnoFileName := "Unnamed" and KelnoFileUnnamed := true.
void SetUnnamedGallery();

// ---- shared objects (InitializeGlobals / FinalizeGlobals)
extern TListInfoText *ImageExplorerInfoTexts;
extern QStringList EXIFSummaryFieldNames;

// The user's data folder ($XDG_DATA_HOME/Tarnwick/<app>/), known before
// InitializeGlobals has run; the log and the user's presets live there.
QString KelnoUserDataPath();

// The shipped data folder (templates, pictures, help, sounds), with a
// trailing "/", of a program in aProgramFolder: <prefix>/share/kelno beside
// the program's bin folder when that exists, else, for a program inside the
// build tree, the build tree's copy. Never the source tree.
QString ShippedDataPath(const QString &aProgramFolder);
// The same for the running program.
QString KelnoShippedDataPath();

// Paths, version and shared objects; creates the common and local data
// folders. The shipped data comes from KelnoShippedDataPath.
void InitializeGlobals();
void FinalizeGlobals();

// Every gallery setting to the value of a new gallery, but `PrintService`
// and `NavigationDisabledText_style`; the run commands only while
// `SaveRunOptionsInGalleryFiles` is on. Clears the gallery's source folder.
void ResetAllGallerySettings();
