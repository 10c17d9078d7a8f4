/*
 * Runs the making of a gallery's HTML pages from start to end. CreateHTML loads the templates, has
 * InitializeHTML fill the shared pass object, then writes index pages, image pages and, for the
 * frames style, the frameset page that shows them side by side. The pass object carries paths, tag
 * endings and prepared code from step to step, so the initialisation must come before any page is
 * written. The frame helpers work out sizes and sources from the settings and the list of selected
 * pictures. The user can stop the run at checks between the steps.
 */
#include "generator/HTMLGenerate.h"

#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/TargetPaths.h"
#include "core/twshared/TwFileUtils.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLIndex.h"
#include "generator/HTMLLightbox.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLTextFile.h"
#include "generator/HTMLUtils.h"
#include "generator/MarkupLinks.h"
#include "generator/Templates.h"
#include "generator/TitleTags.h"

#include <algorithm>

namespace {

int SelectedCount()
{
  // No list at all counts as an empty selection.
  return SelectedImages ? SelectedImages->Count() : 0;
}

// What every cell adds around a thumbnail.
int CellExtra()
{
  return Settings.TableCellPadding + Settings.TableBorderWidth + 1;
}

int AutoFrameWidth()
{
  const TKelnoSettings &s = Settings;
  // Reached for a frame at the top or bottom, the 100 has no effect, as FramesetOpening then
  // writes the height instead.
  if (!s.IndexFrameWidthAuto || (s.FramePosition != fpLeft && s.FramePosition != fpRight))
    return 100;
  const int lColumns = s.ThumbColumnCount;
  // One more cell extra than there are columns is counted. Two columns of 100 with a cell extra of
  // 5 and a frame margin of 10 give 200 + 15 + 20 + 20 = 255.
  return lColumns * s.ThumbMaxWidth + CellExtra() * (lColumns + 1) + 2 * s.FrameMarginWidth + 20;
}

int AutoFrameHeight()
{
  const TKelnoSettings &s = Settings;
  if (!s.IndexFrameHeightAuto || (s.FramePosition != fpTop && s.FramePosition != fpBottom))
    return 100;
  // At least one column, as the next line divides by it.
  const int lColumns = std::max(1, s.ThumbColumnCount);
  // Rounds up, so a part-filled row counts: 10 pictures in 4 columns need 3 rows. With several
  // index pages the frame need not be taller than one page, so a row setting of 2 would cut this
  // to 2.
  int lRows = (SelectedCount() + lColumns - 1) / lColumns;
  if (!s.SingleIndexPage)
    lRows = std::min(lRows, s.ThumbRowCount);
  return CellExtra() * (lRows + 1) + lRows * s.ThumbMaxHeight + 2 * s.FrameMarginHeight + 20;
}

int IndexFrameWidth()
{
  return Settings.IndexFrameWidthAuto ? AutoFrameWidth() : Settings.IndexFrameWidth;
}

QString FramesetOpening()
{
  const TKelnoSettings &s = Settings;
  QString lText = s.FrameBorderStyle == fbsNone
                      ? QStringLiteral("<frameset frameborder=\"0\" framespacing=\"0\" border=\"NO\"")
                      : QStringLiteral("<frameset");
  const QString lWidth = QString::number(IndexFrameWidth());
  const QString lHeight = QString::number(s.IndexFrameHeightAuto ? AutoFrameHeight() : s.IndexFrameHeight);
  // The star takes what the index frame leaves over. Its place, before or after the size, must
  // match the order in which CreateMainFramePage writes the two frames.
  switch (s.FramePosition) {
  case fpRight: return lText + QStringLiteral(" cols=\"*,") + lWidth + QStringLiteral("\">") + kCRLF;
  case fpTop: return lText + QStringLiteral(" rows=\"") + lHeight + QStringLiteral(",*\">") + kCRLF;
  case fpBottom: return lText + QStringLiteral(" rows=\"*,") + lHeight + QStringLiteral("\">") + kCRLF;
  case fpLeft:
  default: return lText + QStringLiteral(" cols=\"") + lWidth + QStringLiteral(",*\">") + kCRLF;
  }
}

// A window narrower than twice an index frame at the side (a phone) would
// leave the picture hardly any room: there the index frame takes at most two
// fifths of the window.
QString NarrowWindowScript(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  if (s.FramePosition != fpLeft && s.FramePosition != fpRight)
    return QString();
  // A piece of script, not a value: w is worked out in the browser.
  const QString lCols = s.FramePosition == fpLeft ? QStringLiteral("w + ',*'") : QStringLiteral("'*,' + w");
  // The script stands in the head, before the frameset exists, so it waits for DOMContentLoaded.
  // With a frame width of 255, a window of 400 is below 510 and w becomes 160. Since w starts from
  // the full width on each call, widening the window brings the normal size back.
  return aPass.JavaScriptBeginTag
         + CRLFLines({QStringLiteral("(function() {"), QStringLiteral("  function Fit() {"),
                      QStringLiteral("    var f = document.getElementsByTagName('frameset')[0];"),
                      QStringLiteral("    var w = %1, lWindow = window.innerWidth;").arg(IndexFrameWidth()),
                      QStringLiteral("    if (lWindow < 2 * w) w = Math.round(lWindow * 0.4);"),
                      QStringLiteral("    if (f) f.cols = ") + lCols + QLatin1Char(';'), QStringLiteral("  }"),
                      QStringLiteral("  window.addEventListener('DOMContentLoaded', Fit);"),
                      QStringLiteral("  window.addEventListener('resize', Fit);"), QStringLiteral("})();")})
         + aPass.JavaScriptEndTag + kCRLF;
}

QString FrameLine(bool aIndexFrame, const QString &aSource, const QString &aName, const QString &aTitle)
{
  // Source, name and title go into the tag as given, so the caller must pass them ready for an
  // attribute.
  const TKelnoSettings &s = Settings;
  QString lLine;
  switch (s.FrameBorderStyle) {
  case fbsStandard: lLine = QStringLiteral("  <frame frameborder=\"1\" noresize"); break;
  case fbsResizeable: lLine = QStringLiteral("  <frame frameborder=\"1\""); break;
  case fbsNone:
  default: lLine = QStringLiteral("  <frame noresize"); break;
  }
  // The wish to hide the scrollbar counts only together with automatic scrolling, and never for
  // the picture frame.
  if (aIndexFrame && s.FramesAutoScroll && s.FramesAutoScrollHideScrollbar)
    lLine += QStringLiteral(" scrolling=\"no\"");
  return lLine + QStringLiteral(" marginwidth=\"") + QString::number(s.FrameMarginWidth) + QStringLiteral("\" ")
         + QStringLiteral("marginheight=\"") + QString::number(s.FrameMarginHeight) + QStringLiteral("\" ")
         + QStringLiteral("src=\"") + aSource + QStringLiteral("\" name=\"") + aName + QStringLiteral("\" title=\"")
         + aTitle + QStringLiteral("\">") + kCRLF;
}

// What the picture frame shows first.
QString PictureFrameSource(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  const bool lAny = SelectedCount() > 0;
  // When thumbnails lead to image pages, the frame starts with the first of them. With nothing
  // selected it shows the page that CreateHTML makes through create_no_images_page.
  if (s.S_TN.LinkType == tltImagePages || s.S_TN.LinkType == tltImagePagesOriginal)
    return aPass.RelPath_IndexToImagePages
           + URLEncodeCheck(lAny ? GetImagePageFileName(0, false) : get_no_imagepage_filename(false));
  if (!lAny)
    return QString();
  // Without image pages the frame loads the first picture file directly.
  return aPass.RelPath_IndexToImages + URLEncodeCheck(SelectedImages->Items(0)->NewImageFileName());
}

// The user's own markup around the pictures, on the pages and in the titles
// read as markup, each piece as a page holds it, with the name it is stored
// under.
std::vector<TNamedMarkup> UserMarkupPieces()
{
  const TKelnoSettings &s = Settings;
  // Markup is a reference to the string in the settings, so the table copies no text. The pieces
  // returned hold their own strings and do not depend on it.
  const struct {
    const QString &Markup;
    const char *Name;
    bool InsideTag;
  } kPieces[] = {
      {s.IndexPage_CustomHTML_Head, "Custom HTML Index Head", false},
      {s.IndexPage_CustomHTML_Top, "Custom HTML Index Top", false},
      {s.IndexPage_CustomHTML_Bottom, "Custom HTML Index Bottom", false},
      {s.IndexPage_CustomHTML_Thumbnail_Before, "IndexHTMLThumbnailBefore", false},
      {s.IndexPage_CustomHTML_Thumbnail_After, "IndexHTMLThumbnailAfter", false},
      {s.IndexPage_CustomHTML_Thumbnail_Inside, "IndexHTMLThumbnailInside", true},
      {s.ImagePage_CustomHTML_Head, "Custom HTML Image Head", false},
      {s.ImagePage_CustomHTML_Top, "Custom HTML Image Top", false},
      {s.ImagePage_CustomHTML_Bottom, "Custom HTML Image Bottom", false},
      {s.ImagePage_CustomHTML_Image_Before, "ImageCustomHTMLBeforeIMG", false},
      {s.ImagePage_CustomHTML_Image_After, "ImageCustomHTMLAfterIMG", false},
      {s.ImagePage_CustomHTML_Image_Inside, "ImageCustomHTMLInsideIMG", true},
      {s.GalleryTitle, "GalleryTitle", false},
      {s.ThumbnailTableTitle, "ThumbnailTableTitle", false},
      {s.SubcategoriesTitle, "SubcategoriesTitle", false},
      {s.SubcategoryThumbnailTitle, "SubcategoryThumbnailTitle", false},
      {s.ThumbnailTitle, "ThumbnailTitle", false},
      {s.ImageTitle, "ImageTitle", false},
  };
  std::vector<TNamedMarkup> lPieces;
  for (const auto &p : kPieces) {
    const QString lMarkup = p.Markup.trimmed();
    // An inside-tag piece is just attributes, so it is wrapped to form a whole tag: class="x" is
    // handed on as <img class="x">. The bare trimmed text is kept beside it.
    lPieces.push_back({QLatin1String(p.Name), lMarkup,
                       TagsAsValues(p.InsideTag ? QStringLiteral("<img ") + lMarkup + QLatin1Char('>') : lMarkup)});
  }
  return lPieces;
}

} // namespace

bool HTMLProgressStopped(const QString &aLabel, int aValue)
{
  // The pointer is loaded once, so the test and the call use the same object. Without a progress
  // object the answer is false and the work goes on.
  TFormActionProgressIntf *lProgress = FormActionProgress.load();
  return lProgress && lProgress->UpdateProgressCheckStopped(watCreateHTML, aLabel, aValue, true);
}

void CreateHTML(THTMLPagePass &aPass)
{
  // A local object, so it lasts for the whole pass and ends on each way out, be it an early return
  // or an exception.
  const TMarkupPass lMarkup(UserMarkupPieces());
  try {
    if (Settings.CDAutorun)
      AddCDAutorunFiles();
    // The templates must be loaded first, because InitializeHTML upgrades them where required.
    LoadTemplates(aPass);
    InitializeHTML(aPass);
    if (Settings.IndexCreatePages) {
      // A stop is a normal return, not an error: the caller gets no sign of it here, and files
      // written so far stay in place.
      if (HTMLProgressStopped(QStringLiteral("Start creating index pages"), 1))
        return;
      // The script packages first: one that is missing stops the pass
      // before a page links it.
      CopyGalleryStyleFiles();
      CreateHTMLIndexPages(aPass);
    }
    if (DoCreateImagePages()) {
      if (HTMLProgressStopped(QStringLiteral("Start creating image pages..."), 15))
        return;
      Create_ImagePages_HTML(aPass);
    }
    // The frameset page is made even when index pages are switched off, since the flag follows the
    // gallery style.
    if (aPass.IndexPage.FramesUsed) {
      CreateMainFramePage(aPass);
      if (SelectedCount() == 0)
        create_no_images_page(aPass);
    }
    // The answer is ignored, as nothing is left to stop.
    HTMLProgressStopped(QStringLiteral("Creating HTML pages completed."), 100);
  } catch (const std::exception &e) {
    // The setting decides only about the message. The exception is passed on either way, so the
    // caller must still handle the failure.
    if (Settings.ShowExtensiveErrorMessages)
      KelnoDialog(QStringLiteral("Unable to create HTML (CreateHTML)") + kCRLF + QString::fromUtf8(e.what()), mtError,
                  MsgDlgButtons({mbOK}));
    throw;
  }
}

void InitializeHTML(THTMLPagePass &aPass)
{
  // Clearing comes first, as it would wipe what the lines below fill in.
  aPass.Clear();
  // The frameset follows the gallery style also when no index page is made.
  aPass.IndexPage.FramesUsed = Settings.GalleryStyle == gsFrames;
  Upgrade_Templates_If_Required(aPass);
  // Paths, tag endings and script tags are set before the link, the banner and the page
  // initialisers, which are handed the same pass object. Keep new shared values above their first
  // user.
  Create_Relative_Paths(aPass);
  aPass.HTML_Tag_End = HTMLTagEnd(Settings.XHTMLCompliant);
  aPass.HTML_New_Line = NewLineHTMLTag(Settings.XHTMLCompliant);
  GetJavaScriptTags(aPass.JavaScriptBeginTag, aPass.JavaScriptEndTag, Settings.XHTMLCompliant);
  aPass.Code_KelnoLink = CreateKelnoLinkHTML(aPass);
  PrepareBannerHTML(aPass);
  if (Settings.IndexCreatePages)
    Initialize_IndexPage_HTML(aPass);
  if (DoCreateImagePages())
    Initialize_ImagePages_HTML(aPass);
}

void SaveHTMLTextFile(const QString &aFileName, const QString &aText)
{
  QByteArray lBytes = EncodeHTMLText(aText, Settings.HTMLEncoding);
  // The byte order mark is added after encoding and for exactly this spelling of the name; other
  // encodings are saved without one.
  if (Settings.HTMLEncoding == QLatin1String("utf-8"))
    lBytes.prepend("\xEF\xBB\xBF");
  SaveBytesToFile(aFileName, lBytes);
}

void CreateMainFramePage(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // The language, window width and icon of the other pages, which the templates give them.
  QString lText = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">") + kCRLF
                  + QStringLiteral("<html lang=\"en\">") + kCRLF + kCRLF + QStringLiteral("<head>") + kCRLF
                  + CreateMETATags(aPass, false)
                  + QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"")
                  + aPass.HTML_Tag_End + kCRLF + QStringLiteral("<link rel=\"icon\" href=\"data:,\"")
                  + aPass.HTML_Tag_End + kCRLF + QStringLiteral("<title>") + Get_IndexPage_Caption()
                  + QStringLiteral("</title>") + kCRLF + NarrowWindowScript(aPass) + QStringLiteral("</head>") + kCRLF
                  + kCRLF;
  lText += FramesetOpening();
  // The file name is prefix, dot and extension: frame and html give frame.html, in the image
  // pages' folder.
  const QString lIndexFrame =
      FrameLine(true,
                aPass.RelPath_IndexToImagePages
                    + URLEncodeCheck(s.IndexFrameFileNamePrefix + QLatin1Char('.') + s.IndexFileNameExtension),
                QStringLiteral("kelno_index"), QStringLiteral("Index"));
  const QString lPictureFrame =
      FrameLine(false, PictureFrameSource(aPass), QStringLiteral("kelno_main"), QStringLiteral("Picture"));
  // The browser hands out the sizes in the order of the frame lines. At the right or bottom the
  // frameset says "*,size", so the picture frame has to come first to get the star.
  const bool lIndexFirst = s.FramePosition != fpRight && s.FramePosition != fpBottom;
  lText += lIndexFirst ? lIndexFrame + lPictureFrame : lPictureFrame + lIndexFrame;
  lText += QStringLiteral("  <noframes>") + kCRLF
           + QStringLiteral("    <p align=\"center\">Browser does not support frames.</p>") + kCRLF
           + QStringLiteral("  </noframes>") + kCRLF + QStringLiteral("</frameset>") + kCRLF + kCRLF
           + QStringLiteral("</html>");
  // The source folder tags are replaced in the finished text, so those that came in through the
  // title are covered too.
  SaveHTMLTextFile(GetMainFrameFileName(true), Replace_SourceFolder_Tags(lText));
}

void AddCDAutorunFiles()
{
  const auto lTarget = [](const QString &aName) {
    return PathInsideFolder(GetTargetFolderName(), aName, {{QStringLiteral("file"), aName}});
  };
  // As on the CD's readers: a launcher that cannot be copied does not stop the gallery.
  CopyFileReplacing(Settings.KelnoCDRunFullFileName, lTarget(QStringLiteral("kelnorun.exe")), ssNoSync);
  // The quotes keep a gallery file name with spaces together as one argument.
  const QString lText = QStringLiteral("[autorun]") + kCRLF + QStringLiteral("open=kelnorun.exe \"")
                        + GetDefaultGalleryFileName() + QLatin1Char('"');
  // Written directly and not through SaveHTMLTextFile, so it is UTF-8 with a byte order mark
  // whatever encoding the pages use.
  SaveBytesToFile(lTarget(QStringLiteral("autorun.inf")), "\xEF\xBB\xBF" + lText.toUtf8());
}
