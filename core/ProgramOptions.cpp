/*
 * Loads and saves the global Settings in four groups (environment, GUI, image explorer and image
 * database) from one table that ties stored values to members. A load puts in the table's defaults
 * and then reads the group's keys over them; values that depend on the machine or the locale are
 * set before that. Hooks on the rows limit or refuse a read value, or switch a row off according
 * to another setting. Data that does not fit the table, such as the publish data and the info
 * texts, is handled by separate calls around it. A refused write of the options is turned into a
 * warning for the user.
 */
#include "core/ProgramOptions.h"
#include "core/PublishLocation.h"

#include "core/Globals.h"
#include "core/HTMLEncodings.h"
#include "core/KelnoErrors.h"
#include "core/ListInfoText.h"
#include "core/ProgramOptionRanges.h"
#include "core/commandline.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <iterator>

namespace {

using K = TKelnoSettings;
using TRow = TOptionRow<K>;

#define OPT(KEY, MEMBER, DEFAULT) KELNO_OPTION(K, KEY, MEMBER, DEFAULT)

constexpr char kRoot[] = "";
constexpr char kLocations[] = "Locations";
constexpr char kHTML[] = "HTML";
constexpr char kImages[] = "Images";
constexpr char kGeneral[] = "General";
constexpr char kForms[] = "Forms";
constexpr char kFolders[] = "Folders";
constexpr char kConfirmations[] = "Confirmations";
constexpr char kExplorer[] = "Image Explorer";
constexpr char kImageDB[] = "ImageDB";
constexpr char kPublish[] = "Publish";

constexpr int kMaxCacheSizeMB = 5000;

// This helper and the two below take a row by value and return the changed copy, so they can be
// nested around OPT inside the table. When and Accept replace a hook set earlier, while Flags adds
// to the flags already there.
TRow When(TRow r, bool (*aWhen)(const K &))
{
  r.When = aWhen;
  return r;
}
TRow Accept(TRow r, bool (*aAccept)(const K &, QVariant &))
{
  r.Accept = aAccept;
  return r;
}
TRow Flags(TRow r, uint32_t aFlags)
{
  r.Flags |= aFlags;
  return r;
}

// While run options are kept in gallery files, the rows with this condition are neither read nor
// written, so a save leaves their stored values alone.
bool RunOptionsHere(const K &s)
{
  return !s.SaveRunOptionsInGalleryFiles;
}
// Its row carries ofReadCondition: the count is always written, but read back only while the
// automatic count is off. With it on, the member keeps the value LoadEnvironmentOptions worked
// out.
bool ThreadCountStored(const K &s)
{
  return !s.ThreadCountAuto;
}
bool WindowFlagsStored(const K &s)
{
  return s.RememberVisibleWindows;
}

// Replaces instead of refusing: 0 and -3 both become 1, and 8 stays 8.
bool AtLeastOne(const K &, QVariant &v)
{
  if (v.toInt() <= 0)
    v = 1;
  return true;
}
// An unknown encoding is refused, which leaves the row's default "utf-8" in the member.
bool KnownEncoding(const K &, QVariant &v)
{
  return IsValidHTMLEncoding(v.toString());
}
bool ExistingFileOrDefault(const K &s, QVariant &v)
{
  // An empty path, a folder and a file that has since gone all fail this test and give way to the
  // default sound.
  if (!QFileInfo(v.toString()).isFile())
    v = s.DefaultSoundNotificationFullFileName;
  return true;
}
bool ExistingFolder(const K &, QVariant &v)
{
  // The test for empty text is needed because QDir("") stands for the current directory, which
  // would pass as an existing folder.
  return QDir(v.toString()).exists() && !v.toString().isEmpty();
}
// Refuses where AtLeastOne replaces: a stored PictureDownloadMaxMB of 0 leaves the default 1024,
// not 1.
bool Positive(const K &, QVariant &v)
{
  return v.toInt() > 0;
}
// With the time-out range of 1 to 6000, a stored 0 becomes 1 and 9000 becomes 6000. The limits are
// a template argument because Accept is a plain function pointer and cannot carry data.
template <TOptionRange R> bool HeldTo(const K &, QVariant &v)
{
  v = std::clamp(v.toInt(), R.Min, R.Max);
  return true;
}
// A choice outside its values: the first value, or the default kept and the
// unknown value named in the log.
template <const TOptionChoices &C> bool Chosen(const K &, QVariant &v)
{
  if (std::find(C.Values.begin(), C.Values.end(), v.toInt()) != C.Values.end())
    return true;
  // The first value need not be the row's default: an unlisted ImageDefaultAction becomes
  // daExternalEditor, although the default is daViewFullScreen.
  if (!C.Unknown) {
    v = C.Values.front();
    return true;
  }
  // Returning false keeps what the defaults put in before the read: an unlisted Title1Storage ends
  // as tsIPTCCaption, not as the first choice tsKelnoDatabase.
  KelnoLogWarning(QLatin1String(C.Unknown), true);
  return false;
}
bool CacheSizeLimit(const K &, QVariant &v)
{
  // Only the upper end is held: 8000 becomes 5000, and 500 stays.
  v = std::min(v.toInt(), kMaxCacheSizeMB);
  return true;
}

// With RememberVisibleWindows off, a load leaves these flags at their default false and a save
// does not touch the stored ones.
#define WINDOW_FLAG(MEMBER) When(OPT(kForms, MEMBER, false), WindowFlagsStored)
// These rows have no default, so a stored folder that no longer exists leaves the member as it was
// before the load.
#define LOCATION(MEMBER) Flags(Accept(OPT(kLocations, MEMBER, QVariant()), ExistingFolder), ofTrimmed)
// Reads into KelnoSettingsVersion but writes from KelnoVersion, so a load cannot overwrite the
// version the program holds for itself. The row's Loaded hook reports the record that was read
// into; where the two differ, the next save sees a change and writes it. With nothing stored, the
// default 0 goes into KelnoSettingsVersion.
#define VERSION_PART(NAME, PART)                                                                                       \
  OptionRow<TSplitOf<&K::KelnoVersion, &K::KelnoSettingsVersion, &TFileVersionInfo::PART>>(kGeneral, NAME, 0)

// Order matters within a key: rows are read from top to bottom and a condition looks at the
// settings as they then stand. ThreadCountAuto, SaveRunOptionsInGalleryFiles and
// RememberVisibleWindows must therefore stay above the rows that depend on them. A row with an
// empty QVariant() has no default, so its member must get a sensible value before the load. A
// member may have rows under two keys, as CacheThumbnails has.
const TRow kRows[] = {
    // ---- environment
    OPT(kRoot, AutoShowResults, false),
    OPT(kRoot, AutoSetSourceFolder, true),
    OPT(kRoot, CloseProgressWindowIfNoWarnings, true),
    OPT(kRoot, ThreadCountAuto, false),
    Flags(When(Accept(OPT(kRoot, ThreadCount, QVariant()), AtLeastOne), ThreadCountStored), ofReadCondition),
    Accept(OPT(kRoot, HTMLEncoding, QStringLiteral("utf-8")), KnownEncoding),
    OPT(kRoot, HTMLDocType, QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">")),
    OPT(kRoot, XHTMLCompliant, false),
    OPT(kRoot, DefaultGalleryStyle, QString()),
    OPT(kRoot, ShowButtonBrowser, int(sbbDefault)),
    OPT(kRoot, PlayNotificationSounds, true),
    OPT(kRoot, FileModifiedSecondsTolerance, 2),
    Accept(OPT(kRoot, SoundNotificationFullFileName, QVariant()), ExistingFileOrDefault),
    OPT(kRoot, ShowExtensiveErrorMessages, false),
    OPT(kRoot, LogActions, false),
    OPT(kRoot, SaveRunOptionsInGalleryFiles, true),
    When(OPT(kRoot, RunOptionsMinimized, QVariant()), RunOptionsHere),
    When(OPT(kRoot, RunBefore, QVariant()), RunOptionsHere),
    When(OPT(kRoot, RunAfter, QVariant()), RunOptionsHere),
    LOCATION(ButtonsFolder),
    LOCATION(BackgroundsFolder),
    LOCATION(ImageMasksFolder),
    LOCATION(BannersFolder),
    OPT(kHTML, HTMLEditorFileName, QString()),
    OPT(kHTML, HTMLEditorType, int(hetWindowsDefault)),
    OPT(kHTML, ConvertLineBreaksToHTMLBreaks, true),
    OPT(kHTML, ShowKelnoInfo, true),
    OPT(kHTML, PrintServiceShutterFlyURL, QString::fromLatin1(kDefaultShutterFlyCartURL)),
    OPT(kHTML, PrintServicePhotoColorURL, QString::fromLatin1(kDefaultPhotoColorStartURL)),
    OPT(kHTML, PrintServicePhotoColorPartnerID, QString()),
    Accept(OPT(kImages, HTMLImageWidth, 1000), HeldTo<kHTMLImageWidthRange>),
    Accept(OPT(kImages, HTMLImageMinHeight, 600), HeldTo<kHTMLImageHeightRange>),
    Accept(OPT(kImages, HTMLImageMaxHeight, 1000), HeldTo<kHTMLImageHeightRange>),
    Accept(OPT(kImages, HTMLImageTimeout, 30), HeldTo<kHTMLImageTimeoutRange>),
    // ---- GUI
    Flags(OptionRow<TMemberOf<&K::OldDBISAMDatabaseFolder>>(kGeneral, "DatabaseFolder", QString()), ofReadOnly),
    OPT(kGeneral, OpenLastUsedFile, false),
    OPT(kGeneral, LastUsedFile, QString()),
    OPT(kGeneral, EncodeKelnoTitles, false),
    OPT(kGeneral, CustomTNLockAR, true),
    OPT(kGeneral, CustomTNUseOrigImageAR, false),
    OPT(kGeneral, CustomTNAR, 1.0),
    VERSION_PART("KelnoVersionMajor", Major),
    VERSION_PART("KelnoVersionMinor", Minor),
    VERSION_PART("KelnoVersionRelease", Release),
    VERSION_PART("KelnoVersionBuild", Build),
    OPT(kGeneral, VersionIsBeta, false),
    OPT(kGeneral, UpdateHost, QString::fromLatin1(kKelnoUpdateHost)),
    OPT(kForms, RememberVisibleWindows, true),
    WINDOW_FLAG(FormImageExplorerVisible),
    When(OptionRow<TMemberOf<&K::FormWebPageCreatorVisible>>(kForms, "FormWebPagesVisible", false), WindowFlagsStored),
    WINDOW_FLAG(FormThumbnailCropVisible),
    WINDOW_FLAG(FormThumbnailOptionsVisible),
    WINDOW_FLAG(FormImagePropsVisible),
    WINDOW_FLAG(FormHTMLPageOptionsVisible),
    WINDOW_FLAG(FormFileLocationsVisible),
    WINDOW_FLAG(FormNavigationVisible),
    WINDOW_FLAG(FormPublishVisible),
    WINDOW_FLAG(FormIndexAdvOptionsVisible),
    WINDOW_FLAG(FormImagePagesAdvVisible),
    WINDOW_FLAG(FormImageTitlesVisible),
    WINDOW_FLAG(FormGalleryStyleVisible),
    WINDOW_FLAG(FormThumbnailBorderVisible),
    WINDOW_FLAG(FormImageBorderVisible),
    WINDOW_FLAG(FormFontVisible),
    WINDOW_FLAG(FormSlideShowVisible),
    WINDOW_FLAG(FormMultiFoldersVisible),
    OPT(kFolders, LastOpenFileFolder, QString()),
    OPT(kFolders, LastStyleFolder, QString()),
    OPT(kFolders, LastSourceFolder, QString()),
    OPT(kFolders, LastTargetFolder, QString()),
    OPT(kFolders, LastTemplatesFolder, QString()),
    OPT(kConfirmations, WarnTargetFolder, true),
    OPT(kConfirmations, WarnIfMissingCriticalTags, true),
    OPT(kConfirmations, WarnSavingTransparentImages, true),
    OPT(kConfirmations, WarnModifiedImageOnly, true),
    OPT(kConfirmations, ConfirmUnselectErroneousImages, true),
    OPT(kConfirmations, WarnOnGalleryCreationExceptions, true),
    // ---- image explorer
    OPT(kExplorer, FormWebPageCreatorVisible, false),
    OPT(kExplorer, ImageInfoPanelVisible, true),
    OPT(kExplorer, FolderInfoPanelVisible, false),
    OPT(kExplorer, LastImageExplorerFolder, QString()),
    OPT(kExplorer, ShowSubFolders, false),
    OPT(kExplorer, ImageExplorerShowCropRectangles, true),
    OPT(kExplorer, ImageExplorerThumbnailHeight, 180),
    OPT(kExplorer, ImageExplorerThumbnailWidth, 180),
    Accept(OPT(kExplorer, PictureDownloadMaxMB, 1024), Positive),
    Accept(OPT(kExplorer, Title1Storage, int(tsIPTCCaption)), Chosen<kTitle1StorageChoices>),
    Accept(OPT(kExplorer, Title2Storage, int(tsIPTCHeadline)), Chosen<kTitle2StorageChoices>),
    Accept(OPT(kExplorer, LinkStorage, int(tsIPTCSource)), Chosen<kLinkStorageChoices>),
    OPT(kExplorer, ShowHTMLImages, false),
    OPT(kExplorer, ShowMovies, true),
    OPT(kExplorer, IPTCConfirmSaving, false),
    OPT(kExplorer, IPTCUpdateFileModifiedTime, false),
    OPT(kExplorer, EXIFAutoRotate, true),
    OptionRow<TMemberOf<&K::EXIFSaveOrientationOnRotate>>(kExplorer, "EXIFUpdateOrientationOnRotate", true),
    OPT(kExplorer, EXIFRotationConfirmSave, false),
    OPT(kExplorer, EXIFRotationUpdateFileModified, false),
    OPT(kExplorer, JPEGCommentConfirmSaving, false),
    OPT(kExplorer, JpegCommentUpdateFileModifiedTime, false),
    OPT(kExplorer, ShowImageHints, true),
    OPT(kExplorer, ImageExplorerWarnSavingMultipleTitles, true),
    Accept(OPT(kExplorer, EmailSendMethod, int(esmMAPI)), Chosen<kEmailSendMethodChoices>),
    OPT(kExplorer, ShowEmailImagesHelpPanel, true),
    OPT(kExplorer, SMTPDisplayName, QString()),
    OPT(kExplorer, SMTPFromEmail, QString()),
    OPT(kExplorer, SMTPServerName, QString()),
    OPT(kExplorer, SMTPRequireAuthentication, false),
    OPT(kExplorer, SMTPAccountName, QString()),
    OPT(kExplorer, SMTPPassword, QString()),
    Flags(OPT(kExplorer, CacheThumbnails, QVariant()), ofWriteOnly),
    OPT(kExplorer, ImageExifVisible, false),
    OPT(kExplorer, ImageIPTCVisible, false),
    OPT(kExplorer, ImageJpegCommentVisible, false),
    OPT(kExplorer, RenameTypeSimple, true),
    OPT(kExplorer, RenameDateFormat, QVariant()),
    OPT(kExplorer, RenameDateTimeFormat, QVariant()),
    OPT(kExplorer, RenameTimeFormat, QVariant()),
    OPT(kExplorer, RenameFileNamePrefix, QStringLiteral("NewName_")),
    OPT(kExplorer, RenameDoRenameFiles, false),
    OPT(kExplorer, RenameFileName, QStringLiteral("NewName_<counter>.<extension>")),
    OPT(kExplorer, RenameDoStringEdit, false),
    OPT(kExplorer, RenameStringDelete, QString()),
    OPT(kExplorer, RenameStringReplace, QString()),
    OPT(kExplorer, RenameStringReplaceWith, QString()),
    OPT(kExplorer, RenameDoSetCase, false),
    OPT(kExplorer, RenameMakeWebSafe, false),
    OPT(kExplorer, RenameCaseOption, int(coLower)),
    OPT(kExplorer, RenameSelectFiles, int(sfAll)),
    OPT(kExplorer, ScreenshotCaptureArea, int(ssaFullScreen)),
    OPT(kExplorer, ScreenshotCaptureMethod, int(sscTimer)),
    OPT(kExplorer, ScreenshotHotkey, 122),
    OPT(kExplorer, ScreenshotTimer, 3),
    OPT(kExplorer, ScreenshotIncludeCursor, false),
    OPT(kExplorer, ImageViewType, int(ivtThumbs)),
    OPT(kExplorer, ThumbViewDisplayStyle, int(dsClassic)),
    OPT(kExplorer, ShowThumbnailInfoText, false),
    Accept(OPT(kExplorer, ImageDefaultAction, int(daViewFullScreen)), Chosen<kImageDefaultActionChoices>),
    Accept(OptionRow<TNestedOf<&K::ImageDefaultSort, &TImageSortInfo::SortType>>(kExplorer, "ImageDefaultSort.SortType",
                                                                                 int(istName)),
           Chosen<kImagesSortChoices>),
    OptionRow<TNestedOf<&K::ImageDefaultSort, &TImageSortInfo::Reversed>>(kExplorer, "ImageDefaultSort.Reversed",
                                                                          false),
    OptionRow<TNestedOf<&K::ImageDefaultSort, &TImageSortInfo::FieldName>>(kExplorer, "ImageDefaultSort.FieldName",
                                                                           QString()),
    Accept(OPT(kExplorer, FoldersDefaultSortType, int(fstName)), Chosen<kFoldersSortChoices>),
    OPT(kExplorer, FoldersDefaultSortReversed, false),
    OPT(kExplorer, FullScreenShowImageInfo, false),
    OPT(kExplorer, DefaultImageEditor, QString()),
    OPT(kExplorer, NewLabelVisible, false),
    OPT(kExplorer, NewLabelDays, 30),
    // ---- image database
    OPT(kImageDB, CacheThumbnails, true),
    OPT(kImageDB, DBCleanRemoveNonExistImg, true),
    Accept(OptionRow<TMemberOf<&K::MaxCacheSizeMB>>(kImageDB, "MaxCacheSizeMB_2", 500), CacheSizeLimit),
};
constexpr int kRowCount = int(std::size(kRows));

// The keys that get defaults and the keys that are read are passed separately because the two
// lists can differ. Defaults must go in first: a value that is absent, of another kind or refused
// by its Accept hook then leaves the default standing.
template <size_t N> void LoadGroup(const char *const (&aDefaultKeys)[N], const char *const *aKeys, int aKeyCount)
{
  SetOptionDefaults(Settings, kRows, kRowCount, aDefaultKeys, int(N));
  const TSettingsStore lStore;
  LoadOptionRows(lStore, Settings, kRows, kRowCount, aKeys, aKeyCount);
}

// Takes the key count from the array itself, so a key added to one of the lists below is saved
// without further change.
template <size_t N> void SaveGroup(const char *const (&aKeys)[N])
{
  TSettingsStore lStore;
  SaveOptionRows(lStore, Settings, kRows, kRowCount, aKeys, int(N));
  lStore.Flush();
}

constexpr const char *kEnvironmentKeys[] = {kRoot, kLocations, kHTML, kImages};
// Images is read with this group but gets no defaults here; they are set with the GUI group.
constexpr const char *kEnvironmentDefaultKeys[] = {kRoot, kLocations, kHTML};
constexpr const char *kGUIKeys[] = {kGeneral, kForms, kFolders, kConfirmations};
// Images gets its defaults here but is not among the keys this group reads. Loading the GUI
// options thus puts the four HTMLImage values back to 1000, 600, 1000 and 30, so the environment
// options have to be loaded after them for stored sizes to hold.
constexpr const char *kGUIDefaultKeys[] = {kGeneral, kForms, kFolders, kConfirmations, kImages};
constexpr const char *kExplorerKeys[] = {kExplorer};
constexpr const char *kImageDBKeys[] = {kImageDB};

} // namespace

// The table lives as long as the program, so the caller must not free it. Its rows hold QVariant
// values and are built during start-up, so neither this nor the load functions should be called
// from another source's static initialiser.
const TOptionRow<TKelnoSettings> *ProgramOptionRows(int &aCount)
{
  aCount = kRowCount;
  return kRows;
}

void LoadEnvironmentOptions()
{
  // The ThreadCount row has no default, so this value stands when nothing is stored or the count
  // is automatic. Two cores give 4 threads, sixteen give 16.
  Settings.ThreadCount = std::max(QThread::idealThreadCount(), 4);
  // This row has no default either; without the assignment, a missing stored value would leave the
  // sound file of an earlier load.
  Settings.SoundNotificationFullFileName = Settings.DefaultSoundNotificationFullFileName;
  LoadEXIFSummaryFields();
  LoadGroup(kEnvironmentDefaultKeys, kEnvironmentKeys, int(std::size(kEnvironmentKeys)));
  // A hand-edited file is held as the options window holds the two heights.
  Settings.HTMLImageMinHeight = std::min(Settings.HTMLImageMinHeight, Settings.HTMLImageMaxHeight);
  // Early releases stored the inverse.
  const TSettingsStore lStore;
  // The old value counts only while ShowKelnoInfo itself is not stored: HideAllKelnoLinks true
  // then gives ShowKelnoInfo false. If it is missing or cannot be read, the default true from the
  // table stays.
  bool lHide = false;
  if (!lStore.ValueExists(QString::fromLatin1(kHTML), QStringLiteral("ShowKelnoInfo"))
      && lStore.ReadBool(QString::fromLatin1(kHTML), QStringLiteral("HideAllKelnoLinks"), lHide)
             == TSettingsStore::rrOk)
    Settings.ShowKelnoInfo = !lHide;
}

void SaveEnvironmentOptions()
{
  SaveGroup(kEnvironmentKeys);
}

void LoadGUIOptions()
{
  // Has no row in the table, so each load of the GUI options switches it off here.
  MultiFolderProcessing = false;
  LoadGroup(kGUIDefaultKeys, kGUIKeys, int(std::size(kGUIKeys)));
  const TSettingsStore lStore;
  LoadPublishEnvironmentData(lStore, QString::fromLatin1(kPublish));
}

// Does not go through SaveGroup because the publish data has to reach the same store object before
// its single Flush.
void SaveGUIOptions()
{
  TSettingsStore lStore;
  SaveOptionRows(lStore, Settings, kRows, kRowCount, kGUIKeys, int(std::size(kGUIKeys)));
  SavePublishEnvironmentData(lStore, QString::fromLatin1(kPublish));
  lStore.Flush();
}

void LoadImageExplorerOptions()
{
  const QLocale lLocale;
  // The three format rows have no default, so the locale's short formats must be in place before
  // the load; stored formats then replace them. The combined format starts out as the date alone.
  Settings.RenameDateFormat = lLocale.dateFormat(QLocale::ShortFormat);
  Settings.RenameDateTimeFormat = Settings.RenameDateFormat;
  Settings.RenameTimeFormat = lLocale.timeFormat(QLocale::ShortFormat);
  // Has no row, so it is true after each load of this group and is not saved with it.
  Settings.IPTCSaveAsUTF8 = true;
  // The 1 is the number of entries in kExplorerKeys and must grow with it. This key has its own
  // FormWebPageCreatorVisible row with default false, so loading it replaces what the GUI load put
  // in that member.
  LoadGroup(kExplorerKeys, kExplorerKeys, 1);
  LoadInfoTexts();
}

void SaveImageExplorerOptions()
{
  SaveGroup(kExplorerKeys);
  // Runs after SaveGroup has flushed and released its store, so the info texts are saved as a
  // separate step.
  SaveInfoTexts();
}

// CacheThumbnails gets its stored value here; its row under the explorer key is write-only, so
// loading that group leaves the member alone.
void LoadImageDBOptions()
{
  LoadGroup(kImageDBKeys, kImageDBKeys, 1);
}

void SaveImageDBOptions()
{
  SaveGroup(kImageDBKeys);
}

QString OptionsRefusedMessage(const QString &aFileName, const QString &aReason)
{
  // Both texts go in through one arg call, so a "%2" inside the file name is not mistaken for the
  // place of the reason. The sentence adds its own full stop, so the reason should come without
  // one.
  return QStringLiteral("Unable to save Kelno's options to \"%1\". %2.\nOptions changed in this session are not kept; "
                        "to keep them, make the file writable for this account.")
      .arg(aFileName, aReason);
}

// The handler is set on the class, not on one store, so a single call covers the short-lived store
// objects made by the save functions. It should come before the first save whose refusal is to be
// reported.
void InstallOptionsRefusalReport()
{
  TSettingsStore::SetRefusalHandler([](const QString &aFileName, const QString &aReason) {
    const QString lMessage = OptionsRefusedMessage(aFileName, aReason);
    // Holds its own copy of the message, because a queued call runs after this handler has
    // returned and its arguments are gone.
    const auto lTell = [lMessage] { KelnoDialog(lMessage, mtWarning, MsgDlgButtons({mbOK})); };
    // Without windows the answer is logged at once, also as the program ends.
    if (CommandLineProcessing || HasOption(CommandLineOptions, coNoGUI) || !QCoreApplication::instance()) {
      lTell();
      return;
    }
    // A save may run anywhere, even as a window goes: the box waits for the
    // event loop, which an ending session never reaches again.
    KelnoLogWarning(lMessage, true);
    // Queued on the application object, the box opens in that object's thread even when a worker
    // thread did the saving. The log entry is made beforehand, so a record remains if the event
    // loop never gets to the box.
    QMetaObject::invokeMethod(QCoreApplication::instance(), lTell, Qt::QueuedConnection);
  });
}
