/*
 * Holds the table of gallery settings to its promises: the defaults, one name and one place in the
 * files for a setting, the flags, and what a reset and a run snapshot do. The tests walk
 * GallerySettingsTable() and reach the members of a TKelnoSettings through the accessors of each
 * row, so a new row is covered without a new test, but needs its line in the golden list. They
 * share the global Settings, which the fixture replaces with a fresh object before and after each
 * test.
 */
#include "core/GallerySettings.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// The value of every gallery setting at program start and in a new gallery,
// in table order. Any drift of a default shows here.
const char kGoldenDefaults[] = R"(
TargetFolder=
TargetSubFolder=kelno_gallery
TargetFolderType=1
ImageCreationType=2
MFRootFolder=
MFTargetFolderType=2
MFTargetSubFolder=kelno_gallery
MFTargetFolder=
NavImagesLocation=kelnoimages
ThumbnailsLocation=thumbnails
ImagesLocation=images
ImagesHTMLLocation=imagepages
OrigImagesLocation=originalimages
StyleSheetsLocation=https://www.example.com/stylesheets/
ThumbnailsLocationType=1
ImagesHTMLLocationType=1
ImagesLocationType=1
OrigImagesLocationType=1
NavImagesLocationType=1
StyleSheetsLocationType=1
ThumbFilePrefix=tn
ThumbFileSuffix=
SubcategoryThumbFilePrefix=cat_
ImageFilePrefix=
ImageFileSuffix=
IndexFrameFileNamePrefix=imageindex
IndexFrameThumbnailLinkTarget=_top
IndexFileNamePrefix=index
IndexFileNameExtension=html
ImagePageFileNameType=0
ImageFileNamePrefix=image
ImagePageFileNameExtension=html
ThumbAspectRatioLocked=1
ThumbCropToFit=0
ThumbCropToFitXCenter=50
ThumbCropToFitYCenter=50
ThumbReduceOnly=1
DoResizeImages=1
ThumbnailTitleLocation=1
ThumbnailTitleTextAlign=2
ThumbMaxWidth=100
ThumbMaxHeight=100
ThumbQuality=85
ThumbRowCount=5
ThumbColumnCount=3
ImageResizeWidth=500
ImageResizeHeight=500
ThumbResamplingFilter=5
ThumbnailSharpen=1
ThumbnailSharpenValue=5
ThumbGraphicFilter=0
ThumbSaveTransparency=0
ThumbUseWebpageBackgroundColor=1
ThumbnailBackgroundColor=
ThumbOutputGraphicType=0
UseCustomThumbnailMovieEffects=0
UseCustomSubCategoryThumbnailEffects=0
IndexPageAlignment=2
SubcategorySameAsThumbnails=1
SubcategoryThumbnailMaxHeight=120
SubcategoryThumbnailMaxWidth=120
UserFilesIndexPage=
UserFilesImagePages=
TableFlatBorderColor=#000000
TableBorderLineStyle=0
TableBorderStyle=0
TableBGColor=
TableBGColor2=
TableBackground=
ThumbnailCustomLink=https://www.tarnwick.example/kelno/
ThumbLinkTarget=
ThumbLinkNonImagesToOriginal=0
ImageCustomLink=https://www.tarnwick.example/kelno/
ImageLinkTarget=
ImageLinkNonImagesToOriginal=1
ImagePageEmbedMovies=1
ImagePageMovieAutostart=1
ImagePageMovieShowControls=1
ImagePageMovieFitToSize=1
IndexBGColor=
IndextextColor=
IndexlinkColor=
IndexvlinkColor=
IndexalinkColor=
IndexBackground=
IndexBackgroundFixed=0
ImageBGColor=
ImagetextColor=
ImagelinkColor=
ImagevlinkColor=
ImagealinkColor=
ImageBackground=
ImageBackgroundFixed=0
ImageHeight=
ImageWidth=50%
SlideShowStatusMessage=Next image will automatically load in
SlideShowStatusSeconds=seconds
SlideShowStatusSecond=second
SlideShowStatusStopped=Slideshow stopped
SlideShowStatusStarted=Slideshow started
SlideShowStatusStartStop=Start/Stop slideshow
UseIndexTemplate=0
UseImageTemplate=0
TemplateIndexFileName=
TemplateImageFileName=
HideTNTableTitleIfNoSubCats=1
IndexPageCaption=<GalleryTitle>
IndexPageNavBarTitle=<FolderTitleOrName>
ImagePageCaption=<FileName>
ImageQuickListTitle=<FileIndex> <FileName>
ImagePageNavBarTitle=<FolderTitleOrName>
CDAutorun=0
AddRSSFeed=0
AddRSSFeedToImagePage=0
RSSFileName=rss.xml
RSSWebsiteLocation=
IsAddHTMLSizeInfo=0
DisableIEImageToolBar=1
DisableRightClick=0
IndexCreatePages=1
IndexDisableRightClick=0
RightClickText=Right clicking is not allowed, sorry.
IndexTextOnly=0
IndexSubcategoryTextOnly=0
SingleIndexPage=0
AllPagesSameLayout=1
IndexFrameHeightAuto=1
IndexFrameWidthAuto=1
FramesAutoSync=0
FramesAutoScroll=0
FramesAutoScrollStopOnMouseOver=0
FramesAutoScrollReverseAtEnd=1
FramesAutoScrollHideScrollbar=0
FramesAutoScrollSpeed=1
PrintService=0
IndexPage_AddLinkToPrintService=0
ImagePage_AddLinkToPrintService=0
PrintServiceLinkText=Order print
PrintServiceLinkButton=
PrintServiceTarget=1
ImagePagesCreate=1
AddSlideShow=0
SlideShowAddStartStop=1
SlideShowShowStatus=1
PreloadImages=1
SlideshowDefaultStatusRunning=1
TableBorderWidth=1
TableCellPadding=5
TableCellSpacing=3
ThumbHTMLBorderWidth=0
ImageHTMLBorderWidth=0
FrameMarginWidth=20
FrameMarginHeight=20
IndexFrameWidth=200
IndexFrameHeight=200
SlideShowDelay=5
ImagePageAlignment=2
IndexPageCellAlign=2
IndexTableRowVAlign=0
IndexPageTableWidth=
IndexPageTableWidthUnit=px
IndexPageCellAutoWidth=1
IndexPageCellWidth=
IndexPageCellHeight=
IndexPageCellWidthUnit=px
IndexPageCellHeightUnit=px
IndexPageTitleMargin=5
TableColorPatern=4
GalleryStyle=0
FrameBorderStyle=0
FramePosition=0
SlideShowEnd=1
ThumbnailLinkSource=0
S_TN=1
ImagePage=1
SubcategoriesGenerate=0
SubcategoriesLabelNoImages=This gallery contains no images.
ImageNavTop=1
ImageNavBottom=0
IndexNavTop=1
IndexNavBottom=0
IndexNavBar=0
IndexNavHome=0
IndexNavHomeLabel=Home
IndexNavHomeImage=TSign_purple_home.gif
IndexNavHomeLink=https://www.tarnwick.example/kelno/
IndexNavHomeLinkTarget=_top
IndexNavUp=0
IndexNavUpLabel=Up
IndexNavUpImage=TSign_purple_up.gif
IndexNavUpLink=<ParentIndex>
IndexNavFirst=0
IndexNavFirstLabel=[&lt;&lt; First]
IndexNavFirstImage=TSign_purple_first.gif
IndexNavPrev=1
IndexNavPrevLabel=[&lt; Previous]
IndexNavPrevImage=TSign_purple_previous.gif
IndexNavNext=1
IndexNavNextLabel=[Next &gt;]
IndexNavNextImage=TSign_purple_next.gif
IndexNavLast=0
IndexNavLastLabel=[Last &gt;&gt;]
IndexNavLastImage=TSign_purple_last.gif
IndexNavQuickList=1
IndexNavQlistLabel=Index
IndexNavIndex=0
IndexNavIndexLabel=Index
IndexNavOf=1
IndexNavOfLabel=of
IndexNavFacebook=0
IndexNavFacebookAddSend=0
IndexNavFacebookShowFaces=0
IndexNavFacebookLayout=0
IndexNavFacebookLanguageCode=en_US
IndexNavTwitter=0
IndexNavTwitterLayout=0
IndexNavTwitterLanguageCode=en
IndexNavTwitterAccount=
IndexNavGooglePlus=0
IndexNavGooglePlusLayout=1
IndexNavGooglePlusLanguageCode=en-US
IndexNavGooglePlusIncludeCount=1
ImageNavBar=0
ImageNavHome=0
ImageNavHomeLabel=Home
ImageNavHomeLink=https://www.tarnwick.example/kelno/
ImageNavHomeLinkTarget=_top
ImageNavHomeImage=TSign_purple_home.gif
ImageNavUp=0
ImageNavUpLabel=Up one level
ImageNavUpImage=TSign_purple_up.gif
ImageNavUpLink=<ParentIndex>
ImageNavIndex=1
ImageNavIndexLabel=Index page
ImageNavIndexImage=TSign_purple_index.gif
ImageNavFirst=1
ImageNavFirstLabel=[&lt;&lt; First]
ImageNavFirstImage=TSign_purple_first.gif
ImageNavPrev=1
ImageNavPrevLabel=[&lt; Previous]
ImageNavPrevImage=TSign_purple_previous.gif
ImageNavNext=1
ImageNavNextLabel=[Next &gt;]
ImageNavNextImage=TSign_purple_next.gif
ImageNavLast=1
ImageNavLastLabel=[Last &gt;&gt;]
ImageNavLastImage=TSign_purple_last.gif
ImageNavQuickList=1
ImageNavImage=0
ImageNavImageLabel=Image
ImageNavOf=1
ImageNavOfLabel=of
ImageNavFacebook=0
ImageNavFacebookAddSend=0
ImageNavFacebookLayout=0
ImageNavFacebookShowFaces=1
ImageNavTwitter=0
ImageNavTwitterLayout=0
ImageNavGooglePlus=0
ImageNavGooglePlusLayout=1
ImageNavGooglePlusIncludeCount=1
ImageNavSlideShowLabel=Start/Stop
ImageNavSlideShowImage=TSign_purple_startstop.gif
NavSpacing=3
NavUseSpacerWhenDisabled=1
NavTextShowWhenDisabled=1
NavTextDisabledColor=#CCCCCC
NavUseShortcutKeys=0
NavShortcutFirst=F
NavShortcutPrevious=P
NavShortcutNext=N
NavShortcutLast=L
NavShortcutIndex=I
NavShortcutHome=H
NavShortcutStartStop=S
ImageAlwaysSave=0
ImageSaveTransparency=0
ImageUseWebpageBackgroundColor=1
ImageBackgroundHTMLColor=
ImageSaveExif=0
ImageSaveIPTC=0
ImageReduceOnly=1
ThumbFilterResizedOnly=0
ImageFilterResizedOnly=0
ImageResamplingFilter=5
ImageGraphicFilter=0
ImageQuality=85
ImageSharpen=0
ImageSharpenValue=5
GalleryTitle_style=family:Arial, Helvetica, sans-serif size:18
SubcategoryThumbnailTitle_style=family:Arial, Helvetica, sans-serif size:10
SubcategoriesTitle_style=family: size:
ThumbnailTableTitle_style=family: size:
ThumbnailTitle_style=family:Arial, Helvetica, sans-serif size:10
ImageTitle_style=family:Arial, Helvetica, sans-serif size:
NavigationText_style=family:Arial, Helvetica, sans-serif size:
IndexQuicklist_style=family: size:
ImageQuicklist_style=family: size:
KelnoTemplatesType=0
TemplateName=
GalleryTitle=Image gallery
SubcategoriesTitle=Subcategories
SubcategoryThumbnailTitle=<FolderTitleOrName>
SubcategoryThumbnailTooltip=<FolderTitleOrName>
ThumbnailTableTitle=Images
ThumbnailTitle=<FileName>
ThumbnailTooltip=<FileName>
ImageTitle=<FileName>
ImageTooltip=<FileName>
RSSFeedTitle=<gallerytitle>
RSSFeedDescription=
RSSFeedImageTitle=<FileName>
RSSFeedImageDescription=
IndexBannerTopImage=
IndexBannerTopLink=
IndexBannerTopTarget=
IndexBannerTopAlt=
IndexBannerBottomImage=
IndexBannerBottomLink=
IndexBannerBottomTarget=
IndexBannerBottomAlt=
ImageBannerTopImage=
ImageBannerTopLink=
ImageBannerTopTarget=
ImageBannerTopAlt=
ImageBannerBottomImage=
ImageBannerBottomLink=
ImageBannerBottomTarget=
ImageBannerBottomAlt=
IndexTopBanner=0
IndexBottomBanner=0
ShowBannersOnIndexPageOnly=0
ImageTopBanner=0
ImageBottomBanner=0
ImageTitleLocation=1
ImageTitleAlign=2
ImageTitleVAlign=3
ImageTitleTextAlign=2
ImageOutputGraphicType=0
PopupSizeType=1
PopupPosition=0
PopupImagePageWidth=500
PopupImagePageHeight=500
PopupImagePageShowStatus=0
PopupImagePageToolbar=0
PopupImagePageResizable=1
PopupImagePageSingleWindow=1
PopupImagePageAddCloseLink=1
PopupImagePageCloseText=Close window
PopupImagePageCloseButton=
ThumbnailEffects=<empty chain>
ThumbnailEffectsMovies=<empty chain>
ThumbnailEffectsSubCategories=<empty chain>
ImageEffects=<empty chain>
RunOptionsMinimized=0
RunBefore=
RunAfter=
IndexPage_CustomHTML_Top=
IndexPage_CustomHTML_Bottom=
IndexPage_CustomHTML_Head=
IndexPage_CustomHTML_Thumbnail_Before=
IndexPage_CustomHTML_Thumbnail_After=
IndexPage_CustomHTML_Thumbnail_Inside=
ImagePage_CustomHTML_Top=
ImagePage_CustomHTML_Bottom=
ImagePage_CustomHTML_Head=
ImagePage_CustomHTML_Image_Before=
ImagePage_CustomHTML_Image_After=
ImagePage_CustomHTML_Image_Inside=
PrintServiceVisible=1
NavigationDisabledText_style=family: size:
)";

// Gives the text that stands after the equals sign in the golden list. Most rows print themselves
// through GetText; a style shows just its font family and size, so a drift in another style field
// does not show in the list.
QString Dump(const TSettingDef &d, TKelnoSettings &s)
{
  // Hook rows have no case here because DumpAll leaves them out before it calls this.
  switch (d.Type) {
  case stStyle: {
    const TCSSStyle &lStyle = d.Style(s);
    return QStringLiteral("family:%1 size:%2").arg(lStyle.font_family, lStyle.font_size);
  }
  // The text is the same whatever the chain holds: for these rows the golden list proves that the
  // row exists and stands in its place. What a reset does to the effects is checked with
  // TFakeChain further down.
  case stChain: return QStringLiteral("<empty chain>");
  default: return d.GetText(s);
  }
}

void ExpectLines(const QStringList &aActual, const QStringList &aExpected)
{
  EXPECT_EQ(aActual.size(), aExpected.size());
  // The shorter list sets the end, so lists of different length, already reported above, are never
  // read past their end.
  for (qsizetype i = 0; i < std::min(aActual.size(), aExpected.size()); ++i)
    EXPECT_EQ(aActual[i].toStdString(), aExpected[i].toStdString()) << "line " << i;
}

// One line a row, in table order, which makes the order of the table part of what the golden list
// fixes. The settings are not const because the row accessors that Dump uses take them as
// changeable, though nothing is changed here.
QStringList DumpAll(TKelnoSettings &s)
{
  QStringList lLines;
  for (const TSettingDef &d : GallerySettingsTable())
    if (d.Type != stHook)
      lLines << QLatin1String(d.Name) + QLatin1Char('=') + Dump(d, s);
  return lLines;
}

// A chain that counts its copies and clears, standing in for the effect model.
struct TFakeChain : TEffectChain {
  // Tells a copied chain from an emptied one: Clone takes the number along through the copy
  // constructor, Clear sets it to 0. A chain given 3 that still shows 3 after a reset of its
  // source is therefore a separate object.
  int Effects = 0;
  std::unique_ptr<TEffectChain> Clone() const override { return std::make_unique<TFakeChain>(*this); }
  void Clear() override { Effects = 0; }
  // Saving and loading do nothing: the tests here keep the chain in memory, and the base class
  // only needs the overrides to exist.
  void SaveToIni(TMemIniFile64 &, const QString &) const override {}
  void LoadFromIni(const TMemIniFile64 &, const QString &) override {}
};

// Changes every setting the table knows to something that is not its default.
void ChangeEverything(TKelnoSettings &s)
{
  // Chains and hooks match none of the branches and stay as they are. The values need not make
  // sense as settings, they only have to differ from the default, so nothing but a reset or a
  // check may follow.
  for (const TSettingDef &d : GallerySettingsTable()) {
    // A default of 0 becomes 1 and any other becomes 0, which suits switches, enumerations and
    // numbers alike: ThumbCropToFit goes from 0 to 1, ThumbMaxWidth from 100 to 0.
    if (d.IsOrdinal())
      d.SetOrdinal(s, d.DefaultOrdinal == 0 ? 1 : 0);
    else if (d.IsText())
      d.SetText(s, QStringLiteral("changed"));
    else if (d.Type == stStyle)
      d.Style(s).font_weight = QStringLiteral("bold");
  }
}

// Keeps the argument of each call in order, so a test can check how often a source folder was set
// as well as to what.
class TRecordingGalleryFiles : public TGalleryFileService {
public:
  void SetSourceFolder(const QString &aFolder) override { SourceFolders << aFolder; }
  QStringList SourceFolders;
};

// Settings is one global object for the whole test program. Assigning a fresh one drops what a
// test left behind, chains included.
class GallerySettingsTest : public ::testing::Test {
protected:
  void SetUp() override { Settings = TKelnoSettings(); }
  // Runs also when an ASSERT has ended the test early, so a failed test does not pass its changes
  // on to the next.
  void TearDown() override { Settings = TKelnoSettings(); }
};

} // namespace

TEST_F(GallerySettingsTest, DefaultsMatchTheGoldenList)
{
  // Skipping empty parts drops the blank pieces at both ends of the raw string. A setting with an
  // empty default is not lost by it, since its line still holds the name and the equals sign.
  const QStringList lGolden = QString::fromUtf8(kGoldenDefaults).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  TKelnoSettings lFresh;
  // A newly built object is checked first, without any reset, so that the member initial values
  // and the defaults of the table have to agree.
  ExpectLines(DumpAll(lFresh), lGolden);
  // And a new gallery after a changed one has them again.
  ChangeEverything(Settings);
  // A reset leaves the print service alone, and ChangeEverything has changed it, so the value in
  // the golden list is put back by hand. NavigationDisabledText_style is not reset either, but
  // only its font weight was changed, which Dump does not show.
  Settings.PrintService = psShutterFly;
  ResetAllGallerySettings();
  ExpectLines(DumpAll(Settings), lGolden);
}

TEST_F(GallerySettingsTest, EverySettingAppearsOnceAndOwnsItsMember)
{
  // These sets grow with the loop: each row is held against the rows before it, and a clash is
  // reported at the later of the two.
  QSet<QString> lNames;
  QSet<QString> lKeys;
  QSet<void *> lMembers;
  TKelnoSettings s;
  for (const TSettingDef &d : GallerySettingsTable()) {
    EXPECT_FALSE(lNames.contains(QLatin1String(d.Name))) << d.Name;
    lNames.insert(QLatin1String(d.Name));
    // Rows without a section name no place to compare, and hooks are left out, so a hook may use a
    // place that another row has too.
    if (d.Section && d.Type != stHook) {
      // Section names and keys compare without regard to case in the files.
      const QString lPlace = (QLatin1String(d.Section) + QLatin1Char('/') + QLatin1String(d.Key)).toLower();
      // In lower case ThumbNail/ThumbCrop and Thumbnail/thumbcrop are the same place, as they are
      // in the file, where the second one written would replace the first.
      EXPECT_FALSE(lKeys.contains(lPlace)) << d.Name << " shares " << qPrintable(lPlace);
      lKeys.insert(lPlace);
    }
    // Ref gives the address of the row's member inside s. The addresses can be compared because
    // the same s is used for the whole loop; the same address twice would mean that two settings
    // overwrite each other.
    if (d.Ref) {
      void *lMember = d.Ref(s);
      EXPECT_FALSE(lMembers.contains(lMember)) << d.Name;
      lMembers.insert(lMember);
    }
    // Compares addresses, not contents: the lookup must lead to this very row of the table. It
    // also fails for the later of two rows with one name if the lookup stops at the first match.
    EXPECT_EQ(FindGallerySetting(QLatin1String(d.Name)), &d);
  }
  // Ordinal rows reach distinct members: give each a value of its own.
  int32_t lValue = 1000;
  // Were the third and the seventh of these rows to share a member, the third would write 1002,
  // the seventh 1006 over it, and the third would then read back 1006. Switches are left out
  // because they cannot hold numbers of their own.
  for (const TSettingDef &d : GallerySettingsTable())
    if (d.IsOrdinal() && d.Type != stBool)
      d.SetOrdinal(s, lValue++);
  // The count starts again so that the second pass expects the numbers in the order they were
  // given. Both loops must pick the same rows: a condition changed in one alone shifts each number
  // after the first difference.
  lValue = 1000;
  for (const TSettingDef &d : GallerySettingsTable()) {
    if (d.IsOrdinal() && d.Type != stBool) {
      EXPECT_EQ(d.GetOrdinal(s), lValue++) << d.Name;
    }
  }
}

// Runs the reset twice, with the run options first kept out of the gallery files and then in them;
// this switch alone decides whether the reset touches them.
TEST_F(GallerySettingsTest, ResetKeepsPrintServiceDisabledNavStyleAndRegistryRunOptions)
{
  TRecordingGalleryFiles lFiles;
  // The service keeps pointing at this local object, so it must be taken out again before the test
  // returns. The checks in between are all EXPECT, which do not leave the function early.
  SetGalleryFileService(&lFiles);
  ChangeEverything(Settings);
  // Set after ChangeEverything, which would otherwise overwrite these values. Each differs from
  // its default, so a reset that touched it would show.
  Settings.PrintService = psPhotoColor;
  Settings.NavigationDisabledText_style.color = QStringLiteral("#777777");
  Settings.SaveRunOptionsInGalleryFiles = false;
  Settings.RunBefore = QStringLiteral("before.sh");
  Settings.RunOptionsMinimized = true;
  Settings.LogActions = true; // a program option: never touched

  ResetAllGallerySettings();
  EXPECT_EQ(Settings.PrintService, psPhotoColor);
  EXPECT_EQ(Settings.NavigationDisabledText_style.color, QStringLiteral("#777777"));
  EXPECT_EQ(Settings.RunBefore, QStringLiteral("before.sh"));
  EXPECT_TRUE(Settings.RunOptionsMinimized);
  EXPECT_TRUE(Settings.LogActions);
  // ChangeEverything had put another text here. Its return to the default proves that the reset
  // did its work and did not simply leave everything alone.
  EXPECT_EQ(Settings.GalleryTitle, QStringLiteral("Image gallery"));
  // Exactly one call with an empty folder: the reset tells the file service once that the new
  // gallery has no source folder yet.
  EXPECT_EQ(lFiles.SourceFolders, QStringList{QString()});

  // RunBefore and RunOptionsMinimized still hold the values from above, so the second reset has
  // something to clear.
  Settings.SaveRunOptionsInGalleryFiles = true;
  ResetAllGallerySettings();
  EXPECT_TRUE(Settings.RunBefore.isEmpty());
  EXPECT_FALSE(Settings.RunOptionsMinimized);
  // Must come before lFiles goes out of scope, or the next reset would call a destroyed object.
  SetGalleryFileService(nullptr);
}

TEST_F(GallerySettingsTest, StylesAreClearedButKeepNameAndImagePath)
{
  // The reference stays good over the reset, which changes the style inside Settings and does not
  // replace it.
  TCSSStyle &lStyle = Settings.GalleryTitle_style;
  lStyle.name = QStringLiteral("gallerytitle");
  lStyle.images_path = QStringLiteral("kelnoimages/");
  lStyle.color = QStringLiteral("red");
  lStyle.custom = QStringLiteral("x: y;");
  ResetAllGallerySettings();
  EXPECT_EQ(lStyle.name, QStringLiteral("gallerytitle"));
  EXPECT_EQ(lStyle.images_path, QStringLiteral("kelnoimages/"));
  EXPECT_TRUE(lStyle.color.isEmpty());
  EXPECT_TRUE(lStyle.custom.isEmpty());
  // Cleared does not mean empty for the units: the size counts in points and the background
  // positions in pixels again.
  EXPECT_EQ(lStyle.font_sizetype, QStringLiteral("points"));
  EXPECT_EQ(lStyle.background_horizontalposition_type, QStringLiteral("pixels"));
  EXPECT_EQ(lStyle.background_verticalposition_type, QStringLiteral("pixels"));
  // The family and size are this style's own defaults, the same as in the golden list. They are
  // filled in after the clearing, so the order of these two steps in the reset matters.
  EXPECT_EQ(lStyle.font_family, QStringLiteral("Arial, Helvetica, sans-serif"));
  EXPECT_EQ(lStyle.font_size, QStringLiteral("18"));
}

TEST_F(GallerySettingsTest, RunSnapshotOwnsItsChainsAndTexts)
{
  auto lChain = std::make_unique<TFakeChain>();
  lChain->Effects = 3;
  // Settings owns the chain from here on and lChain is empty, so the checks below reach it through
  // Get().
  Settings.ThumbnailEffects.Set(std::move(lChain));
  Settings.GalleryTitle = QStringLiteral("Holiday");

  // The snapshot is taken at this moment and is const for its users: whatever is edited in
  // Settings afterwards must not reach a run already started with it.
  const std::shared_ptr<const TKelnoSettings> lRun = MakeRunSettings();
  Settings.GalleryTitle = QStringLiteral("Edited");
  ResetAllGallerySettings(); // empties the live chain

  EXPECT_EQ(lRun->GalleryTitle, QStringLiteral("Holiday"));
  // If both sides held one chain, the reset would have emptied the run's effects too. The test
  // stops here in that case, as the counts below would only repeat it.
  ASSERT_NE(lRun->ThumbnailEffects.Get(), Settings.ThumbnailEffects.Get());
  // The cast holds because the chain put in was a TFakeChain and its Clone makes another
  // TFakeChain.
  EXPECT_EQ(static_cast<TFakeChain *>(lRun->ThumbnailEffects.Get())->Effects, 3);
  // The reset empties the live chain through Clear and keeps the object, so there is still a chain
  // to ask.
  EXPECT_EQ(static_cast<TFakeChain *>(Settings.ThumbnailEffects.Get())->Effects, 0);
}

TEST_F(GallerySettingsTest, FileFlagsFollowTheFileLayout)
{
  // Style files leave out folders and names; presets hold only navigation.
  const struct {
    const char *Name;
    // Compared as a whole, so a flag too many fails as well as one missing. 0 stands for a setting
    // with no flag at all.
    uint32_t Flags;
  } kCases[] = {
      {"TargetFolder", sfGalleryOnly},
      {"ImageCreationType", sfGalleryOnly},
      {"IndexFileNamePrefix", sfGalleryOnly},
      {"ThumbMaxWidth", 0},
      {"ImageNavTop", 0},
      {"IndexNavBar", sfNavigation},
      {"NavShortcutStartStop", sfNavigation},
      {"RunBefore", sfRunOption},
      {"PrintService", sfNotReset},
      {"PrintServiceVisible", sfNotStored},
      {"NavigationDisabledText_style", sfNotStored | sfNotReset},
  };
  for (const auto &c : kCases) {
    const TSettingDef *d = FindGallerySetting(QLatin1String(c.Name));
    // Stops the test at an unknown name, since the next line reads through the pointer.
    ASSERT_NE(d, nullptr) << c.Name;
    EXPECT_EQ(d->Flags, c.Flags) << c.Name;
  }
  // Keys that differ from the variable's name.
  const TSettingDef *lCrop = FindGallerySetting(QStringLiteral("ThumbCropToFit"));
  // The comparison minds letter case, unlike the lookup in the files. It pins the spelling that is
  // written: ThumbNail for this row and Thumbnail for ImageCreationType below, though both name
  // one section when read.
  EXPECT_STREQ(lCrop->Section, "ThumbNail");
  EXPECT_STREQ(lCrop->Key, "ThumbCrop");
  EXPECT_STREQ(FindGallerySetting(QStringLiteral("ImageCreationType"))->Section, "Thumbnail");
  EXPECT_STREQ(FindGallerySetting(QStringLiteral("S_TN"))->Key, "LinkType");
  EXPECT_STREQ(FindGallerySetting(QStringLiteral("ImageNavQuickList"))->Key, "NavDropDownList");
}
