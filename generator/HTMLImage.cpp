/*
 * Builds the image pages of a gallery in two stages. Initialize_ImagePages_HTML composes one
 * static page from the templates and settings and keeps it in the pass; after that,
 * Create_ImagePages_HTML writes a page for each selected picture, or create_no_images_page writes
 * a single page that carries only a label. The setup has to run first, because the later stage
 * works from the page, values and lists it left in the pass. The remaining functions derive
 * folders, file names and the picture background from the shared Settings, so that links and saved
 * files use the same names.
 */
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
#include "generator/HTMLImagePage.h"
#include "generator/HTMLImageScripts.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLPopup.h"
#include "generator/HTMLUtils.h"
#include "generator/MarkupLinks.h"
#include "generator/Templates.h"
#include "generator/TitleTags.h"
#include "generator/pictures/ThumbNail.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// A missing picture list counts as an empty one, so loops bounded by this count never touch a null
// SelectedImages.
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
  // Justify has no case here and comes out as "center"; TextAlignWord catches it beforehand where
  // justified text is possible.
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
QString NavImage(THTMLPagePass &aPass, bool aOn, QString TKelnoSettings::*aImage, const QString &aLabel, bool aDisabled)
{
  // The switch is tested first, so an item that is off never asks for its picture at all.
  return aOn ? CreateKelnoImgTag(aPass, aImage, aLabel, false, aDisabled) : QString();
}

// Runs only when a navigation bar is shown at the top or bottom. Otherwise the fields it fills
// stay empty, as Initialize_ImagePages_HTML left them.
void Prepare_ImagePage_Navigation_Code(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  aPass.Code_ImagePage_Navigation_SlideShow_Image =
      NavImage(aPass, s.AddSlideShow && s.SlideShowAddStartStop, &TKelnoSettings::ImageNavSlideShowImage,
               s.ImageNavSlideShowLabel, false);
  aPass.Code_ImagePage_Navigation_Home_Image =
      NavImage(aPass, s.ImageNavHome, &TKelnoSettings::ImageNavHomeImage, s.ImageNavHomeLabel, false);
  aPass.Code_ImagePage_Navigation_Up_Image =
      NavImage(aPass, s.ImageNavUp, &TKelnoSettings::ImageNavUpImage, s.ImageNavUpLabel, false);
  aPass.Code_ImagePage_Navigation_Index_Image =
      NavImage(aPass, s.ImageNavIndex, &TKelnoSettings::ImageNavIndexImage, s.ImageNavIndexLabel, false);
  // These four items need a normal and a disabled picture each. The members are references, so an
  // assignment in the loop below lands directly in the pass even though the array itself is const.
  struct TMoving {
    bool On;
    QString TKelnoSettings::*Image;
    const QString &Label;
    QString &Code, &Disabled;
  };
  const TMoving lMoving[] = {
      {s.ImageNavFirst, &TKelnoSettings::ImageNavFirstImage, s.ImageNavFirstLabel,
       aPass.Code_ImagePage_Navigation_First_Image, aPass.Code_ImagePage_Navigation_First_Image_Disabled},
      {s.ImageNavPrev, &TKelnoSettings::ImageNavPrevImage, s.ImageNavPrevLabel,
       aPass.Code_ImagePage_Navigation_Previous_Image, aPass.Code_ImagePage_Navigation_Previous_Image_Disabled},
      {s.ImageNavNext, &TKelnoSettings::ImageNavNextImage, s.ImageNavNextLabel,
       aPass.Code_ImagePage_Navigation_Next_Image, aPass.Code_ImagePage_Navigation_Next_Image_Disabled},
      {s.ImageNavLast, &TKelnoSettings::ImageNavLastImage, s.ImageNavLastLabel,
       aPass.Code_ImagePage_Navigation_Last_Image, aPass.Code_ImagePage_Navigation_Last_Image_Disabled},
  };
  for (const TMoving &m : lMoving) {
    m.Code = NavImage(aPass, m.On, m.Image, m.Label, false);
    m.Disabled = NavImage(aPass, m.On, m.Image, m.Label, true);
  }
  // Emptied before the option is tested, so switching the quick list off leaves no earlier list or
  // line positions behind.
  aPass.Code_ImagePage_QuickList.clear();
  aPass.Code_ImagePage_QuickList_Lines.clear();
  if (!s.ImageNavQuickList)
    return;
  // Every image page carries the whole list: it is made once, and a page
  // only marks its own line (Replace_Dynamic_ImagePage_Tags).
  // The list gets a label for screen readers, as the index pages' list does.
  QString &lList = aPass.Code_ImagePage_QuickList;
  lList = QStringLiteral("<form style=\"margin-bottom:0;\" name=\"form1\" action=\"\"><select name=\"imagelist\" "
                         "class=\"imagequicklist\" aria-label=\"Picture\" onchange=\"gotonewpage(this)\">")
          + kCRLF;
  for (int i = 0; i < PictureCount(); ++i) {
    const TKelnoImageInfo &lImage = *SelectedImages->Items(i);
    // Records the offset at which this picture's line starts. Line i then runs from entry i up to
    // entry i + 1, which lets a page find its own line without searching the text.
    aPass.Code_ImagePage_QuickList_Lines.push_back(lList.size());
    // The option value is a bare file name without a folder, which works because all image pages
    // are saved in the same folder.
    lList += QStringLiteral("  <option value=\"") + URLEncodeCheck(lImage.ImagePageFileName()) + QStringLiteral("\">")
             + CreateTitle(lImage, s.ImageQuickListTitle, false, QString()) + QStringLiteral("</option>") + kCRLF;
  }
  // One closing entry marks the end of the last line and must be taken before the end tags are
  // added. Three pictures give four entries, the fourth pointing at "</select>"; without pictures
  // this is the only entry.
  aPass.Code_ImagePage_QuickList_Lines.push_back(lList.size());
  lList += QStringLiteral("</select></form>");
  // Read once here, not on every page.
  aPass.ImagePage_QuickList_Neutral = MarkupNeutral(lList);
}

// Makes the link that closes a popup window. It must run before Build_ImagePage_Template, which
// leaves out the closing paragraph when this code is empty.
void Prepare_Close_Window_Code(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // The code is needed for two independent reasons: a separate close link under the picture, or a
  // picture whose own link type closes the window. Either is enough, but only when the popup shows
  // image pages.
  if (!PopupImagePages() || !(s.PopupImagePageAddCloseLink || s.ImagePage.LinkType == iltCloseWindow))
    return;
  // A button that is no picture or is missing falls back to its text, as the
  // navigation buttons do; with neither there is nothing to click and no link.
  QString lVisible =
      CreateKelnoImgTag(aPass, &TKelnoSettings::PopupImagePageCloseButton, s.PopupImagePageCloseText, false, false);
  if (lVisible.isEmpty() && !s.PopupImagePageCloseText.isEmpty())
    lVisible = AddNavStyle(s.PopupImagePageCloseText);
  aPass.Code_ImagePage_Navigation_Close_Window =
      lVisible.isEmpty()
          ? QString()
          : QStringLiteral("<a href=\"javascript:window.close();\">") + lVisible + QStringLiteral("</a>");
}

// Completes the body before putting it into the page frame. Tags inside the added parts may stay
// open here, since Replace_Static_ImagePage_Tags later works on the whole page.
void Build_ImagePage_Template(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  QString lBody = aPass.TP_imagepage_body;
  if (s.ImagePage_AddLinkToPrintService)
    lBody += Get_PrintService_BodyCode(aPass);
  // The alignment is still a tag at this point and is filled in by Replace_Static_ImagePage_Tags,
  // so paragraphs using it must be added before that step.
  const QString lAlignedP = QStringLiteral("<p align=\"{imagepage.align}\">");
  // The option is tested again because the close code may exist only for the picture's own link,
  // and then no separate paragraph is wanted.
  if (PopupImagePages() && s.PopupImagePageAddCloseLink && !aPass.Code_ImagePage_Navigation_Close_Window.isEmpty())
    lBody += lAlignedP + aPass.HTML_New_Line + aPass.Code_ImagePage_Navigation_Close_Window + QStringLiteral("</p>")
             + kCRLF + kCRLF;
  if (s.ShowKelnoInfo)
    lBody = KelnoCreditComment() + lBody + lAlignedP + aPass.Code_KelnoLink + QStringLiteral("</p>") + kCRLF + kCRLF;
  aPass.Code_ImagePage_Static = PutTemplateBody(aPass.TP_imagepage, QStringLiteral("{imagepage.body}"), lBody);
  const struct {
    bool On;
    const char *Tag, *Section;
  } lNavigation[] = {
      {s.ImageNavTop, "{imagepage.navigation.top}", "NavigationTop"},
      {s.ImageNavBottom, "{imagepage.navigation.bottom}", "NavigationBottom"},
  };
  // A bar that is switched off loses its whole template section, not just the tag, so no markup
  // around it is left over.
  for (const auto &n : lNavigation)
    aPass.Code_ImagePage_Static =
        n.On ? ReplaceStrings(aPass.Code_ImagePage_Static, QLatin1String(n.Tag), aPass.TP_imagepage_navigation)
             : RemoveTemplateSection(aPass.Code_ImagePage_Static, QLatin1String(n.Section));
}

// Prepares two frames for the picture, one with its title and one for an empty title. It also sets
// ImagePage_Align, which Replace_Static_ImagePage_Tags reads afterwards.
void Prepare_ImagePage_ImageAndTitle_Code(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  aPass.ImagePage_Align = AlignWord(s.ImagePageAlignment);
  QString lFrame;
  switch (s.ImageTitleLocation) {
  case tlTop: lFrame = aPass.TP_imagepage_imageandtitle_top; break;
  case tlBottom: lFrame = aPass.TP_imagepage_imageandtitle_bottom; break;
  case tlLeft: lFrame = aPass.TP_imagepage_imageandtitle_left; break;
  case tlRight: lFrame = aPass.TP_imagepage_imageandtitle_right; break;
  default: lFrame = aPass.TP_imagepage_imageandtitle_none; break;
  }
  const TTitleLocation t = s.ImageTitleLocation;
  // Which tags are filled depends on where the title stands. A title on the left gets its text
  // alignment and vertical alignment, one on top gets text alignment and horizontal alignment, and
  // the frame without a title gets only the picture's alignment.
  if (t == tlTop || t == tlBottom || t == tlLeft || t == tlRight)
    lFrame =
        ReplaceStrings(lFrame, QStringLiteral("{imagepage.title.textalign}"), TextAlignWord(s.ImageTitleTextAlign));
  if (t == tlTop || t == tlBottom)
    lFrame = ReplaceStrings(lFrame, QStringLiteral("{imagepage.title.align}"), AlignWord(s.ImageTitleAlign));
  if (t == tlLeft || t == tlRight)
    lFrame = ReplaceStrings(lFrame, QStringLiteral("{imagepage.title.valign}"), VAlignWord(s.ImageTitleVAlign));
  aPass.Code_ImagePage_ImageAndTitle =
      ReplaceStrings(lFrame, QStringLiteral("{imagepage.align}"), aPass.ImagePage_Align);
  // Uses the frame without a title whatever the chosen title location is, so an empty title takes
  // up no row or column of its own.
  aPass.Code_ImagePage_ImageAndEmptyTitle =
      ReplaceStrings(aPass.TP_imagepage_imageandtitle_none, QStringLiteral("{imagepage.align}"), aPass.ImagePage_Align);
}

// The tag replaced by aValue, or its section cut out when aValue is empty.
QString ReplaceOrRemove(const QString &aCode, const char *aTag, const QString &aValue, const char *aSection)
{
  return aValue.isEmpty() ? RemoveTemplateSection(aCode, QLatin1String(aSection))
                          : ReplaceStrings(aCode, QLatin1String(aTag), aValue);
}

// Fills the tags whose value is the same on every image page, and marks the places of those that
// have to wait for the single page.
void Replace_Static_ImagePage_Tags(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  QString &c = aPass.Code_ImagePage_Static;
  c = ReplaceStrings(c, QStringLiteral("{imagepage.doctype}"), s.HTMLDocType);
  // "{imagepage.htmltitle}" waits for the page: the caption's tags are the picture's.
  const QString lBar = MultiFolderProcessing && s.ImageNavBar ? Create_NavigationBar(aPass, true) : QString();
  // The bar names folders: a value of each page, put in where it stands.
  aPass.ImagePageValues.clear();
  c = lBar.isEmpty()
          ? RemoveTemplateSection(c, QStringLiteral("NavigationBar"))
          : MarkPageValue(c, QStringLiteral("{imagepage.navigation.bar}"), lBar, true, aPass.ImagePageValues);
  c = ReplaceOrRemove(c, "{imagepage.banner.top}", aPass.Code_ImagePage_Banner_Top, "BannerTop");
  c = ReplaceOrRemove(c, "{imagepage.banner.bottom}", aPass.Code_ImagePage_Banner_Bottom, "BannerBottom");
  // With one layout for all pages, the custom code of the index pages is used here and the image
  // pages' own custom code is ignored.
  const bool lSame = s.AllPagesSameLayout;
  c = ReplaceStrings(c, QStringLiteral("{imagepage.custom.top}"),
                     lSame ? s.IndexPage_CustomHTML_Top : s.ImagePage_CustomHTML_Top);
  c = ReplaceStrings(c, QStringLiteral("{imagepage.custom.bottom}"),
                     lSame ? s.IndexPage_CustomHTML_Bottom : s.ImagePage_CustomHTML_Bottom);
  // Comes last so that the tag is also filled where the body, the navigation or the custom code
  // brought it in.
  c = ReplaceStrings(c, QStringLiteral("{imagepage.align}"), aPass.ImagePage_Align);
}

} // namespace

// The option alone is not enough: thumbnails must also link in one of these three ways. With any
// other link type the answer is false even when ImagePagesCreate is set.
bool DoCreateImagePages()
{
  const TThumbnailLinkType t = Settings.S_TN.LinkType;
  return Settings.ImagePagesCreate && (t == tltImagePages || t == tltCustomLink || t == tltImagePagesOriginal);
}

// Counts the selected pictures without asking whether image pages are wanted; DoCreateImagePages
// answers that separately.
int GetImagePageCount()
{
  return PictureCount();
}

// The order of the calls matters: the close link goes into the template, the template has to exist
// before its tags are replaced, and the alignment must be set before it is inserted. The banners,
// the credit link and the run-wide markup are only read here, so they have to be filled
// beforehand.
void Initialize_ImagePages_HTML(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // The preparation steps return early or are skipped when their option is off, so each target is
  // emptied first; otherwise old code would remain in the pages.
  for (QString *lCode :
       {&aPass.Code_ImagePage_Navigation_SlideShow_Image, &aPass.Code_ImagePage_Navigation_Home_Image,
        &aPass.Code_ImagePage_Navigation_Up_Image, &aPass.Code_ImagePage_Navigation_Index_Image,
        &aPass.Code_ImagePage_Navigation_First_Image, &aPass.Code_ImagePage_Navigation_Previous_Image,
        &aPass.Code_ImagePage_Navigation_Next_Image, &aPass.Code_ImagePage_Navigation_Last_Image,
        &aPass.Code_ImagePage_Navigation_First_Image_Disabled, &aPass.Code_ImagePage_Navigation_Previous_Image_Disabled,
        &aPass.Code_ImagePage_Navigation_Next_Image_Disabled, &aPass.Code_ImagePage_Navigation_Last_Image_Disabled,
        &aPass.Code_ImagePage_Navigation_Close_Window, &aPass.Code_ImagePage_UserDefinedStylesheet_Link})
    lCode->clear();
  aPass.Code_ImagePage_QuickList.clear();
  aPass.Code_ImagePage_QuickList_Lines.clear();
  aPass.Code_ImagePage_StyleSheet.clear();
  aPass.ImagePage_StyleSheet_Made = false;
  if (s.StyleSheetsLocationType == sslUserDefined) {
    const QString lLocation = s.StyleSheetsLocation.trimmed();
    // A location ending in ".css", in upper or lower case, names the file itself; anything else is
    // taken as a folder and gets the default file name. With the prefix "image", "styles/" becomes
    // "styles/image.css", while "styles/My.CSS" stays as it is. No slash is added between the two,
    // so the folder has to bring its own.
    const QString lCSS = lLocation.endsWith(QStringLiteral(".css"), Qt::CaseInsensitive)
                             ? s.StyleSheetsLocation
                             : s.StyleSheetsLocation + GetImagePageStylesheetFileName();
    aPass.Code_ImagePage_UserDefinedStylesheet_Link =
        QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + HTMLEncodeValue(lCSS) + QLatin1Char('"')
        + aPass.HTML_Tag_End + kCRLF;
  }
  Prepare_ImagePage_JavaScript(aPass);
  if (s.ImageNavTop || s.ImageNavBottom)
    Prepare_ImagePage_Navigation_Code(aPass);
  Prepare_Close_Window_Code(aPass);
  Build_ImagePage_Template(aPass);
  Prepare_ImagePage_ImageAndTitle_Code(aPass);
  Replace_Static_ImagePage_Tags(aPass);
}

void Create_ImagePages_HTML(THTMLPagePass &aPass)
{
  const QString lFolder = GetImagePagesLocalPath();
  // mkpath also creates missing parent folders and succeeds when the folder already exists, so
  // repeated runs pass this point.
  if (!QDir().mkpath(lFolder))
    KelnoException(QStringLiteral("Could not create images HTML folder \"") + lFolder + QStringLiteral("\" folder.")
                   + kCRLF + kCRLF + QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('.'));
  const int n = PictureCount();
  for (int i = 0; i < n; ++i) {
    // The pages take the progress range from 15 to 100: five pictures report 32, 49, 66, 83 and
    // 100. A single picture reports nothing. The question comes before the save, so after a stop
    // this page is not written, earlier pages remain, and the include and user files below are not
    // copied.
    if (n > 1
        && HTMLProgressStopped(QStringLiteral("Creating image HTML page \"") + SelectedImages->Items(i)->FileName
                                   + QLatin1Char('"'),
                               15 + MulDiv(85, i + 1, n)))
      return;
    SaveHTMLTextFile(GetImagePageFileName(i, true), Replace_Dynamic_ImagePage_Tags(aPass, i));
  }
  CopyIncludeFiles(aPass.include_files_imagepage, lFolder);
  CopyUserFiles(Settings.UserFilesImagePages, lFolder);
}

// Writes the page of a gallery without pictures from the same static page as the others, so
// Initialize_ImagePages_HTML must have run. Everything that would lead to another picture is taken
// out.
void create_no_images_page(THTMLPagePass &aPass)
{
  QString lPage = RemoveTemplateSection(aPass.Code_ImagePage_Static, QStringLiteral("NavigationTop"));
  lPage = RemoveTemplateSection(lPage, QStringLiteral("NavigationBottom"));
  // Navigation elements outside those sections (links in the head) go too.
  lPage = RemoveImagePageNavigation(aPass, lPage);
  lPage = AddToHeadSection(lPage, Create_ImagePage_HeadCode(aPass, 0), QStringLiteral("{imagepage.head}"));
  // Works on a copy, so the title marked below does not end up in the list kept by the pass.
  TPageValues lValues = aPass.ImagePageValues;
  // There is no picture whose caption could supply the title, so the folder's title or name is
  // used.
  lPage = MarkPageValue(lPage, QStringLiteral("{imagepage.htmltitle}"),
                        PlainSourceFolderTitle(QStringLiteral("<FolderTitleOrName>")), false, lValues);
  aPass.ImagePage_Align = AlignWord(Settings.ImagePageAlignment);
  lPage = ReplaceStrings(lPage, QStringLiteral("{imagepage.imageandtitle}"),
                         QStringLiteral("<div align=\"") + aPass.ImagePage_Align
                             + QStringLiteral("\" class=\"imagetitle\">") + Settings.SubcategoriesLabelNoImages
                             + QStringLiteral("</div>"));
  // Comes after the label is in place and the title is marked, so that lValues is complete when
  // the page values are put in.
  lPage = ReplacePageTags(lPage, nullptr, lValues);
  SaveHTMLTextFile(get_no_imagepage_filename(true), lPage);
}

// The result always ends with "/", so a file name can follow directly. Only the target folder
// itself or a subfolder of it is possible; any other location type is a programming error and
// throws.
QString GetImagePagesLocalPath()
{
  const TKelnoSettings &s = Settings;
  // The target folder as every folder of the gallery takes it: a "\" in a
  // folder's own name on this machine is part of that name.
  QString lFolder = GetTargetFolderName() + QLatin1Char('/');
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
  // The empty location together with flTargetFolder stands for the starting point, the gallery's
  // target folder; the other pair is the destination.
  return GetRelDirPath(QString(), Settings.ImagesHTMLLocation, flTargetFolder, Settings.ImagesHTMLLocationType);
}

// The index must lie between 0 and the picture count minus 1, since neither it nor the list is
// checked here. The name comes from the same ImagePageFileName call as the quick list entries,
// which keeps links and saved files matched.
QString GetImagePageFileName(int aImageIndex, bool aFullName)
{
  const QString lName = SelectedImages->Items(aImageIndex)->ImagePageFileName();
  return aFullName ? ImagePagePath({QString(), lName, QString()}) : lName;
}

QString get_no_imagepage_filename(bool aFullName)
{
  // Only the prefix and the extension make up this name, with no part from a picture: "image" and
  // "html" give "image.html".
  const QString lName = Settings.ImageFileNamePrefix + QLatin1Char('.') + Settings.ImagePageFileNameExtension;
  return aFullName ? ImagePagePath({lName, QString(), QString()}) : lName;
}

// The two callers fill different parts of the name: a picture's page name goes into the second,
// the name built purely from settings into the first. Keep that distinction when adding a caller.
QString ImagePagePath(const TOwnName &aFileName)
{
  const TKelnoSettings &s = Settings;
  return PathInsideFolder(GetImagePagesLocalPath(), aFileName,
                          {SettingValue("ImageFileNamePrefix", s.ImageFileNamePrefix),
                           SettingValue("ImageFileNameExtension", s.ImagePageFileNameExtension)});
}

// Also completes a user-defined style sheet location that names only a folder, so a change here
// alters the link in the pages too.
QString GetImagePageStylesheetFileName()
{
  return Settings.ImageFileNamePrefix + QStringLiteral(".css");
}

QString MoviesImagePagesLocalPath()
{
  // An empty result means that the movies are not in the image pages folder. The path is worked
  // out only when they are, so the exception for other location types cannot arise here otherwise.
  return MoviesAreInImagePagesFolder() ? GetImagePagesLocalPath() : QString();
}

TColor32 GetImageBGColor()
{
  return GetImageBGColor(Settings);
}

// The first matching rule wins: transparency gives a fixed value without reading any colour
// setting, then comes the colour of the web page, then the picture's own background colour.
TColor32 GetImageBGColor(const TKelnoSettings &s)
{
  if (SaveImageWithTransparency(s))
    return 0x00FFFFFF;
  QString lColor = s.ImageBackgroundHTMLColor;
  // With one layout for all pages the image page takes the index colour, so the picture must use
  // that one to blend in; otherwise it follows the image page's own colour.
  if (s.ImageUseWebpageBackgroundColor)
    lColor = s.AllPagesSameLayout ? s.IndexBGColor : s.ImageBGColor;
  return HTMLColorToColor32(lColor, QStringLiteral("background"));
}
