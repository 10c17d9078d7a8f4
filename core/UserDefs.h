/*
 * Holds the numbered choices, small records and remembered window places that several parts of the
 * program share. Each enum spells out its members' values on an int32_t base, so a choice can be
 * stored as a plain number and cast back. The records take their defaults from their fields; sort
 * and folder records compare with a defaulted ==, while versions are ordered by
 * CompareFileVersionInfo. The window settings live in one global object, and the assertions at the
 * end pin a few of the stored numbers.
 */
#pragma once
// Enumerations and records shared by several subsystems. Their ordinals are
// stored in gallery files, the options and the image database: never reorder.

#include <QString>
#include <cstdint>

// With a fixed int32_t base, a cast from a stored number is well defined even when no member has
// that value. Code that reads such a number must check its range itself, and a switch over it can
// match no case.
enum TGalleryStyle : int32_t { gsStandard = 0, gsFrames = 1, gsPopup = 2, gsLightbox = 3, gsFancybox = 4 };
enum TFramePosition : int32_t { fpLeft = 0, fpRight = 1, fpTop = 2, fpBottom = 3 };
enum TFrameBorderStyle : int32_t { fbsNone = 0, fbsStandard = 1, fbsResizeable = 2 };
enum TTargetFolderType : int32_t { tftSourceFolder = 0, tftSubFolder = 1, tftOther = 2 };
enum TFileLocationType : int32_t { flTargetFolder = 0, flSubfolder = 1, flUserDefined = 2 };
// "None" has no common number among these enums: it is 3 here, 4 in TTitleLocation and 0 in
// TImageLinkType. A zeroed value is therefore not always "none"; here it means sslEmbedded.
enum TStyleSheetsLocationType : int32_t { sslEmbedded = 0, sslHTMLFolder = 1, sslUserDefined = 2, sslNone = 3 };
// 5 and 6 occur only in old gallery files and are converted when read.
enum TThumbnailLinkType : int32_t {
  tltImages = 0,
  tltImagePages = 1,
  tltOriginals = 2,
  tltNone = 3,
  tltCustomLink = 4,
  tltOLDImagePagesPopup = 5,
  tltOLDImagesPopup = 6,
  // Follows the two old values rather than filling their places, so a stored 5 or 6 can still be
  // told apart and converted.
  tltImagePagesOriginal = 7
};
enum TImageLinkType : int32_t {
  iltNone = 0,
  iltNextImage = 1,
  iltIndex = 2,
  iltOriginalFile = 3,
  iltCustomLink = 4,
  iltCloseWindow = 5,
  iltNextImageLastIndex = 6
};
enum TThumbnailLinkSource : int32_t { tlsThumbnailAndTitle = 0, tlsThumbnailOnly = 1, tlsTitleOnly = 2 };
enum TImagePageFileNameType : int32_t { ipfUserDefined = 0, ipfImage = 1 };
// These enums are unscoped, so their members share one namespace with those of the other enums
// here. The prefix tl is also used by TTwitterLayout, and fl by both TFileLocationType and
// TFacebookLayout; a new member must not repeat a name from either.
enum TTitleLocation : int32_t {
  tlTop = 0,
  tlBottom = 1,
  tlLeft = 2,
  tlRight = 3,
  tlNone = 4,
  tlLeftWrapped = 5,
  tlRightWrapped = 6
};
enum THtmlAlign : int32_t { haDefault = 0, haLeft = 1, haCenter = 2, haRight = 3, haJustify = 4 };
enum THTMLVAlign : int32_t { hvDefault = 0, hvTop = 1, hvMiddle = 2, hvBottom = 3, hvBaseLine = 4 };
enum TTableBorderStyle : int32_t {
  tbsAll = 0,
  tbsInside = 1,
  tbsBelow = 2,
  tbsInsideHorizontal = 3,
  tbsAroundCells = 4,
  tbsAroundCellsAndTable = 5
};
enum TTableColorPatern : int32_t {
  cpSingleColor = 0,
  cpHorStripes = 1,
  cpVertStripes = 2,
  cpChecked = 3,
  cpNone = 4,
  cpSingleColorCellsOnly = 5
};
enum TAutoScrollSpeed : int32_t { assVerySlow = 0, assSlow = 1, assMedium = 2, assFast = 3, assVeryFast = 4 };
enum TSlideShowEnd : int32_t { seIndex = 0, seRestart = 1, seStop = 2 };
enum TPopupSizeType : int32_t { pstFixed = 0, pstAuto = 1, pstFullScreen = 2 };
enum TPopupPosition : int32_t { ppDefault = 0, ppScreenCenter = 1 };
enum THTMLTarget : int32_t { htFrame = 0, htWindow = 1, htNewWindow = 2 };
enum TPrintService : int32_t { psShutterFly = 0, psPhotoColor = 1 };
enum TKelnoTemplatesType : int32_t { attNone = 0, attSimple = 1, attAdvanced = 2 };
enum THTMLEditorType : int32_t { hetWindowsDefault = 0, hetOther = 1 };
enum TShowButtonBrowser : int32_t {
  sbbDefault = 0,
  sbbBrowser1 = 1,
  sbbBrowser2 = 2,
  sbbBrowser3 = 3,
  sbbBrowser4 = 4
};
enum TTitleStorage : int32_t { tsKelnoDatabase = 0, tsIPTCCaption = 1, tsIPTCHeadline = 2, tsIPTCSource = 3 };
// istWeDoNotUseThisOne only keeps the numbering of the members after it.
enum TImagesSortType : int32_t {
  istCustom = 0,
  istName = 1,
  istSize = 2,
  istDate = 3,
  istType = 4,
  istTitle1 = 5,
  istTitle2 = 6,
  istWeDoNotUseThisOne = 7,
  istSelected = 8,
  istLink = 9,
  istHeight = 10,
  istWidth = 11,
  istPixels = 12,
  istEXIF = 13,
  istIPTC = 14,
  istJPEGComment = 15,
  istImageAge = 16
};
// Numbered apart from TImagesSortType: date is 2 here and 3 there, selected 4 here and 8 there.
// Translate between the two by name, never by a cast.
enum TFoldersSortType : int32_t { fstCustom = 0, fstName = 1, fstDate = 2, fstFolderTitle = 3, fstSelected = 4 };
enum TLoadDBInfo : int32_t { ldiAll = 0, ldiSelectedOnly = 1 };
// The values are not bits: ctThumbnail | ctImage is 1, which is ctImage and not ctAll.
enum TCropType : int32_t { ctThumbnail = 0, ctImage = 1, ctAll = 2 };
enum TImageViewType : int32_t { ivtThumbs = 0, ivtGrid = 1 };
enum TImageDefaultAction : int32_t { daWindowsOpen = 0, daViewFullScreen = 1, daExternalEditor = 2 };
enum TCaseOption : int32_t { coLower = 0, coUpper = 1, coTitle = 2, coTitleWord = 3 };
enum TSelectFiles : int32_t { sfAll = 0, sfSelected = 1, sfChecked = 2 };
enum TScreenshotCaptureArea : int32_t { ssaFullScreen = 0, ssaActiveWindow = 1 };
enum TScreenshotCaptureMethod : int32_t { sscHotkey = 0, sscTimer = 1 };
enum TEmailSendMethod : int32_t { esmMAPI = 0, esmMAPISend = 1, esmSMTP = 2 };
enum TEmailImageSize : int32_t { eisSmall = 0, eisMedium = 1, eisLarge = 2, eisFull = 3, eisXL = 4 };
enum TWebActionErrorType : int32_t { aaetNone = 0, aaetWarning = 1, aaetError = 2 };

enum TWebActionType : int32_t {
  watNoAction = 0,
  watGetImageInfo = 1,
  watGetCategoryInfo = 2,
  watCreateThumbnails = 3,
  watCreateCategoryThumbnails = 4,
  watModifyImages = 5,
  watCreateHTML = 6,
  watRunBefore = 7,
  watRunAfter = 8
};
// A set of TWebActionType: member n is bit n.
using TActionTypeSet = uint32_t;
// Builds sets to be joined with | and tested with &. watCreateHTML is 6, so its bit is 64;
// together with watRunAfter (8, bit 256) the set is 320. watNoAction has a bit too, 1, so the
// empty set is 0 and not ActionBit(watNoAction).
constexpr TActionTypeSet ActionBit(TWebActionType a)
{
  // The 1 is made unsigned and 32 bits wide before the shift, so a member's value must stay below
  // 32.
  return TActionTypeSet(1) << a;
}

// Stored by the page generator's settings.
enum TCSSBorderStyle : int32_t {
  cbsSolid = 0,
  cbsDotted = 1,
  cbsDashed = 2,
  cbsDouble = 3,
  cbsGroove = 4,
  cbsRidge = 5
};
enum TFacebookLayout : int32_t { flStandard = 0, flButtonCount = 1, flBoxCount = 2 };
enum TTwitterLayout : int32_t { tlNoCount = 0, tlHorizontalCount = 1, tlVerticalCount = 2 };
enum TGooglePlusLayout : int32_t { gpSmall = 0, gpMedium = 1, gpStandard = 2, gpTall = 3 };

struct TImageSortInfo {
  // The default is by name, not the zero member istCustom.
  TImagesSortType SortType = istName;
  bool Reversed = false;
  QString FieldName; // EXIF or IPTC field for istEXIF / istIPTC
  // FieldName counts even when SortType does not use it, so a name left over from an EXIF sort
  // makes two otherwise equal sorts differ.
  bool operator==(const TImageSortInfo &) const = default;
};

// No custom place in a folder's order.
constexpr int32_t NoSortInteger = 2147483647;

struct TFolderInfo {
  int32_t ID = 0;
  QString DefaultImage;
  QString FullName;
  QString Title;
  TImageSortInfo ImageSort;
  TFoldersSortType FoldersSortType = fstName;
  bool FoldersSortReversed = false;
  bool Selected = false;
  // The largest int32_t: in ascending order, folders without a place of their own come after every
  // folder with a smaller number.
  int32_t SortInteger = NoSortInteger;
  QString StyleFullFileName;
  // Compares all the fields, ImageSort through its own ==. ID and Selected count as well, so two
  // records of one folder differ once only the selection has changed.
  bool operator==(const TFolderInfo &) const = default;
};

// All zeros is also what GetFileVersionInt returns for a file other than the running program, so
// it compares as older than any version with a positive first field.
struct TFileVersionInfo {
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Release = 0;
  int32_t Build = 0;
};

// 1 when a is newer, -1 when older, 0 when equal; compared field by field.
int CompareFileVersionInfo(const TFileVersionInfo &a, const TFileVersionInfo &b);

// The remembered place of the windows; positions and sizes in screen pixels.
struct TFormSettings {
  bool ImageExplorerFullScreen = false;
  bool ImageExplorerMaximized = false;
  // Everything here starts at 0 or false. A position of 0, 0 may thus be a real place or one never
  // set, while a width or height of 0 shows that no size has been stored.
  int32_t ImageExplorerMaxLeft = 0, ImageExplorerMaxTop = 0, ImageExplorerLeft = 0, ImageExplorerTop = 0,
          ImageExplorerWidth = 0, ImageExplorerHeight = 0, ImageExplorerSidepanelWidth = 0;

  bool FormViewerFullScreen = false;
  int32_t FormViewerLeft = 0, FormViewerTop = 0, FormViewerMaxedLeft = 0, FormViewerMaxedTop = 0, FormViewerWidth = 0,
          FormViewerHeight = 0;

  // Not a place but a remembered choice, like the sort, stay-on-top and e-mail size fields further
  // down.
  TCropType CropType = ctThumbnail;
  int32_t FormCropLeft = 0, FormCropTop = 0, FormCropWidth = 0, FormCropHeight = 0;

  int32_t ImageExifLeft = 0, ImageExifTop = 0, ImageExifWidth = 0, ImageExifHeight = 0;
  bool ImageExifStayOnTop = false;
  bool ImageExifHideUnknown = false;

  int32_t ImageIPTCLeft = 0, ImageIPTCTop = 0, ImageIPTCTemplatesLeft = 0, ImageIPTCTemplatesTop = 0,
          ImageIPTCTemplatesHeight = 0, ImageIPTCTemplatesWidth = 0;

  int32_t ImageJpegCommentLeft = 0, ImageJpegCommentTop = 0;

  // Height stands before width here and the other way round in other groups, and the left and top
  // pairs below change order too. Set the fields by name; a positional initializer would easily
  // swap them.
  int32_t EmailWindowLeft = 0, EmailWindowTop = 0, EmailWindowHeight = 0, EmailWindowWidth = 0;
  TEmailImageSize EmailImageSize = eisSmall;
  int32_t EmailComposeWindowLeft = 0, EmailComposeWindowTop = 0, EmailComposeWindowHeight = 0,
          EmailComposeWindowWidth = 0;

  int32_t FormActionProgressWidth = 0, FormActionProgressHeight = 0;

  int32_t RenameFormLeft = 0, RenameFormTop = 0, DataMoverFormLeft = 0, DataMoverFormTop = 0, ScreenshotFormLeft = 0,
          ScreenshotFormTop = 0;

  int32_t MainFormLeft = 0, MainFormTop = 0;

  int32_t FormTemplatesLeft = 0, FormTemplatesTop = 0, FormThumbnailOptionsLeft = 0, FormThumbnailOptionsTop = 0,
          FormThumbnailCropLeft = 0, FormThumbnailCropTop = 0, FormImagePropsLeft = 0, FormImagePropsTop = 0,
          FormHTMLPageOptionsTop = 0, FormHTMLPageOptionsLeft = 0, FormFileLocationsTop = 0, FormFileLocationsLeft = 0,
          FormNavigationTop = 0, FormNavigationLeft = 0, FormIndexAdvOptionsTop = 0, FormIndexAdvOptionsLeft = 0,
          FormImagePagesAdvTop = 0, FormImagePagesAdvLeft = 0, FormImageTitlesTop = 0, FormImageTitlesLeft = 0,
          FormGalleryStyleTop = 0, FormGalleryStyleLeft = 0, FormImageLogoTop = 0, FormImageLogoLeft = 0,
          FormSlideShowTop = 0, FormSlideShowLeft = 0, FormFontTop = 0, FormFontLeft = 0;

  int32_t FormMultiFoldersLeft = 0, FormMultiFoldersTop = 0, FormMultiFoldersWidth = 0, FormMultiFoldersHeight = 0;

  bool FormSelectExifSortByName = false;
  int32_t FormSelectExifFieldsWidth = 0, FormSelectExifFieldsHeight = 0, FormSelectIPTCFieldsWidth = 0,
          FormSelectIPTCFieldsHeight = 0;

  int32_t FormSubcategoriesOptionsTop = 0, FormSubcategoriesOptionsLeft = 0;
};

// One object for the whole program, defined in UserDefs.cpp and changed without any lock. Its
// defaults are all constants, so it is ready before other globals run their constructors.
extern TFormSettings FormSettings;

// Renumbering these members stops the build instead of giving stored files another meaning. The
// other enums have no such guard.
static_assert(istWeDoNotUseThisOne == 7 && istSelected == 8 && istImageAge == 16);
static_assert(tltOLDImagePagesPopup == 5 && tltOLDImagesPopup == 6);
static_assert(NoSortInteger == 2147483647);
