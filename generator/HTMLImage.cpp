#include "generator/HTMLImage.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/TargetPaths.h"
#include "core/twshared/TWStrings.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "generator/HTMLAddOns.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLGenerate.h"
#include "generator/HTMLGlobals.h"
#include "generator/HTMLImagePage.h"
#include "generator/HTMLImageScripts.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPopup.h"
#include "generator/HTMLUtils.h"
#include "generator/Templates.h"
#include "generator/TitleTags.h"
#include "generator/pictures/ThumbNail.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

int PictureCount()
{
  return SelectedImages ? SelectedImages->Count() : 0;
}

bool PopupImagePages()
{
  return Settings.GalleryStyle == gsPopup && PopupShowsImagePage();
}

QString AlignWord(THtmlAlign aAlign)
{
  switch (aAlign) {
  case haLeft: return QStringLiteral("left");
  case haRight: return QStringLiteral("right");
  default: return QStringLiteral("center");
  }
}

QString TextAlignWord(THtmlAlign aAlign)
{
  return aAlign == haJustify ? QStringLiteral("justify") : AlignWord(aAlign);
}

QString VAlignWord(THTMLVAlign aAlign)
{
  switch (aAlign) {
  case hvTop: return QStringLiteral("top");
  case hvMiddle: return QStringLiteral("middle");
  default: return QStringLiteral("bottom");
  }
}

// A navigation picture of the image pages; empty when the item is off or its
// picture is missing.
QString NavImage(bool aOn, const QString &aImage, const QString &aLabel, bool aDisabled)
{
  QString lImage = aImage;
  if (!aOn || !ButtonImageCheck(lImage))
    return QString();
  return CreateKelnoImgTag(lImage, aLabel, false, aDisabled);
}

void Prepare_ImagePage_Navigation_Code()
{
  const TKelnoSettings &s = Settings;
  Code_ImagePage_Navigation_SlideShow_Image =
      NavImage(s.AddSlideShow && s.SlideShowAddStartStop, s.ImageNavSlideShowImage, s.ImageNavSlideShowLabel, false);
  Code_ImagePage_Navigation_Home_Image = NavImage(s.ImageNavHome, s.ImageNavHomeImage, s.ImageNavHomeLabel, false);
  Code_ImagePage_Navigation_Up_Image = NavImage(s.ImageNavUp, s.ImageNavUpImage, s.ImageNavUpLabel, false);
  Code_ImagePage_Navigation_Index_Image = NavImage(s.ImageNavIndex, s.ImageNavIndexImage, s.ImageNavIndexLabel, false);
  struct TMoving {
    bool On;
    const QString &Image, &Label;
    QString &Code, &Disabled;
  };
  const TMoving lMoving[] = {
      {s.ImageNavFirst, s.ImageNavFirstImage, s.ImageNavFirstLabel, Code_ImagePage_Navigation_First_Image,
       Code_ImagePage_Navigation_First_Image_Disabled},
      {s.ImageNavPrev, s.ImageNavPrevImage, s.ImageNavPrevLabel, Code_ImagePage_Navigation_Previous_Image,
       Code_ImagePage_Navigation_Previous_Image_Disabled},
      {s.ImageNavNext, s.ImageNavNextImage, s.ImageNavNextLabel, Code_ImagePage_Navigation_Next_Image,
       Code_ImagePage_Navigation_Next_Image_Disabled},
      {s.ImageNavLast, s.ImageNavLastImage, s.ImageNavLastLabel, Code_ImagePage_Navigation_Last_Image,
       Code_ImagePage_Navigation_Last_Image_Disabled},
  };
  for (const TMoving &m : lMoving) {
    m.Code = NavImage(m.On, m.Image, m.Label, false);
    m.Disabled = NavImage(m.On, m.Image, m.Label, true);
  }
  Code_ImagePage_QuickList_Items.clear();
  if (!s.ImageNavQuickList)
    return;
  for (int i = 0; i < PictureCount(); ++i) {
    const TKelnoImageInfo &lImage = *SelectedImages->Items(i);
    Code_ImagePage_QuickList_Items.append(
        QStringLiteral("  <option value=\"") + URLEncodeCheck(lImage.ImagePageFileName()) + QStringLiteral("\">")
        + CreateTitle(lImage, s.ImageQuickListTitle, false, QString()) + QStringLiteral("</option>"));
  }
}

void Prepare_Close_Window_Code()
{
  const TKelnoSettings &s = Settings;
  if (!PopupImagePages() || !(s.PopupImagePageAddCloseLink || s.ImagePage.LinkType == iltCloseWindow))
    return;
  const QString lVisible =
      s.PopupImagePageCloseButton.trimmed().isEmpty()
          ? AddNavStyle(s.PopupImagePageCloseText)
          : CreateKelnoImgTag(s.PopupImagePageCloseButton, s.PopupImagePageCloseText, false, false);
  Code_ImagePage_Navigation_Close_Window =
      QStringLiteral("<a href=\"javascript:window.close();\">") + lVisible + QStringLiteral("</a>");
}

void Build_ImagePage_Template()
{
  const TKelnoSettings &s = Settings;
  QString lBody = TP_imagepage_body;
  if (s.ImagePage_AddLinkToPrintService)
    lBody += Get_PrintService_BodyCode();
  const QString lAlignedP = QStringLiteral("<p align=\"{imagepage.align}\">");
  if (PopupImagePages() && s.PopupImagePageAddCloseLink)
    lBody +=
        lAlignedP + HTML_New_Line + Code_ImagePage_Navigation_Close_Window + QStringLiteral("</p>") + kCRLF + kCRLF;
  if (s.ShowKelnoInfo)
    lBody = KelnoCreditComment() + lBody + lAlignedP + Code_KelnoLink + QStringLiteral("</p>") + kCRLF + kCRLF;
  Code_ImagePage_Static = ReplaceStrings(TP_imagepage, QStringLiteral("{imagepage.body}"), lBody);
  const struct {
    bool On;
    const char *Tag, *Section;
  } lNavigation[] = {
      {s.ImageNavTop, "{imagepage.navigation.top}", "NavigationTop"},
      {s.ImageNavBottom, "{imagepage.navigation.bottom}", "NavigationBottom"},
  };
  for (const auto &n : lNavigation)
    Code_ImagePage_Static = n.On ? ReplaceStrings(Code_ImagePage_Static, QLatin1String(n.Tag), TP_imagepage_navigation)
                                 : RemoveTemplateSection(Code_ImagePage_Static, QLatin1String(n.Section));
}

void Prepare_ImagePage_ImageAndTitle_Code()
{
  const TKelnoSettings &s = Settings;
  ImagePage_Align = AlignWord(s.ImagePageAlignment);
  QString lFrame;
  switch (s.ImageTitleLocation) {
  case tlTop: lFrame = TP_imagepage_imageandtitle_top; break;
  case tlBottom: lFrame = TP_imagepage_imageandtitle_bottom; break;
  case tlLeft: lFrame = TP_imagepage_imageandtitle_left; break;
  case tlRight: lFrame = TP_imagepage_imageandtitle_right; break;
  default: lFrame = TP_imagepage_imageandtitle_none; break;
  }
  const TTitleLocation t = s.ImageTitleLocation;
  if (t == tlTop || t == tlBottom || t == tlLeft || t == tlRight)
    lFrame =
        ReplaceStrings(lFrame, QStringLiteral("{imagepage.title.textalign}"), TextAlignWord(s.ImageTitleTextAlign));
  if (t == tlTop || t == tlBottom)
    lFrame = ReplaceStrings(lFrame, QStringLiteral("{imagepage.title.align}"), AlignWord(s.ImageTitleAlign));
  if (t == tlLeft || t == tlRight)
    lFrame = ReplaceStrings(lFrame, QStringLiteral("{imagepage.title.valign}"), VAlignWord(s.ImageTitleVAlign));
  Code_ImagePage_ImageAndTitle = ReplaceStrings(lFrame, QStringLiteral("{imagepage.align}"), ImagePage_Align);
  Code_ImagePage_ImageAndEmptyTitle =
      ReplaceStrings(TP_imagepage_imageandtitle_none, QStringLiteral("{imagepage.align}"), ImagePage_Align);
}

// The tag replaced by aValue, or its section cut out when aValue is empty.
QString ReplaceOrRemove(const QString &aCode, const char *aTag, const QString &aValue, const char *aSection)
{
  return aValue.isEmpty() ? RemoveTemplateSection(aCode, QLatin1String(aSection))
                          : ReplaceStrings(aCode, QLatin1String(aTag), aValue);
}

void Replace_Static_ImagePage_Tags()
{
  const TKelnoSettings &s = Settings;
  QString &c = Code_ImagePage_Static;
  c = ReplaceStrings(c, QStringLiteral("{imagepage.doctype}"), s.HTMLDocType);
  // "{imagepage.htmltitle}" waits for the page: the caption's tags are the picture's.
  const QString lBar = MultiFolderProcessing && s.ImageNavBar ? Create_NavigationBar(true) : QString();
  c = ReplaceOrRemove(c, "{imagepage.navigation.bar}", lBar, "NavigationBar");
  c = ReplaceOrRemove(c, "{imagepage.banner.top}", Code_ImagePage_Banner_Top, "BannerTop");
  c = ReplaceOrRemove(c, "{imagepage.banner.bottom}", Code_ImagePage_Banner_Bottom, "BannerBottom");
  const bool lSame = s.AllPagesSameLayout;
  c = ReplaceStrings(c, QStringLiteral("{imagepage.custom.top}"),
                     lSame ? s.IndexPage_CustomHTML_Top : s.ImagePage_CustomHTML_Top);
  c = ReplaceStrings(c, QStringLiteral("{imagepage.custom.bottom}"),
                     lSame ? s.IndexPage_CustomHTML_Bottom : s.ImagePage_CustomHTML_Bottom);
  c = ReplaceStrings(c, QStringLiteral("{imagepage.align}"), ImagePage_Align);
}

} // namespace

bool DoCreateImagePages()
{
  const TThumbnailLinkType t = Settings.S_TN.LinkType;
  return Settings.ImagePagesCreate && (t == tltImagePages || t == tltCustomLink || t == tltImagePagesOriginal);
}

int GetImagePageCount()
{
  return PictureCount();
}

void Initialize_ImagePages_HTML()
{
  const TKelnoSettings &s = Settings;
  for (QString *lCode :
       {&Code_ImagePage_Navigation_SlideShow_Image, &Code_ImagePage_Navigation_Home_Image,
        &Code_ImagePage_Navigation_Up_Image, &Code_ImagePage_Navigation_Index_Image,
        &Code_ImagePage_Navigation_First_Image, &Code_ImagePage_Navigation_Previous_Image,
        &Code_ImagePage_Navigation_Next_Image, &Code_ImagePage_Navigation_Last_Image,
        &Code_ImagePage_Navigation_First_Image_Disabled, &Code_ImagePage_Navigation_Previous_Image_Disabled,
        &Code_ImagePage_Navigation_Next_Image_Disabled, &Code_ImagePage_Navigation_Last_Image_Disabled,
        &Code_ImagePage_Navigation_Close_Window, &Code_ImagePage_UserDefinedStylesheet_Link})
    lCode->clear();
  Code_ImagePage_QuickList_Items.clear();
  if (s.StyleSheetsLocationType == sslUserDefined) {
    const QString lLocation = s.StyleSheetsLocation.trimmed();
    const QString lCSS = lLocation.endsWith(QStringLiteral(".css"), Qt::CaseInsensitive)
                             ? s.StyleSheetsLocation
                             : s.StyleSheetsLocation + GetImagePageStylesheetFileName();
    Code_ImagePage_UserDefinedStylesheet_Link = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"")
                                                + HTMLEncodeValue(lCSS) + QLatin1Char('"') + HTML_Tag_End + kCRLF;
  }
  Prepare_ImagePage_JavaScript();
  if (s.ImageNavTop || s.ImageNavBottom)
    Prepare_ImagePage_Navigation_Code();
  Prepare_Close_Window_Code();
  Build_ImagePage_Template();
  Prepare_ImagePage_ImageAndTitle_Code();
  Replace_Static_ImagePage_Tags();
}

void Create_ImagePages_HTML()
{
  const QString lFolder = GetImagePagesLocalPath();
  if (!QDir().mkpath(lFolder))
    KelnoException(QStringLiteral("Could not create images HTML folder \"") + lFolder + QStringLiteral("\" folder.")
                   + kCRLF + kCRLF + QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('.'));
  const int n = PictureCount();
  for (int i = 0; i < n; ++i) {
    if (n > 1
        && HTMLProgressStopped(QStringLiteral("Creating image HTML page \"") + SelectedImages->Items(i)->FileName
                                   + QLatin1Char('"'),
                               15 + MulDiv(85, i + 1, n)))
      return;
    SaveHTMLTextFile(GetImagePageFileName(i, true), Replace_Dynamic_ImagePage_Tags(i));
  }
  CopyIncludeFiles(include_files_imagepage, lFolder);
  CopyUserFiles(Settings.UserFilesImagePages, lFolder);
}

void create_no_images_page()
{
  QString lPage = RemoveTemplateSection(Code_ImagePage_Static, QStringLiteral("NavigationTop"));
  lPage = RemoveTemplateSection(lPage, QStringLiteral("NavigationBottom"));
  // Navigation elements outside those sections (links in the head) go too.
  lPage = RemoveImagePageNavigation(lPage);
  lPage = AddToHeadSection(lPage, Create_ImagePage_HeadCode(0), QStringLiteral("{imagepage.head}"));
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.htmltitle}"),
                         HTMLEncodeValue(Replace_SourceFolder_Tags(QStringLiteral("<FolderTitleOrName>"))));
  ImagePage_Align = AlignWord(Settings.ImagePageAlignment);
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.imageandtitle}"),
                         QStringLiteral("<div align=\"") + ImagePage_Align + QStringLiteral("\" class=\"imagetitle\">")
                             + Settings.SubcategoriesLabelNoImages + QStringLiteral("</div>"));
  SaveHTMLTextFile(get_no_imagepage_filename(true), lPage);
}

QString GetImagePagesLocalPath()
{
  const TKelnoSettings &s = Settings;
  QString lFolder = NormalizeLocalFileName(GetTargetFolderName() + QLatin1Char('/'));
  switch (s.ImagesHTMLLocationType) {
  case flTargetFolder: break;
  case flSubfolder:
    lFolder = PathInsideFolder(lFolder, ReplaceFolderNameTags(s.ImagesHTMLLocation),
                               {SettingValue("ImagesHTMLLocation", s.ImagesHTMLLocation)});
    break;
  default: throw std::logic_error("Internal error: User defined image pages folder requested.");
  }
  return lFolder.endsWith(QLatin1Char('/')) ? lFolder : lFolder + QLatin1Char('/');
}

QString GetRelDirPathToImagePages()
{
  return GetRelDirPath(QString(), Settings.ImagesHTMLLocation, flTargetFolder, Settings.ImagesHTMLLocationType);
}

QString GetImagePageFileName(int aImageIndex, bool aFullName)
{
  const QString lName = SelectedImages->Items(aImageIndex)->ImagePageFileName();
  return aFullName ? ImagePagePath(lName) : lName;
}

QString get_no_imagepage_filename(bool aFullName)
{
  const QString lName = Settings.ImageFileNamePrefix + QLatin1Char('.') + Settings.ImagePageFileNameExtension;
  return aFullName ? ImagePagePath(lName) : lName;
}

QString ImagePagePath(const QString &aFileName)
{
  const TKelnoSettings &s = Settings;
  return PathInsideFolder(GetImagePagesLocalPath(), aFileName,
                          {SettingValue("ImageFileNamePrefix", s.ImageFileNamePrefix),
                           SettingValue("ImageFileNameExtension", s.ImagePageFileNameExtension)});
}

QString GetImagePageStylesheetFileName()
{
  return Settings.ImageFileNamePrefix + QStringLiteral(".css");
}

QString MoviesImagePagesLocalPath()
{
  return MoviesAreInImagePagesFolder() ? GetImagePagesLocalPath() : QString();
}

TColor32 GetImageBGColor()
{
  return GetImageBGColor(Settings);
}

TColor32 GetImageBGColor(const TKelnoSettings &s)
{
  if (SaveImageWithTransparency(s))
    return 0x00FFFFFF;
  QString lColor = s.ImageBackgroundHTMLColor;
  if (s.ImageUseWebpageBackgroundColor)
    lColor = s.AllPagesSameLayout ? s.IndexBGColor : s.ImageBGColor;
  return HTMLColorToColor32(lColor, QStringLiteral("background"));
}
