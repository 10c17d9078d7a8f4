/*
 * Fills the global Settings from an INI file already in memory, for a gallery, a style or a
 * navigation preset. The settings table drives most of the work: each row that belongs in the file
 * is read by its type, with the value held so far as its default. A gallery read resets everything
 * first, while a style is laid over what is there. The passes after the table translate keys of
 * early files, check picture names and drop values that do not hold. They look at what the table
 * pass left in Settings, so they must stay behind it.
 */
#include "core/KelnoFiles.h"

#include "core/CSSStyle.h"
#include "core/GalleryFileService.h"
#include "core/IniFiles64.h"
#include "core/IniMemo.h"
#include "core/KelnoFileRows.h"
#include "core/KelnoOldFiles.h"
#include "core/KelnoUtils.h"
#include "core/ProgramOptionRanges.h"
#include "core/PublishLocation.h"
#include "core/TargetPaths.h"
#include "core/twshared/TwUtils.h"

#include <algorithm>

namespace {

const QString kHTML = QStringLiteral("HTML");
const QString kImages = QStringLiteral("Images");

// Rows whose reading the rules below own entirely.
bool ReadByRule(const TSettingDef &d)
{
  // Hooks and chains have no single value that ReadRow could take. The index prefix is plain text,
  // but a blank one must not replace the prefix held, so ReadGalleryFileNames reads it with that
  // test.
  const QLatin1String lName(d.Name);
  return d.Type == stHook || d.Type == stChain || lName == QLatin1String("IndexFileNamePrefix");
}

// The default handed to each read is the row's present value, so a missing key leaves the row
// alone. After a reset that is the reset value; for a style or a preset it is what the gallery
// held before.
void ReadRow(const TMemIniFile64 &aIni, const TSettingDef &d)
{
  const QString lSection = QLatin1String(d.Section);
  const QString lKey = QLatin1String(d.Key);
  switch (d.Type) {
  case stText:
    d.SetText(Settings, IsRunCommandRow(d) ? ReadIniText(aIni, lSection, lKey, d.GetText(Settings))
                                           : aIni.ReadString(lSection, lKey, d.GetText(Settings)));
    // The row has been set by now, so GetText gives the command taken in place of the unread
    // section. The entry keeps the row's address, not a copy of the row.
    if (IsRunCommandRow(d) && IniTextSectionUnread(aIni, lSection, lKey))
      UnreadCommandSections().append({&d, d.GetText(Settings), !aIni.ValueExists(lSection, lKey)});
    break;
  case stBool: d.SetOrdinal(Settings, aIni.ReadBool(lSection, lKey, d.GetOrdinal(Settings) != 0) ? 1 : 0); break;
  // Enums and link types are stored as their number, so renumbering an enum changes the meaning of
  // files already saved.
  case stInt:
  case stEnum:
  case stLinkType: d.SetOrdinal(Settings, aIni.ReadInteger(lSection, lKey, d.GetOrdinal(Settings))); break;
  case stMemo: {
    // Starts from the present text and is stored only when LoadIniMemo reports that it found one.
    QString lText = d.GetText(Settings);
    if (LoadIniMemo(aIni, lSection, lText))
      d.SetText(Settings, lText);
    break;
  }
  case stStyle:
    if (aIni.SectionExists(lSection))
      LoadCSSFontStyle(aIni, lSection, d.Style(Settings));
    break;
  // OpenNavigationData does not ask ReadByRule, so a chain or hook row with the navigation flag
  // would end here and be passed over.
  default: break;
  }
}

// ---- gallery-only keys

void ReadGalleryFolders(const TMemIniFile64 &aIni)
{
  const QString lGeneral = QStringLiteral("General");
  GalleryFileService().SetSourceFolder(aIni.ReadString(lGeneral, QStringLiteral("SourceFolder"), QString()));
  Settings.TargetFolder = aIni.ReadString(lGeneral, QStringLiteral("TargetFolder"), QString());
  Settings.TargetSubFolder = aIni.ReadString(lGeneral, QStringLiteral("TargetSubFolder"), QString());
  // Files with only the yes/no key: true gives tftSourceFolder, false gives tftOther. This runs
  // before the table pass, where the row for the missing TargetFolderType takes the value set here
  // as its default. When both keys are there, TargetFolderType wins.
  if (!aIni.ValueExists(lGeneral, QStringLiteral("TargetFolderType"))
      && aIni.ValueExists(lGeneral, QStringLiteral("TargetIsSource")))
    Settings.TargetFolderType =
        aIni.ReadBool(lGeneral, QStringLiteral("TargetIsSource"), true) ? tftSourceFolder : tftOther;
}

// A file without a subfolder name (one written by hand) would have the
// gallery replace the user's own pages in the picture folder: no name stands
// for the one the designer gives.
void DefaultSubFolderNames()
{
  // Called after the table pass, so that a blank name which came from the file is caught too.
  Settings.TargetSubFolder = GallerySubFolderName(Settings.TargetSubFolder);
  Settings.MFTargetSubFolder = GallerySubFolderName(Settings.MFTargetSubFolder);
}

void ReadGalleryFileNames(const TMemIniFile64 &aIni)
{
  // The older ImagesSubfolder key counts only when the file has no ImagesLocation; with neither
  // key the present location stays.
  if (!aIni.ValueExists(QStringLiteral("File Locations"), QStringLiteral("ImagesLocation")))
    Settings.ImagesLocation = aIni.ReadString(kImages, QStringLiteral("ImagesSubfolder"), Settings.ImagesLocation);
  if (Settings.IndexFrameThumbnailLinkTarget.isEmpty())
    Settings.IndexFrameThumbnailLinkTarget = QStringLiteral("_top");
  // The default is empty here, so a missing key and a blank one look the same and both keep the
  // prefix held. Any other prefix is taken as written, with its outer blanks.
  const QString lPrefix = aIni.ReadString(kHTML, QStringLiteral("IndexFileNamePrefix"), QString());
  if (!lPrefix.trimmed().isEmpty())
    Settings.IndexFileNamePrefix = lPrefix;
}

// ---- titles and captions of early files

// aTarget from aSection/aKey when the current place (aHasCurrent) is empty.
void Fallback(const TMemIniFile64 &aIni, bool aHasCurrent, const QString &aSection, const char *aKey, QString &aTarget)
{
  if (!aHasCurrent && aIni.ValueExists(aSection, QLatin1String(aKey)))
    aTarget = aIni.ReadString(aSection, QLatin1String(aKey), aTarget);
}

void ReadTitleFallbacks(const TMemIniFile64 &aIni)
{
  // There are two tests for "the file has the current form": titles and tooltips have a section of
  // their own, while the page caption and the quick list title are keys under HTML.
  auto lHasSection = [&](const char *aName) { return aIni.SectionExists(QLatin1String(aName)); };
  auto lHasHTMLKey = [&](const char *aKey) { return aIni.ValueExists(kHTML, QLatin1String(aKey)); };
  Fallback(aIni, lHasSection("GalleryTitle"), kHTML, "IndexTitle", Settings.GalleryTitle);
  Fallback(aIni, lHasSection("ThumbnailTitle"), kImages, "ThumbTitleFormat", Settings.ThumbnailTitle);
  Fallback(aIni, lHasSection("ThumbnailTooltip"), QStringLiteral("Thumbnails"), "ThumbAltTitleFormat",
           Settings.ThumbnailTooltip);
  Fallback(aIni, lHasSection("ImageTitle"), kImages, "ImageTitleFormat", Settings.ImageTitle);
  Fallback(aIni, lHasSection("ImageTooltip"), kImages, "ImageAltTitleFormat", Settings.ImageTooltip);
  Fallback(aIni, lHasHTMLKey("ImagePageCaption"), kImages, "ImagePageHTMLTitleFormat", Settings.ImagePageCaption);
  Fallback(aIni, lHasHTMLKey("ImageQuickListTitle"), kImages, "ImageQLTitleFormat", Settings.ImageQuickListTitle);
  if (lHasHTMLKey("IndexPageCaption") && aIni.ReadBool(kHTML, QStringLiteral("PageCaptionIsGalleryTitle"), false))
    Settings.IndexPageCaption = QStringLiteral("<GalleryTitle>");
}

void ReadTemplateType(const TMemIniFile64 &aIni, bool aIsStyle)
{
  if (aIni.ValueExists(QStringLiteral("Template"), QStringLiteral("KelnoTemplatesType")) || aIsStyle)
    return;
  // Needs the two template switches from the table pass. One of them on is enough for attSimple;
  // both off gives attNone. A style without the key leaves the type as it is.
  Settings.KelnoTemplatesType = Settings.UseIndexTemplate || Settings.UseImageTemplate ? attSimple : attNone;
}

// Text styles that early files kept as font keys.
void ReadOldTextStyles(const TMemIniFile64 &aIni)
{
  struct TOldStyle {
    const char *Section;
    const char *Prefix;
    TCSSStyle TKelnoSettings::*Style;
  };
  static const TOldStyle kOldStyles[] = {
      {"gallerytitlestyle", "PageTitleFont", &TKelnoSettings::GalleryTitle_style},
      {"thumbnailtitlestyle", "ThumbnailFont", &TKelnoSettings::ThumbnailTitle_style},
      {"imagetitlestyle", "ImageTitleFont", &TKelnoSettings::ImageTitle_style},
      {"navigationtextstyle", "NavFont", &TKelnoSettings::NavigationText_style},
  };
  for (const TOldStyle &s : kOldStyles) {
    // A current section wins outright; the old font keys are not mixed into it.
    if (aIni.SectionExists(QLatin1String(s.Section)))
      continue;
    // The key names are put together from the prefix: "NavFont" gives NavFontFace, NavFontSize,
    // NavFontBold and NavFontItalic.
    const QString lPrefix = QLatin1String(s.Prefix);
    LoadCSSFontStyleFromOldFile(aIni, lPrefix + QStringLiteral("Face"), lPrefix + QStringLiteral("Size"),
                                lPrefix + QStringLiteral("Bold"), lPrefix + QStringLiteral("Italic"),
                                Settings.*s.Style);
  }
}

// Pictures named in a file that was moved between computers are looked for
// in the program's own folders.
void CheckPictureNames()
{
  for (QString *p : {&Settings.IndexBannerTopImage, &Settings.IndexBannerBottomImage, &Settings.ImageBannerTopImage,
                     &Settings.ImageBannerBottomImage})
    BannerImageCheck(*p);
  for (QString *p : {&Settings.IndexBackground, &Settings.TableBackground, &Settings.ImageBackground})
    BackgroundImageCheck(*p);
  ButtonImageCheck(Settings.PrintServiceLinkButton);
}

void CheckNavigationButtons()
{
  for (const TSettingDef &d : GallerySettingsTable())
    if (IsNavigationButtonRow(d)) {
      // ButtonImageCheck works on the string it is given, so the name goes through a local copy
      // and has to be set back. The writer stores a shipped button by its bare name, and this is
      // where that name is looked up again.
      QString lName = d.GetText(Settings);
      ButtonImageCheck(lName);
      d.SetText(Settings, lName);
    }
}

// Title places: current key, else the early top/bottom switches.
void ReadTitleLocation(const TMemIniFile64 &aIni, const QString &aSection, const char *aKey, const char *aOldBottom,
                       const char *aOldTop, bool aIsStyle, TTitleLocation &aLocation)
{
  if (aIni.ValueExists(aSection, QLatin1String(aKey)))
    return;
  // Bottom is asked first, so it wins when both switches are on; top alone gives tlTop. With
  // neither, a gallery gets tlBottom and a style keeps the place already set.
  if (aIni.ReadBool(kHTML, QLatin1String(aOldBottom), false))
    aLocation = tlBottom;
  else if (aIni.ReadBool(kHTML, QLatin1String(aOldTop), false))
    aLocation = tlTop;
  else if (!aIsStyle)
    aLocation = tlBottom;
}

void ReadEarlyLayout(const TMemIniFile64 &aIni, bool aIsStyle)
{
  ReadTitleLocation(aIni, QStringLiteral("ThumbNail"), "ThumbnailTitleLocation", "ThumbTitleBottom", "ThumbTitleTop",
                    aIsStyle, Settings.ThumbnailTitleLocation);
  ReadTitleLocation(aIni, QStringLiteral("Image"), "ImageTitleLocation", "TitleBottom", "TitleTop", aIsStyle,
                    Settings.ImageTitleLocation);
  if (!aIni.ValueExists(kHTML, QStringLiteral("PreloadImages")) && !aIsStyle)
    Settings.PreloadImages = aIni.ReadBool(kHTML, QStringLiteral("SlideShowPreloadImages"), Settings.PreloadImages);
  // The missing FramePosition key alone decides here, for a style as well as for a gallery.
  if (!aIni.ValueExists(kHTML, QStringLiteral("FramePosition")))
    LoadBefore8StyleSettings(aIni);
}

void ClearInvalidColor(QString &aColor)
{
  // An empty colour is left as it is; one that is not valid becomes empty too, so later code meets
  // only those two cases.
  if (!aColor.isEmpty() && !IsValidHTMLColor(aColor))
    aColor.clear();
}

// Early files chose a sharpening filter; now sharpening has its own value.
void ReadSharpening(const TMemIniFile64 &aIni, bool aIsStyle, const char *aSection, const char *aValueKey,
                    TGraphicFilter &aFilter, int32_t &aValue, int32_t aSharpen, int32_t aSharpenMore)
{
  // The old filter is turned into a strength only for a gallery that has no value key; a stored
  // value is never overwritten.
  const bool lHasValue = aIni.ValueExists(QLatin1String(aSection), QLatin1String(aValueKey));
  if (!lHasValue && !aIsStyle) {
    if (aFilter == gfSharpen)
      aValue = aSharpen;
    else if (aFilter == gfSharpenMore)
      aValue = aSharpenMore;
  }
  // Has to follow the conversion above, which still needs the old filter. It runs whether or not a
  // value was converted, so neither sharpening filter is left in aFilter.
  if (aFilter == gfSharpen || aFilter == gfSharpenMore)
    aFilter = gfNone;
}

void ReadEffectChains(const TMemIniFile64 &aIni, bool aIsStyle)
{
  struct TChainPlace {
    TEffectChainHolder TKelnoSettings::*Chain;
    const char *Section;
    bool AlwaysRead;
    TEarlyEffect EarlyBorder;
  };
  static const TChainPlace kChains[] = {
      {&TKelnoSettings::ThumbnailEffects, "ThumbnailBorder", false, eeThumbnailBorder},
      {&TKelnoSettings::ThumbnailEffectsMovies, "ThumbnailEffectsMovies", true, eeThumbnailBorder},
      {&TKelnoSettings::ThumbnailEffectsSubCategories, "ThumbnailEffectsSubCategories", true, eeThumbnailBorder},
      {&TKelnoSettings::ImageEffects, "ImageBorder", false, eeImageBorder},
  };
  for (const TChainPlace &c : kChains) {
    // There is no chain object when the program runs without an effect model; the chain's keys are
    // then passed over.
    TEffectChain *lChain = (Settings.*c.Chain).Get();
    if (!lChain)
      continue;
    const QString lSection = QLatin1String(c.Section);
    // A chain marked AlwaysRead is loaded even when its section is missing. The others then fall
    // back on the early border keys, and only for a gallery: a style without the section leaves
    // the chain alone.
    if (c.AlwaysRead || aIni.SectionExists(lSection))
      lChain->LoadFromIni(aIni, lSection);
    else if (!aIsStyle)
      lChain->AddEarlyEffect(aIni, c.EarlyBorder);
  }
  // Text and logo are asked for separately from the border, so they are added also when the
  // ImageBorder section was loaded, and for styles too.
  if (TEffectChain *lImage = Settings.ImageEffects.Get()) {
    const QString lImageSection = QStringLiteral("Image");
    if (aIni.ValueExists(lImageSection, QStringLiteral("AddImageText")))
      lImage->AddEarlyEffect(aIni, eeImageText);
    if (aIni.ValueExists(lImageSection, QStringLiteral("AddImageLogo")))
      lImage->AddEarlyEffect(aIni, eeImageLogo);
  }
}

void ClearInvalidSizes()
{
  // A height such as "80%" is cleared as a whole, while "600" stays.
  if (Settings.ImageHeight.contains(QLatin1Char('%')))
    Settings.ImageHeight.clear();
  // A unit means nothing without a size; only a size that is there but no
  // style size drops it, so an empty size keeps the file unchanged.
  struct TSize {
    const QString *Size;
    QString *Unit;
  };
  const TSize lSizes[] = {
      {&Settings.IndexPageTableWidth, &Settings.IndexPageTableWidthUnit},
      {&Settings.IndexPageCellWidth, &Settings.IndexPageCellWidthUnit},
      {&Settings.IndexPageCellHeight, &Settings.IndexPageCellHeightUnit},
  };
  // The size text itself stays as written; only its unit is dropped.
  for (const TSize &s : lSizes)
    if (!s.Size->trimmed().isEmpty() && !IsValidStyleSize(*s.Size))
      s.Unit->clear();
}

void ReadOldLinkTypes()
{
  // The old values arrive through the table pass as plain numbers, so these two enumerators must
  // keep their places in the enum although they are replaced here at once.
  if (Settings.S_TN.LinkType == tltOLDImagePagesPopup)
    Settings.S_TN.LinkType = tltImagePages;
  else if (Settings.S_TN.LinkType == tltOLDImagesPopup)
    Settings.S_TN.LinkType = tltImages;
}

// A hand-written centre outside the picture would leave most of each
// thumbnail blank, while the crop window shows the value held.
void HoldCropCentres()
{
  // A centre beyond either end of kCropCenterRange takes that end; the ends themselves are
  // allowed.
  for (int32_t *p : {&Settings.ThumbCropToFitXCenter, &Settings.ThumbCropToFitYCenter})
    *p = std::clamp(*p, kCropCenterRange.Min, kCropCenterRange.Max);
}

void ClearDefaultColors()
{
  // The comparison is exact, capital letter included. The word becomes an empty string, the same
  // form ClearInvalidColor leaves behind.
  for (QString *p :
       {&Settings.TableBGColor, &Settings.TableBGColor2, &Settings.IndexBGColor, &Settings.IndextextColor,
        &Settings.IndexlinkColor, &Settings.IndexvlinkColor, &Settings.IndexalinkColor, &Settings.ImageBGColor,
        &Settings.ImagetextColor, &Settings.ImagelinkColor, &Settings.ImagevlinkColor, &Settings.ImagealinkColor})
    if (*p == QLatin1String("Default"))
      p->clear();
}

} // namespace

QList<TUnreadCommandSection> &UnreadCommandSections()
{
  // One list for the whole program, handed out by reference so that callers can change it. ReadRow
  // adds to it, a gallery read empties it first, and a style read adds to what is there. Saving
  // the gallery, other than to a temporary file, empties it as well.
  static QList<TUnreadCommandSection> sSections;
  return sSections;
}

void ReadKelnoSettings(const TMemIniFile64 &aIniFile, bool aIsStyle)
{
  if (!aIsStyle) {
    // All three steps come before the first row: ReadRow falls back on present values, so without
    // the reset the previous gallery would show through wherever this file lacks a key.
    UnreadCommandSections().clear();
    ResetAllGallerySettings();
    ReadGalleryFolders(aIniFile);
  }
  for (const TSettingDef &d : GallerySettingsTable())
    if (RowInKelnoFile(d, aIsStyle) && !ReadByRule(d))
      ReadRow(aIniFile, d);
  if (!aIsStyle) {
    DefaultSubFolderNames();
    ReadGalleryFileNames(aIniFile);
    LoadPublishLocationDataFromIniFile(aIniFile, false);
  }
  ReadTitleFallbacks(aIniFile);
  ReadTemplateType(aIniFile, aIsStyle);
  ReadOldTextStyles(aIniFile);
  CheckPictureNames();
  CheckNavigationButtons();
  ReadEarlyLayout(aIniFile, aIsStyle);
  ClearInvalidColor(Settings.ThumbnailBackgroundColor);
  ClearInvalidColor(Settings.ImageBackgroundHTMLColor);
  ReadEffectChains(aIniFile, aIsStyle);
  // With no stored value, thumbnails set to gfSharpen get 6 and to gfSharpenMore 8; the images
  // below get 7 and 9.
  ReadSharpening(aIniFile, aIsStyle, "ThumbNail", "ThumbnailSharpenValue", Settings.ThumbGraphicFilter,
                 Settings.ThumbnailSharpenValue, 6, 8);
  ReadSharpening(aIniFile, aIsStyle, "Images", "ImageSharpenValue", Settings.ImageGraphicFilter,
                 Settings.ImageSharpenValue, 7, 9);
  // These cleaning passes come last so that they also see what the early keys brought in.
  ClearInvalidSizes();
  ReadOldLinkTypes();
  ClearDefaultColors();
  HoldCropCentres();
}

void OpenNavigationData(const TMemIniFile64 &aConfigFile)
{
  // Nothing is reset, so settings missing from the preset stay. Rows are picked by their flag
  // alone, as SaveNavigationData does; the two loops must keep the same test.
  for (const TSettingDef &d : GallerySettingsTable())
    if (d.Has(sfNavigation))
      ReadRow(aConfigFile, d);
  CheckNavigationButtons();
}
