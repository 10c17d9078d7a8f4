/*
 * Describes the explorer's options as a table of controls and holds the rules for checking,
 * storing and applying them. Each entry of kControls reaches its setting through a pair of Get and
 * Set functions, so the loops below handle every option alike. Edits are made in a separate
 * TKelnoSettings: IEOptionsCheck judges it, StoreIEOptions copies what differs into the real
 * settings and gathers the effects, and ApplyIEOptionsOutcome then acts on them. StoreIEOptions
 * does not call IEOptionsCheck, so the caller must do that first. The two default sorts have no
 * Get or Set and are handled by their own functions.
 */
#include "explorer/IEOptionsRules.h"

#include "core/ExplorerServices.h"
#include "core/KelnoDigestZip.h"
#include "core/OptionTable.h"
#include "core/ProgramOptionRanges.h"
#include "database/DataModule1.h"
#include "database/ThumbnailCache.h"
#include "explorer/ExplorerSortCommands.h"
#include "imaging/html_image.h"

#include <algorithm>

namespace {

using K = TKelnoSettings;

const char *const kPageCaptions[] = {"Image Explorer", "Interface", "Titles", "IPTC/EXIF", "Images", "Email"};

// The setting stores the second member and not the row number. IEOptionsListRow finds the row
// again from the value, so rows can change places without altering what saved settings mean.
const TIEOptionsListItem kDoubleClickActions[] = {
    {"Edit with external editor", daExternalEditor},
    {"Image Viewer", daViewFullScreen},
    {"Open with default program", daWindowsOpen},
};
const TIEOptionsListItem kTitle1Storages[] = {
    {"Kelno database", tsKelnoDatabase},
    {"Image file (IPTC Caption field)", tsIPTCCaption},
};
const TIEOptionsListItem kTitle2Storages[] = {
    {"Kelno database", tsKelnoDatabase},
    {"Image file (IPTC Headline field)", tsIPTCHeadline},
};
const TIEOptionsListItem kLinkStorages[] = {
    {"Kelno database", tsKelnoDatabase},
    {"Image file (IPTC Source field)", tsIPTCSource},
};
const TIEOptionsListItem kEmailMethods[] = {
    {"Default desktop email program", esmMAPI},
    {"Default desktop email program, Compose in Kelno", esmMAPISend},
    {"External email server (SMTP)", esmSMTP},
};

// This and the next three rules are plain functions of the settings, so the table can hold them as
// pointers and they can be asked again after each edit.
bool SMTPChosen(const K &s)
{
  return s.EmailSendMethod == esmSMTP;
}
// Builds on SMTPChosen because the authentication setting keeps its value when another email
// method is chosen: still true with esmMAPI, it must not bring up the account and password fields.
bool AuthenticationAsked(const K &s)
{
  return SMTPChosen(s) && s.SMTPRequireAuthentication;
}
bool AutoRotating(const K &s)
{
  return s.EXIFAutoRotate;
}
// Both settings count: with auto-rotate off, the boxes that depend on this rule are off too, even
// if saving the orientation is still ticked.
bool OrientationSaved(const K &s)
{
  return s.EXIFAutoRotate && s.EXIFSaveOrientationOnRotate;
}

// The password is kept scrambled and edited plain.
struct TScrambledPassword {
  // StoreIEOptions compares and copies through this pair, so passwords are compared in plain form
  // and encoded again when stored.
  static QVariant Get(const K &s) { return K8DecodeString(s.SMTPPassword); }
  static void Set(K &s, const QVariant &v) { s.SMTPPassword = K8EncodeString(v.toString()); }
};

// TAccess can be any type with static Get and Set functions: TMemberOf for a setting used as it
// is, or a type such as TScrambledPassword for one that must be converted on the way.
template <class TAccess>
constexpr TIEOptionsControl Control(TIEOptionsPage aPage, const char *aGroup, TIEOptionsControlKind aKind,
                                    const char *aCaption)
{
  TIEOptionsControl c{aPage, aGroup, aKind, aCaption};
  c.Get = &TAccess::Get;
  c.Set = &TAccess::Set;
  return c;
}

// The member pointer is a template argument, so every setting gets its own pair of plain functions
// and the table entry needs no further state.
template <auto M>
constexpr TIEOptionsControl Box(TIEOptionsPage aPage, const char *aGroup, const char *aCaption,
                                uint32_t aEffects = oeNone, TIEOptionsRule aEnabled = nullptr)
{
  TIEOptionsControl c = Control<TMemberOf<M>>(aPage, aGroup, ockBox, aCaption);
  c.Effects = aEffects;
  c.Enabled = aEnabled;
  return c;
}

// A null aInvalidError takes the list out of the check in IEOptionsInvalidSetting, so an unlisted
// value is then not reported.
template <auto M>
constexpr TIEOptionsControl List(TIEOptionsPage aPage, const char *aGroup, const char *aCaption,
                                 std::span<const TIEOptionsListItem> aItems, const char *aInvalidError,
                                 uint32_t aEffects = oeNone)
{
  TIEOptionsControl c = Control<TMemberOf<M>>(aPage, aGroup, ockList, aCaption);
  c.Items = aItems;
  c.InvalidError = aInvalidError;
  c.Effects = aEffects;
  return c;
}

// Page and group are fixed, so this fits only the HTML image options. The limits come from the
// shared option ranges and are not repeated in the table.
template <auto M>
constexpr TIEOptionsControl Spin(const char *aCaption, TOptionRange aRange, int32_t aStep, uint32_t aEffects,
                                 const char *aSuffix = "")
{
  TIEOptionsControl c = Control<TMemberOf<M>>(opImages, "HTML image load options", ockSpin, aCaption);
  c.Min = aRange.Min;
  c.Max = aRange.Max;
  c.Step = aStep;
  c.Effects = aEffects;
  c.Suffix = aSuffix;
  return c;
}

// Sets the Shown rule, where Box sets Enabled.
template <class TAccess>
constexpr TIEOptionsControl EmailEdit(const char *aGroup, TIEOptionsControlKind aKind, const char *aCaption,
                                      TIEOptionsRule aShown)
{
  TIEOptionsControl c = Control<TAccess>(opEmail, aGroup, aKind, aCaption);
  c.Shown = aShown;
  return c;
}

// Get and Set stay unset because a default sort is made of several settings, such as type and
// direction, which one value cannot carry. StoreIEOptions skips such entries and copies the sorts
// itself.
constexpr TIEOptionsControl SortButton(TIEOptionsControlKind aKind, const char *aCaption, const char *aHint)
{
  TIEOptionsControl c{opImageExplorer, "Options", aKind, aCaption};
  c.Hint = aHint;
  return c;
}

constexpr char kSMTPGroup[] = "Outgoing mail server (SMTP)";
constexpr char kEXIFGroup[] = "EXIF information";

// An option added here is stored, and if it is a list with an error text also checked, without
// further code. Its effects must be given in the entry, since StoreIEOptions learns only from them
// what a change makes necessary.
const TIEOptionsControl kControls[] = {
    List<&K::ImageDefaultAction>(opImageExplorer, "Options", "Double click action:", kDoubleClickActions, nullptr),
    SortButton(ockImageSort, "Default images sort:", "Sort images reversed"),
    SortButton(ockFolderSort, "Default folders sort:", "Sort folders reversed"),
    Control<TMemberOf<&K::DefaultImageEditor>>(opImageExplorer, "External image editor", ockFileEdit, "Image editor:"),

    Box<&K::ShowImageHints>(opInterface, "Interface", "Show image hints"),
    Box<&K::ShowEmailImagesHelpPanel>(opInterface, "Interface", "Show help panel in Email Images window"),
    Box<&K::ImageExplorerShowCropRectangles>(opInterface, "Interface", "Show crop areas on thumbnails"),
    Box<&K::ImageExplorerWarnSavingMultipleTitles>(opInterface, "Confirmations",
                                                   "Warn when saving titles to multiple images"),

    List<&K::Title1Storage>(opTitles, "Storage options", "Store Title 1 in:", kTitle1Storages,
                            kTitle1StorageChoices.Unknown, oeRefresh),
    List<&K::Title2Storage>(opTitles, "Storage options", "Store Title 2 in:", kTitle2Storages,
                            kTitle2StorageChoices.Unknown, oeRefresh),
    List<&K::LinkStorage>(opTitles, "Storage options", "Store Link in:", kLinkStorages, kLinkStorageChoices.Unknown,
                          oeRefresh),

    Box<&K::IPTCUpdateFileModifiedTime>(opIPTCEXIF, "IPTC information",
                                        "Update file modification time when editing IPTC information"),
    Box<&K::IPTCConfirmSaving>(opIPTCEXIF, "IPTC information", "Confirm saving IPTC information"),
    Box<&K::JpegCommentUpdateFileModifiedTime>(opIPTCEXIF, "Jpeg comments",
                                               "Update file modification time when editing Jpeg comment"),
    Box<&K::JPEGCommentConfirmSaving>(opIPTCEXIF, "Jpeg comments", "Confirm saving JPEG comments"),
    Box<&K::EXIFAutoRotate>(opIPTCEXIF, kEXIFGroup, "Auto-rotate using EXIF orientation field (Recommended)",
                            oeAutoRotate),
    Box<&K::EXIFSaveOrientationOnRotate>(opIPTCEXIF, kEXIFGroup, "Update EXIF orientation field when rotating", oeNone,
                                         AutoRotating),
    Box<&K::EXIFRotationConfirmSave>(opIPTCEXIF, kEXIFGroup, "Confirm saving EXIF information", oeNone,
                                     OrientationSaved),
    Box<&K::EXIFRotationUpdateFileModified>(opIPTCEXIF, kEXIFGroup,
                                            "Update file modification time when saving the EXIF information", oeNone,
                                            OrientationSaved),

    Spin<&K::HTMLImageWidth>("Width:", kHTMLImageWidthRange, 50, oeWebSnapshots),
    Spin<&K::HTMLImageMinHeight>("Min height:", kHTMLImageHeightRange, 100, oeWebSnapshots),
    Spin<&K::HTMLImageMaxHeight>("Max height:", kHTMLImageHeightRange, 100, oeWebSnapshots),
    Spin<&K::HTMLImageTimeout>("Website load timeout:", kHTMLImageTimeoutRange, 1, oeNone, " Seconds"),
    Box<&K::ShowHTMLImages>(opImages, "", "Show HTML and URL files", oeRefresh),
    Box<&K::ShowMovies>(opImages, "", "Show movies", oeRefresh),

    List<&K::EmailSendMethod>(opEmail, "", "Email method:", kEmailMethods, nullptr),
    EmailEdit<TMemberOf<&K::SMTPServerName>>(kSMTPGroup, ockEdit, "SMTP server name:", SMTPChosen),
    EmailEdit<TMemberOf<&K::SMTPRequireAuthentication>>(kSMTPGroup, ockBox, "My server requires authentication",
                                                        SMTPChosen),
    EmailEdit<TMemberOf<&K::SMTPAccountName>>(kSMTPGroup, ockEdit, "Account name:", AuthenticationAsked),
    EmailEdit<TScrambledPassword>(kSMTPGroup, ockPassword, "Password:", AuthenticationAsked),
    EmailEdit<TMemberOf<&K::SMTPDisplayName>>("Email", ockEdit, "Your name:", SMTPChosen),
    EmailEdit<TMemberOf<&K::SMTPFromEmail>>("Email", ockEdit, "Your email address:", SMTPChosen),
};

// Serves both as the menu and as the list of sort types accepted as the default:
// IEOptionsInvalidSetting reports a type that is absent here. The separators are in the same
// array, so their value must differ from every sort type.
const int32_t kImageSortMenu[] = {
    istName,
    istSize,
    istType,
    istDate,
    istImageAge,
    istSelected,
    kIEOptionsSeparator,
    istTitle1,
    istTitle2,
    istLink,
    kIEOptionsSeparator,
    istWidth,
    istHeight,
    istPixels,
    kIEOptionsSeparator,
    istEXIF,
    istIPTC,
    istJPEGComment,
    kIEOptionsSeparator,
    istCustom,
};
const int32_t kFolderSortMenu[] = {fstName, fstDate, fstFolderTitle, fstSelected, kIEOptionsSeparator, fstCustom};

// Compares as plain integers, so one search serves both sort enumerations.
template <class T> bool InMenu(std::span<const int32_t> aMenu, T aValue)
{
  return std::find(aMenu.begin(), aMenu.end(), int32_t(aValue)) != aMenu.end();
}

} // namespace

std::span<const char *const> IEOptionsPageCaptions()
{
  return kPageCaptions;
}

std::span<const TIEOptionsControl> IEOptionsControls()
{
  return kControls;
}

int IEOptionsListRow(const TIEOptionsControl &aList, int32_t aValue)
{
  // In kEmailMethods, esmSMTP gives row 2; a value not listed gives -1.
  for (size_t i = 0; i < aList.Items.size(); ++i)
    if (aList.Items[i].Value == aValue)
      return int(i);
  return -1;
}

QString IEOptionsInvalidSetting(const TKelnoSettings &aSettings)
{
  // The first problem found is the only one returned: image sort, then folder sort, then the lists
  // in table order. An empty string means that none was found.
  if (!InMenu(kImageSortMenu, aSettings.ImageDefaultSort.SortType))
    return QLatin1String(kImagesSortChoices.Unknown);
  if (!InMenu(kFolderSortMenu, aSettings.FoldersDefaultSortType))
    return QLatin1String(kFoldersSortChoices.Unknown);
  for (const TIEOptionsControl &c : kControls)
    if (c.Kind == ockList && c.InvalidError && IEOptionsListRow(c, c.Get(aSettings).toInt()) < 0)
      return QLatin1String(c.InvalidError);
  return {};
}

std::span<const int32_t> IEOptionsImageSortMenu()
{
  return kImageSortMenu;
}

std::span<const int32_t> IEOptionsFolderSortMenu()
{
  return kFolderSortMenu;
}

QString IEOptionsFolderSortCaption(TFoldersSortType aSortType)
{
  // The menu is asked first, so a sort type that has a command but no place in this menu gets an
  // empty caption.
  const TFolderSortCommand *c = InMenu(kFolderSortMenu, aSortType) ? FindFolderSortCommand(aSortType) : nullptr;
  return c ? QLatin1String(c->Caption) : QString();
}

QString IEOptionsImageSortText(const TImageSortInfo &aSort)
{
  const TImageSortCommand *c = InMenu(kImageSortMenu, aSort.SortType) ? FindImageSortCommand(aSort.SortType) : nullptr;
  if (!c)
    return {};
  QString lText = QLatin1String(c->Caption);
  // A command captioned "EXIF" with the field name "Model" would read "EXIF->Model"; without a
  // field name the caption stands alone.
  if (!aSort.FieldName.isEmpty())
    lText += QStringLiteral("->") + aSort.FieldName;
  return lText;
}

void ChooseIEOptionsImageSort(TImageSortInfo &aSort, TImagesSortType aSortType, const TIEOptionsFieldPicker &aPicker)
{
  // Set before the picker runs and not taken back if it returns false: the new sort type then
  // stays, with an empty field name.
  aSort.SortType = aSortType;
  QString lField;
  if (aSortType == istEXIF || aSortType == istIPTC) {
    // The picker starts from the present field name and may change it in place. Working on a copy
    // keeps aSort unchanged until the picker has answered.
    lField = aSort.FieldName;
    if (!aPicker || !aPicker(aSortType, lField))
      lField.clear();
  }
  // Other sort types clear the name, or IEOptionsImageSortText would go on showing a field that no
  // longer belongs to the sort.
  aSort.FieldName = lField;
}

QString IEOptionsCheck(const TKelnoSettings &aEdited)
{
  // The server settings matter only for SMTP, so with the other email methods they may stay empty.
  if (!SMTPChosen(aEdited))
    return {};
  // A name made of blanks alone counts as empty.
  if (aEdited.SMTPServerName.trimmed().isEmpty())
    return QStringLiteral("Please specify a valid SMTP server name.");
  if (aEdited.SMTPFromEmail.trimmed().isEmpty())
    return QStringLiteral("Please specify a valid email address.");
  return {};
}

TIEOptionsOutcome StoreIEOptions(TKelnoSettings aEdited, TKelnoSettings &aSettings)
{
  // Must come before the loop, so that the limited value is the one compared and stored: a minimum
  // of 800 with a maximum of 600 is stored as 600. The edited settings come by value, so the
  // caller's copy keeps its 800.
  aEdited.HTMLImageMinHeight = std::min(aEdited.HTMLImageMinHeight, aEdited.HTMLImageMaxHeight);
  TIEOptionsOutcome r;
  for (const TIEOptionsControl &c : kControls) {
    if (!c.Get)
      continue;
    const QVariant lValue = c.Get(aEdited);
    // An unchanged option adds no effect, so storing without edits empties no cache.
    if (lValue == c.Get(aSettings))
      continue;
    // Only settings named in the table are written, one by one. Others in aSettings keep their
    // present values, even if they differ from those in the edited copy.
    c.Set(aSettings, lValue);
    // Effects add up over all changed options. A change of ShowMovies asks for a refresh only, one
    // of HTMLImageWidth only marks the web snapshots stale, and one of EXIFAutoRotate sets both
    // the refresh and the auto-rotate flag.
    r.RefreshImageExplorer = r.RefreshImageExplorer || (c.Effects & (oeRefresh | oeAutoRotate));
    r.WebSnapshotsStale = r.WebSnapshotsStale || (c.Effects & oeWebSnapshots);
    r.AutoRotateChanged = r.AutoRotateChanged || (c.Effects & oeAutoRotate);
  }
  // Copied whether changed or not, and without any effect in the outcome: a caller that wants to
  // react to a new default sort must compare it before this call.
  aSettings.ImageDefaultSort = aEdited.ImageDefaultSort;
  aSettings.FoldersDefaultSortType = aEdited.FoldersDefaultSortType;
  aSettings.FoldersDefaultSortReversed = aEdited.FoldersDefaultSortReversed;
  return r;
}

void ApplyIEOptionsOutcome(const TIEOptionsOutcome &aOutcome, TDataModule1 *aDatabase,
                           TFormImageExplorerIntf *aExplorer, TThumbnailCache *aThumbnailCache)
{
  // Each of the three pointers may be null, and its step is then left out. RefreshImageExplorer is
  // not acted on here, so the caller has to see to it.
  if (aOutcome.AutoRotateChanged && aDatabase)
    aDatabase->ResetRotationFieldForEXIFImages();
  if (aOutcome.WebSnapshotsStale)
    HTMLImage_EmptyCache();
  // What follows is needed only for auto-rotate; stale web snapshots alone leave the thumbnail
  // cache as it is.
  if (!aOutcome.AutoRotateChanged)
    return;
  // Comes before the thumbnail cache is cleared, so that the explorer's running work is told to
  // stop before the cache database is made anew.
  if (aExplorer)
    aExplorer->KillAllProcesses();
  if (aThumbnailCache)
    aThumbnailCache->ClearAllAndRecreateDB();
}
