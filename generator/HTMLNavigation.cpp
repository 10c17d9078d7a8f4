/*
 * Builds the links, navigation items, refresh tags and head scripts of the gallery's pages as
 * strings and writes no files itself. The global Settings choose the form, while THTMLPagePass
 * supplies the relative paths, the use of frames and the ending of empty tags.
 * Create_NavigationBar walks from the multi-folder root down to the source folder and asks
 * GetRelPath_IndexUp for the address of each linked level. Create_IndexPage_Static_JavaScript
 * joins the script builders that the settings call for. The small link helpers insert their
 * arguments as they stand, so callers must pass text and addresses already fit for HTML.
 */
#include "generator/HTMLNavigation.h"
#include "generator/HTMLUtils.h"

#include "generator/HTMLAddOns.h"
#include "generator/HTMLPopup.h"

#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/TargetPaths.h"
#include "database/DataModule1.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/TitleTags.h"

#include <QStringList>

namespace {

// The leading blank lets the result follow a tag name or another attribute directly. The value is
// not escaped, so it must hold no double quote.
QString Attribute(const QString &aName, const QString &aValue)
{
  return QLatin1Char(' ') + aName + QStringLiteral("=\"") + aValue + QLatin1Char('"');
}

QString WithoutTrailingSlash(QString aFolder)
{
  // The size test keeps the root folder "/" whole, while "/photos//" becomes "/photos".
  while (aFolder.size() > 1 && aFolder.endsWith(QLatin1Char('/')))
    aFolder.chop(1);
  return aFolder;
}

// A text for a script's double-quoted string.
QString JavaScriptString(const QString &aText)
{
  QString lResult;
  // Each character is handled once, so a backslash added here is never escaped a second time, as
  // could happen with a chain of replacements.
  for (const QChar c : aText) {
    switch (c.unicode()) {
    case '\\':
    case '"':
    // Escaping both kinds of quote makes the text fit for single-quoted strings as well.
    case '\'': lResult += QLatin1Char('\\') + c; break;
    case '\n': lResult += QStringLiteral("\\n"); break;
    case '\r': lResult += QStringLiteral("\\r"); break;
    case '<':
      lResult += QStringLiteral("\\x3C"); // never ends the script element
      break;
    default: lResult += c; break;
    }
  }
  return lResult;
}

QString DisableRightClickScript()
{
  // The message is a variable of the page that the handler reads when the menu is asked for.
  // Returning false cancels the browser's own menu or drag. The function only equips the element
  // it is given, so the page has to call it for each picture.
  return QStringLiteral("var lRCMessage = \"") + JavaScriptString(Settings.RightClickText) + QStringLiteral("\";")
         + kCRLF + QStringLiteral("function DisableRightClick(AnImage) {") + kCRLF
         + QStringLiteral("  AnImage.oncontextmenu = function() { alert(lRCMessage); return false; };") + kCRLF
         + QStringLiteral("  AnImage.ondragstart = function() { return false; };") + kCRLF + QStringLiteral("}")
         + kCRLF;
}

QString QuickListScript()
{
  // The option values are the addresses that AddListOption wrote. An option with an empty value
  // leaves the reader on the page.
  return QStringLiteral("function gotonewpage(what) {") + kCRLF
         + QStringLiteral("  var value = what.options[what.selectedIndex].value;") + kCRLF
         + QStringLiteral("  if (value == \"\") return;") + kCRLF + QStringLiteral("  window.location.href = value;")
         + kCRLF + QStringLiteral("}") + kCRLF;
}

QString AutoScrollInterval()
{
  // Milliseconds between two steps of one pixel, so a smaller number scrolls faster: 100 gives
  // about 10 pixels a second, 10 about 100.
  switch (Settings.FramesAutoScrollSpeed) {
  case assVerySlow: return QStringLiteral("100");
  case assMedium: return QStringLiteral("35");
  case assFast: return QStringLiteral("20");
  case assVeryFast: return QStringLiteral("10");
  case assSlow:
  default: return QStringLiteral("50");
  }
}

QString AutoScrollScript()
{
  // A frame at the left or right is scrolled down, any other position sideways. The names chosen
  // below are filled into one common script.
  const bool lVertical = Settings.FramePosition == fpLeft || Settings.FramePosition == fpRight;
  const QString p = lVertical ? QStringLiteral("y") : QStringLiteral("x");
  const QString lNew = p + QStringLiteral("new");
  const QString lScroll = lVertical ? QStringLiteral("scrollTop") : QStringLiteral("scrollLeft");
  const QString lOffset = lVertical ? QStringLiteral("pageYOffset") : QStringLiteral("pageXOffset");
  const QString lMove =
      lVertical ? QStringLiteral("window.scroll(0, ynew);") : QStringLiteral("window.scroll(xnew, 0);");
  const bool lReverse = Settings.FramesAutoScrollReverseAtEnd;
  // The script keeps two positions: "y" (or "x") is where the frame really is, "ynew" (or "xnew")
  // where the last step asked it to be.
  QString s = QStringLiteral("var intervalID = 0;") + kCRLF + QStringLiteral("var running = false;") + kCRLF
              + QStringLiteral("var %1 = 0;").arg(lNew) + kCRLF + QStringLiteral("var %1 = 0;").arg(p) + kCRLF;
  if (lReverse)
    s += QStringLiteral("var reverse = false;") + kCRLF;
  // Reads the real position first, and asks a second property when the first one says 0, as it can
  // in browsers that scroll the body instead.
  s += QStringLiteral("function nextScroll() {") + kCRLF
       + QStringLiteral("  %1 = document.documentElement.%2;").arg(p, lScroll) + kCRLF
       + QStringLiteral("  if (%1 == 0) %1 = document.all ? document.body.%2 : window.%3;").arg(p, lScroll, lOffset)
       + kCRLF;
  // The end is found when the last step had no effect: asked for 501 but still at 500, 500 == 501
  // - 1 holds. With reversing, the next target is 499 and the way back goes on until 0; without
  // it, the target becomes 0 and the list starts again. The comparison must come before the new
  // target is set.
  if (lReverse)
    s += QStringLiteral("  if (%1 == %2 - 1) reverse = true; else if (%1 == 0) reverse = false;").arg(p, lNew) + kCRLF
         + QStringLiteral("  %1 = reverse ? %2 - 1 : %2 + 1;").arg(lNew, p) + kCRLF;
  else
    s += QStringLiteral("  %1 = (%2 == %1 - 1) ? 0 : %2 + 1;").arg(lNew, p) + kCRLF;
  s += QStringLiteral("  ") + lMove + kCRLF + QStringLiteral("}") + kCRLF;
  // Without the "running" test a second call would start another timer and overwrite intervalID,
  // and stopScroll could no longer clear the first.
  s += QStringLiteral("function startScroll() {") + kCRLF + QStringLiteral("  if (running) return;") + kCRLF
       + QStringLiteral("  intervalID = setInterval(\"nextScroll()\", %1);").arg(AutoScrollInterval()) + kCRLF
       + QStringLiteral("  running = true;") + kCRLF + QStringLiteral("}") + kCRLF;
  s += QStringLiteral("function stopScroll() {") + kCRLF + QStringLiteral("  if (!running) return;") + kCRLF
       + QStringLiteral("  clearInterval(intervalID);") + kCRLF + QStringLiteral("  running = false;") + kCRLF
       + QStringLiteral("}") + kCRLF;
  return s;
}

QString RefreshTag(THTMLPagePass &aPass, const QString &aURL)
{
  // The delay counts in seconds: 5 gives content="5;URL=...". HTML_Tag_End has to close the
  // element.
  return QStringLiteral("<meta http-equiv=\"refresh\" content=\"") + QString::number(Settings.SlideShowDelay)
         + QStringLiteral(";URL=") + aURL + QLatin1Char('"') + aPass.HTML_Tag_End;
}

} // namespace

QString CreateImageLinkBegin(const QString &aURL)
{
  // The caller writes the closing tag, and must leave it out when this result is empty.
  if (aURL.trimmed().isEmpty())
    return QString();
  QString lResult = QStringLiteral("<a href=\"") + aURL + QLatin1Char('"');
  if (!Settings.ImageLinkTarget.trimmed().isEmpty())
    lResult += Attribute(QStringLiteral("target"), Settings.ImageLinkTarget);
  return lResult + QLatin1Char('>');
}

QString AddNavStyle(const QString &aText)
{
  return QStringLiteral("<span class=\"navigationtext\">") + aText + QStringLiteral("</span>");
}

QString AddListOption(const QString &S, const QString &Caption, const QString &Link, bool Selected)
{
  return S + QStringLiteral("  <option ") + (Selected ? QStringLiteral("selected=\"selected\" ") : QString())
         + QStringLiteral("value=\"") + Link + QStringLiteral("\">") + Caption + QStringLiteral("</option>") + kCRLF;
}

QString Create_Navigation_Code(bool aEnabled, const QString &aText, const QString &aImageCode,
                               const QString &aDisabledImageCode, const QString &aURI, const QString &aTarget,
                               const QString &aBeginLinkTag, const QString &aShortcutKey)
{
  const TKelnoSettings &s = Settings;
  // An empty picture code makes it a text item. For both kinds a ready-made aBeginLinkTag wins
  // over aURI and aTarget, and an item with neither is shown without a link.
  if (aImageCode.isEmpty()) {
    // A greyed item is an unavailable link, and says so to screen readers.
    if (!aEnabled) {
      if (!s.NavTextShowWhenDisabled)
        return QString();
      const QString lSpan =
          QStringLiteral("<span class=\"navigationdisabledtext\" role=\"link\" aria-disabled=\"true\">");
      return lSpan + aText + QStringLiteral("</span>");
    }
    if (!aBeginLinkTag.isEmpty())
      return aBeginLinkTag + aText + QStringLiteral("</a>");
    if (!aURI.isEmpty())
      return QStringLiteral("<a href=\"") + aURI + QStringLiteral("\" class=\"navigationtext\"")
             + (aTarget.isEmpty() ? QString() : Attribute(QStringLiteral("target"), aTarget)) + QLatin1Char('>') + aText
             + QStringLiteral("</a>");
    return AddNavStyle(aText);
  }
  // A disabled picture gives way to its spacer, which keeps its place in the row, or to nothing.
  if (!aEnabled)
    return s.NavUseSpacerWhenDisabled ? aDisabledImageCode : QString();
  // An access key is a single character, so a longer or empty setting is ignored. Only picture
  // items get one.
  const bool lAccessKey = s.NavUseShortcutKeys && aShortcutKey.size() == 1;
  const QString lAccess = lAccessKey ? Attribute(QStringLiteral("accesskey"), aShortcutKey) : QString();
  QString lResult;
  // Puts the key into the ready-made tag: with "n", <a href="x"> becomes <a accesskey="n"
  // href="x">. Each "<a" in the string is changed, so it should hold just the one opening tag.
  if (aURI.isEmpty() || !aBeginLinkTag.isEmpty())
    lResult = lAccessKey ? QString(aBeginLinkTag).replace(QStringLiteral("<a"), QStringLiteral("<a") + lAccess)
                         : aBeginLinkTag;
  else
    lResult = QStringLiteral("<a") + lAccess + Attribute(QStringLiteral("href"), aURI)
              + (aTarget.isEmpty() ? QString() : Attribute(QStringLiteral("target"), aTarget)) + QLatin1Char('>');
  lResult += aImageCode;
  // Must mirror the cases above that opened a link, or the tags would not balance.
  if (!aURI.isEmpty() || !aBeginLinkTag.isEmpty())
    lResult += QStringLiteral("</a>");
  return lResult;
}

QString GetRelPath_IndexUp(THTMLPagePass &aPass, int aUpCount, bool aOnImagePage)
{
  const TKelnoSettings &s = Settings;
  // The way starts at the index folder; a page shown from the image pages' folder, or within
  // frames, has to get there first.
  QString lResult = aOnImagePage || aPass.IndexPage.FramesUsed ? aPass.RelPath_ImagePagesToIndex : QString();
  const bool lMultiFolder = MultiFolderProcessing;
  const TTargetFolderType lType = lMultiFolder ? s.MFTargetFolderType : s.TargetFolderType;
  const QString lSubFolder = lMultiFolder ? s.MFTargetSubFolder : s.TargetSubFolder;
  const QString lUp = QStringLiteral("../").repeated(qMax(0, aUpCount));
  // Leaves this gallery's target subfolder, climbs aUpCount folders and enters the subfolder of
  // the same name there. For aUpCount 2 and subfolder "web" the path ends in "../../web/".
  if (lType == tftSubFolder && !lSubFolder.isEmpty()) {
    const QString lSub = GallerySubFolderPath(lSubFolder);
    lResult += SubURLPathToUpPath(lSub) + QLatin1Char('/') + lUp + URLEncodeCheck(lSub) + QLatin1Char('/');
  } else {
    lResult += lUp;
  }
  // With frames and image pages in a subfolder the entry is the main frame file, otherwise the
  // first index page.
  if (aPass.IndexPage.FramesUsed && s.ImagesHTMLLocationType == flSubfolder)
    return lResult + URLEncodeCheck(GetMainFrameFileName(false));
  return lResult + URLEncodeCheck(GetIndexFileNameFromPageNumber(aPass, 1));
}

namespace {

// The blanks of the page's text as "&nbsp;"; those inside the user's tags
// (between names and attributes, in values) stay.
QString NonBreakingBlanks(const QString &aMarkup)
{
  QString lText;
  QChar lQuote;
  bool lInTag = false;
  for (qsizetype i = 0; i < aMarkup.size(); ++i) {
    const QChar c = aMarkup[i];
    // A ">" within a quoted value does not end the tag, since a null lQuote is needed for that. So
    // My <b title="a > b">big dog</b> only changes to My&nbsp;<b title="a > b">big&nbsp;dog</b>.
    if (!lInTag)
      lInTag = c == QLatin1Char('<');
    else if (!lQuote.isNull())
      lQuote = c == lQuote ? QChar() : lQuote;
    else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
      lQuote = c;
    else
      lInTag = c != QLatin1Char('>');
    lText += !lInTag && c == QLatin1Char(' ') ? QStringLiteral("&nbsp;") : QString(c);
  }
  return lText;
}

} // namespace

QString Create_NavigationBar(THTMLPagePass &aPass, bool aOnImagePage)
{
  const TKelnoSettings &s = Settings;
  const QString lRoot = WithoutTrailingSlash(s.MFRootFolder);
  const QString lSource = WithoutTrailingSlash(Images ? Images->SourceFolder() : QString());
  // The added slash keeps "/photos2" from passing as a folder below "/photos". The root "/" needs
  // its own test, because "//" would match nothing.
  const bool lInside = !lRoot.isEmpty()
                       && (lSource == lRoot || lSource.startsWith(lRoot + QLatin1Char('/'))
                           || (lRoot == QLatin1String("/") && lSource.startsWith(lRoot)));
  if (!lInside) {
    KelnoLogWarning(QStringLiteral("Navigation bar cannot be created, because the sourcefolder \"") + lSource
                    + QStringLiteral("\" is not a subfolder of the root folder \"") + lRoot
                    + QStringLiteral("\". To supress this error, switch off the \"Navigation bar\" ")
                    + QStringLiteral("in the Navigation Options window."));
    return QString();
  }
  // The root folder is itself the first item, so the path is cut before its name: root
  // "/home/a/photos" and source "/home/a/photos/2020/may" give the parent "/home/a" and the names
  // photos, 2020, may. For the root "/" the names start below it.
  const qsizetype lSlash = lRoot.lastIndexOf(QLatin1Char('/'));
  const QString lParent = lRoot.left(qMax<qsizetype>(lSlash, 0));
  const QStringList lNames = lSource.mid(lParent.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const QString lTitleTemplate = aOnImagePage ? s.ImagePageNavBarTitle : s.IndexPageNavBarTitle;
  QString lResult, lPath = lParent;
  for (int i = 0; i < lNames.size(); ++i) {
    lPath += QLatin1Char('/') + lNames[i];
    const QString lTitle = DataModule1 ? DataModule1->LoadFolderTitle(lPath) : QString();
    const QString lText = NonBreakingBlanks(Replace_Folder_Tags(lTitleTemplate, lPath, lTitle, true));
    if (i > 0)
      lResult += QStringLiteral("&nbsp;<span class=\"navigationtext\">&gt;</span>&nbsp;");
    // On an index page the last item is the page itself, so it is no link. On an image page it
    // leads back to the gallery's own index.
    if (i == lNames.size() - 1 && !aOnImagePage) {
      lResult += AddNavStyle(lText);
      continue;
    }
    // The levels to climb shrink along the bar: of three names, the first is 2 up, the second 1
    // and the third 0.
    lResult += QStringLiteral("<a href=\"") + GetRelPath_IndexUp(aPass, int(lNames.size()) - i - 1, aOnImagePage)
               + QLatin1Char('"')
               + (aPass.IndexPage.FramesUsed ? Attribute(QStringLiteral("target"), s.IndexFrameThumbnailLinkTarget)
                                             : QString())
               + QStringLiteral(" class=\"navigationtext\">") + lText + QStringLiteral("</a>");
  }
  return lResult;
}

QString CreateFrameSyncOnLoadCode(THTMLPagePass &aPass, int ImageIndex)
{
  // Opening a window by the name of an existing frame loads the address into that frame.
  // "kelno_index" must therefore match the name in the frame set, and the index page needs an
  // "#image" anchor with this number.
  return QStringLiteral("window.open(\"") + GetIndexFileNameFromImageIndex(aPass, ImageIndex) + QStringLiteral("#image")
         + QString::number(ImageIndex) + QStringLiteral("\", \"kelno_index\");");
}

QString CreateSlideShowMETATag(THTMLPagePass &aPass, int ImageIndex)
{
  const int lCount = SelectedImages ? SelectedImages->Count() : 0;
  // Indexes count from 0: of 10 pictures, index 8 goes on to 9, and index 9 falls through to the
  // end of the show.
  if (ImageIndex < lCount - 1)
    return RefreshTag(aPass, URLEncodeCheck(GetImagePageFileName(ImageIndex + 1, false)));
  // Without pictures there is no first page to restart from.
  if (lCount < 1)
    return QString();
  switch (Settings.SlideShowEnd) {
  case seRestart: return RefreshTag(aPass, URLEncodeCheck(GetImagePageFileName(0, false)));
  case seIndex:
    // Within frames the show just stops here, as no refresh is written.
    if (!aPass.IndexPage.FramesUsed)
      return RefreshTag(aPass,
                        aPass.RelPath_ImagePagesToIndex + URLEncodeCheck(GetIndexFileNameFromImageIndex(aPass, 0)));
    return QString();
  default: return QString();
  }
}

QString Create_IndexPage_Static_JavaScript(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  QString lResult;
  if (s.IndexPage_AddLinkToPrintService)
    lResult += Get_PrintService_JavaScript() + kCRLF;
  if (s.IndexDisableRightClick)
    lResult += DisableRightClickScript() + kCRLF;
  // A single index page has no other page to jump to, so it needs no list script.
  if (s.IndexNavQuickList && aPass.IndexPage.PageCount > 1)
    lResult += QuickListScript() + kCRLF;
  if (s.GalleryStyle == gsPopup)
    lResult += GetPopupIndexJavaScript(aPass) + kCRLF;
  if (aPass.IndexPage.FramesUsed && s.FramesAutoScroll)
    lResult += AutoScrollScript() + kCRLF;
  return lResult;
}
