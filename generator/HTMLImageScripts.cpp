/*
 * Builds the script text for the head of an image page out of the settings, the flags of the pass
 * and the picture's place in the gallery. Prepare_ImagePage_JavaScript has to run first, because
 * it sets the flags and the common part that Create_ImagePage_JavaScript starts from. That
 * function then adds the print-service, popup and slide-show functions, and last the load handler
 * that calls them. Each condition that adds a call to the handler therefore has to match the one
 * that adds the function's definition.
 */
#include "generator/HTMLImageScripts.h"
#include "generator/HTMLUtils.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/twshared/TWStrings.h"
#include "generator/HTMLAddOns.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLImage.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLPopup.h"

namespace {

// A list that was never made counts as an empty gallery, so callers test one number before they
// index SelectedImages.
int PictureCount()
{
  return SelectedImages ? SelectedImages->Count() : 0;
}

bool Frames()
{
  return Settings.GalleryStyle == gsFrames;
}

// The gallery style alone is not enough. Both the code that defines the window functions and the
// code that calls them ask here, so a page cannot get one without the other.
bool PopupImagePages()
{
  return Settings.GalleryStyle == gsPopup && PopupShowsImagePage();
}

// Takes raw text and escapes it before the quotes go round it, so a quote inside the text does not
// end the literal. Text that is escaped already would be escaped twice.
QString JSQuoted(const QString &aText)
{
  return QLatin1Char('"') + JavaScriptStringEscape(aText) + QLatin1Char('"');
}

// Defines two script variables and the function that fills them from whichever source the browser
// offers. resizeWindow reads them straight after calling the function, so this text has to stand
// in the same script.
QString InnerSizeHelper()
{
  return CRLFLines({
      QStringLiteral("var windowInnerWidth;"),
      QStringLiteral("var windowInnerHeight;"),
      QString(),
      QStringLiteral("function getWindowInnerSize() {"),
      QStringLiteral("  if (self.innerWidth) {"),
      QStringLiteral("    windowInnerWidth  = self.innerWidth;"),
      QStringLiteral("    windowInnerHeight = self.innerHeight;"),
      QStringLiteral("  } else if (document.documentElement && document.documentElement.clientWidth) {"),
      QStringLiteral("    windowInnerWidth  = document.documentElement.clientWidth;"),
      QStringLiteral("    windowInnerHeight = document.documentElement.clientHeight;"),
      QStringLiteral("  } else if (document.body) {"),
      QStringLiteral("    windowInnerWidth  = document.body.clientWidth;"),
      QStringLiteral("    windowInnerHeight = document.body.clientHeight;"),
      QStringLiteral("  }"),
      QStringLiteral("}"),
      QString(),
  });
}

// Where the slide show goes on from picture i; empty when it stops there.
QString SlideShowNextPage(THTMLPagePass &aPass, int i)
{
  const int n = PictureCount();
  // With 5 pictures, indexes 0 to 3 go on to the next page and only index 4 reaches the choice
  // below.
  if (i + 1 < n)
    return URLEncodeCheck(GetImagePageFileName(i + 1, false));
  switch (Settings.SlideShowEnd) {
  case seRestart: return URLEncodeCheck(GetImagePageFileName(0, false));
  case seIndex:
    // In a frames gallery the show stops here instead of loading the index in place of the
    // picture. Create_ImagePage_JavaScript_Onload makes the same test and does not start the
    // countdown, so the empty address is not followed.
    return Frames() ? QString()
                    : aPass.RelPath_ImagePagesToIndex + URLEncodeCheck(GetIndexFileNameFromImageIndex(aPass, 0));
  case seStop:
  default: return QString();
  }
}

QString PreloadAddress(THTMLPagePass &aPass, int i)
{
  // The file is that of picture i + 1, but the link type is picture i's. Since i + 1 is read
  // unchecked, the caller must not pass the last picture.
  return PreloadFileAddress(SelectedImages->Items(i)->ThumbnailLinkType, *SelectedImages->Items(i + 1),
                            aPass.RelPath_ImagePagesToImages, aPass.RelPath_ImagePagesToOriginalImages);
}

} // namespace

// Depends on the settings alone, not on a picture, which is why Prepare_ImagePage_JavaScript can
// make it once and keep it in the pass. With both features off the result is empty.
QString Create_ImagePage_Static_JavaScript()
{
  const TKelnoSettings &s = Settings;
  QString lText;
  if (s.DisableRightClick) {
    QString lScript = CRLFLines({
        QStringLiteral("var lRCMessage = \"<rightclicktext>\";"),
        QString(),
        QStringLiteral("function DisableRightClick(AnImage) {"),
        QString(),
        QStringLiteral("  AnImage.oncontextmenu = function(e) {"),
        QStringLiteral("    alert(lRCMessage);"),
        QStringLiteral("    return false;"),
        QStringLiteral("  }"),
        QString(),
        QStringLiteral("  AnImage.ondragstart = function () { return false; }"),
        QStringLiteral("}"),
    });
    // The message lands between double quotes in the script, so it is escaped before it takes the
    // mark's place.
    lText +=
        ReplaceStrings(lScript, QStringLiteral("<rightclicktext>"), JavaScriptStringEscape(s.RightClickText)) + kCRLF;
  }
  // An entry with an empty value is a heading or a gap as far as the script goes: choosing it
  // leaves the page where it is.
  if (s.ImageNavQuickList)
    lText += CRLFLines({
                 QStringLiteral("function gotonewpage(what) {"),
                 QStringLiteral("  value = what.options[what.selectedIndex].value;"),
                 QStringLiteral("  if (value == \"\") return;"),
                 QStringLiteral("  window.location.href = value;"),
                 QStringLiteral("}"),
             })
             + kCRLF;
  return lText;
}

// Returns the functions and script variables of the show, followed by InitSlideShow, which the
// page's load handler calls. Nothing in this text starts the show by itself.
QString FormatSlideShowJavaScript(const QString &aNextPage)
{
  const TKelnoSettings &s = Settings;
  const QString lStatus = JSQuoted(s.SlideShowStatusMessage + QLatin1Char(' '));
  // With a delay of 5, the first CountDown runs at once, lowers SecondsLeft to 4 and shows 4 + 1 =
  // 5. The fifth call reaches 0 and shows 1 with the singular word, and the sixth, five seconds
  // after the first, opens the next page. The timer is set again even while the show is stopped,
  // so StartSlideShow only has to set Running, and the count goes on from where it stood.
  return CRLFLines({
             QStringLiteral("var SecondsLeft = %1;").arg(s.SlideShowDelay),
             QStringLiteral("var Running = true;"),
             QStringLiteral("var ShowStatus = ")
                 + (s.SlideShowShowStatus ? QStringLiteral("true;") : QStringLiteral("false;")),
             QStringLiteral("var OldStatus = \"\";"),
             QStringLiteral("var NextImagePage = \"\";"),
             QString(),
             QStringLiteral("function SetStatusBar(StatusText) {"),
             QStringLiteral("  if ((OldStatus == \"\") && ShowStatus)"),
             QStringLiteral("    window.status = StatusText;"),
             QStringLiteral("  else"),
             QStringLiteral("    OldStatus = StatusText;"),
             QStringLiteral("}"),
             QString(),
             QStringLiteral("function StartSlideShow() {"),
             QStringLiteral("  Running = true;"),
             QStringLiteral("  SetStatusBar(") + JSQuoted(s.SlideShowStatusStarted) + QStringLiteral(");"),
             QStringLiteral("  WriteCookie(\"SlideShowStopped\", \"false\");"),
             QStringLiteral("}"),
             QString(),
             QStringLiteral("function StopSlideShow() {"),
             QStringLiteral("  Running = false;"),
             QStringLiteral("  SetStatusBar(") + JSQuoted(s.SlideShowStatusStopped) + QStringLiteral(");"),
             QStringLiteral("  WriteCookie(\"SlideShowStopped\", \"true\");"),
             QStringLiteral("}"),
             QString(),
             QStringLiteral("function StartStop() {"),
             QStringLiteral("  if (Running)"),
             QStringLiteral("    StopSlideShow();"),
             QStringLiteral("  else"),
             QStringLiteral("    StartSlideShow();"),
             QStringLiteral("}"),
             QString(),
             QStringLiteral("function CountDown() {"),
             QStringLiteral("  if (Running) {"),
             QStringLiteral("    if (SecondsLeft > 0)"),
             QStringLiteral("      SecondsLeft--;"),
             QStringLiteral("    else {"),
             QStringLiteral("      Running = false;"),
             QStringLiteral("      window.location.href = NextImagePage;"),
             QStringLiteral("    }"),
             QStringLiteral("    if (SecondsLeft == 0)"),
             QStringLiteral("      SetStatusBar(") + lStatus + QStringLiteral(" + (SecondsLeft + 1) + ")
                 + JSQuoted(QLatin1Char(' ') + s.SlideShowStatusSecond) + QStringLiteral(");"),
             QStringLiteral("    else"),
             QStringLiteral("      SetStatusBar(") + lStatus + QStringLiteral(" + (SecondsLeft + 1) + ")
                 + JSQuoted(QLatin1Char(' ') + s.SlideShowStatusSeconds) + QStringLiteral(");"),
             QStringLiteral("  }"),
             QStringLiteral("  setTimeout(CountDown, 1000);"),
             QStringLiteral("}"),
             QString(),
             QStringLiteral("function ReadCookie(name, DefaultValue) {"),
             QStringLiteral("  var lSearch = name + \"=\";"),
             QStringLiteral("  var lCookies = document.cookie.split(';');"),
             QStringLiteral("  for (var i = 0; i < lCookies.length; i++) {"),
             QStringLiteral("    var lCookie = lCookies[i].replace(/^\\s+/, '');"),
             QStringLiteral("    if (lCookie.indexOf(lSearch) == 0)"),
             QStringLiteral("      return unescape(lCookie.substring(lSearch.length));"),
             QStringLiteral("  }"),
             QStringLiteral("  return escape(DefaultValue);"),
             QStringLiteral("}"),
             QString(),
             QStringLiteral("function WriteCookie(name, value) {"),
             QStringLiteral("  document.cookie = name + \"=\" + escape(value);"),
             QStringLiteral("}"),
         })
         + kCRLF + FormatJavaScriptInit(aNextPage);
}

// The cookie's name must be the one StartSlideShow and StopSlideShow write, since that is how a
// visitor's choice carries over to the next page. CountDown is called in either case, because a
// stopped show still needs its timer running to be started later.
QString FormatJavaScriptInit(const QString &aNextPage)
{
  // The cookie says whether the show is stopped, so the default is turned round: a show that runs
  // by default reads "false" here.
  const QString lDefault =
      Settings.SlideshowDefaultStatusRunning ? QStringLiteral("\"false\"") : QStringLiteral("\"true\"");
  return CRLFLines({
      QStringLiteral("function InitSlideShow() {"),
      QStringLiteral("  NextImagePage = ") + JSQuoted(aNextPage) + QLatin1Char(';'),
      QStringLiteral("  if (ReadCookie(\"SlideShowStopped\", ") + lDefault + QStringLiteral(") == \"true\")"),
      QStringLiteral("    StopSlideShow();"),
      QStringLiteral("  else"),
      QStringLiteral("    StartSlideShow();"),
      QStringLiteral("  CountDown();"),
      QStringLiteral("}"),
  });
}

// The window is changed by the difference between the wanted and the present inner size: for
// aWidth 740 and an inner width of 600 it grows by 140. The script must also hold
// getWindowInnerSize and fitWindowOnScreen, which Create_ImagePage_JavaScript puts in front.
QString JavaScript_ResizeWindow(int aWidth)
{
  const QString lOtherHeight = Settings.XHTMLCompliant
                                   ? QStringLiteral("document.body.offsetHeight + 2 * document.body.offsetTop")
                                   : QStringLiteral("document.body.scrollHeight");
  return CRLFLines({
      QStringLiteral("function resizeWindow() {"),
      QStringLiteral("  getWindowInnerSize();"),
      QStringLiteral("  var lWidth = %1;").arg(aWidth),
      QStringLiteral("  var lHeight;"),
      QStringLiteral("  if ((navigator.appName == \"Netscape\") || (navigator.appName == \"Opera\"))"),
      QStringLiteral("    lHeight = document.documentElement.offsetHeight;"),
      QStringLiteral("  else"),
      QStringLiteral("    lHeight = ") + lOtherHeight + QLatin1Char(';'),
      QStringLiteral("  window.resizeBy(lWidth - windowInnerWidth, lHeight - windowInnerHeight);"),
      QStringLiteral("  fitWindowOnScreen(window);"),
      QStringLiteral("  window.focus();"),
      QStringLiteral("}"),
  });
}

// Collects the calls for one picture and wraps them in PageLoaded. An empty result means that no
// handler is set at all.
QString Create_ImagePage_JavaScript_Onload(THTMLPagePass &aPass, int aImageIndex)
{
  const TKelnoSettings &s = Settings;
  const int n = PictureCount();
  if (n == 0)
    return QString();
  const bool lLast = aImageIndex == n - 1;
  QStringList l;
  if (aPass.AddFrameSyncJavaScript)
    l << CreateFrameSyncOnLoadCode(aPass, aImageIndex);
  if (PopupImagePages()) {
    l << QStringLiteral("document.body.style.overflow = 'auto';");
    if (s.PopupSizeType == pstAuto)
      l << QStringLiteral("resizeWindow();");
    if (s.PopupPosition == ppScreenCenter)
      l << QStringLiteral("centerWindow(window);");
  }
  if (aPass.AddSlideShowJavaScript) {
    // These are the cases in which SlideShowNextPage has no address to give. A change to where the
    // show ends has to be made in both places.
    const bool lStops = lLast && (s.SlideShowEnd == seStop || (s.SlideShowEnd == seIndex && Frames()));
    l << (lStops ? QStringLiteral("window.status = \"\";") : QStringLiteral("InitSlideShow();"));
  }
  // The last picture has no next one, and PreloadAddress would read past the end of the list.
  const QString lPreload = s.PreloadImages && !lLast ? PreloadAddress(aPass, aImageIndex) : QString();
  if (!lPreload.isEmpty())
    l << QString() << QStringLiteral("imagepreload = new Image;")
      << QStringLiteral("imagepreload.src = ") + JSQuoted(lPreload) + QLatin1Char(';');
  if (l.join(QString()).trimmed().isEmpty())
    return QString();
  // Indents the lines as the function's body and leaves the blank separator lines empty.
  for (QString &lLine : l)
    if (!lLine.isEmpty())
      lLine.prepend(QStringLiteral("  "));
  return CRLFLines(QStringList{QStringLiteral("function PageLoaded() {")} + l
                   + QStringList{QStringLiteral("}"), QString(), QStringLiteral("window.onload=PageLoaded;")});
}

void Prepare_ImagePage_JavaScript(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  const bool lAny = PictureCount() > 0;
  aPass.AddSlideShowJavaScript = lAny && s.AddSlideShow && (s.SlideShowAddStartStop || s.SlideShowShowStatus);
  aPass.AddFrameSyncJavaScript = lAny && Frames() && s.FramesAutoSync;
  // These features need a script made for the picture at hand: the next address, the frame to
  // sync, the file to preload, or the test whether the picture is a true image.
  aPass.JavaScriptForEachImagePage = lAny
                                     && (aPass.AddSlideShowJavaScript || aPass.AddFrameSyncJavaScript || s.PreloadImages
                                         || s.ImagePage_AddLinkToPrintService);
  // Has to be set before the shared script is made below, which begins with this text.
  aPass.Code_ImagePage_Static_JavaScript = Create_ImagePage_Static_JavaScript();
  // Emptied first, so that a pass whose pages have their own scripts, or no pictures, keeps no
  // older shared one.
  aPass.ImagePageJavaScriptCode.clear();
  if (!aPass.JavaScriptForEachImagePage && lAny)
    aPass.ImagePageJavaScriptCode = Create_ImagePage_JavaScript(aPass, 0);
}

// aImageIndex must be a valid index whenever the gallery has pictures. With none, the parts that
// read a picture are left out.
QString Create_ImagePage_JavaScript(THTMLPagePass &aPass, int aImageIndex)
{
  const TKelnoSettings &s = Settings;
  const int n = PictureCount();
  QString lText = aPass.Code_ImagePage_Static_JavaScript;
  if (s.ImagePage_AddLinkToPrintService && n > 0 && SelectedImages->Items(aImageIndex)->TrueImage())
    lText += Get_PrintService_JavaScript() + kCRLF;
  if (PopupImagePages()) {
    bool lHelper = false;
    if (s.PopupSizeType == pstAuto) {
      // The window is made 100 wider than the picture: a picture 640 wide asks for 740.
      const int lWidth = n > 0 ? SelectedImages->Items(aImageIndex)->NewWidth + 100 : 100;
      lText += InnerSizeHelper() + JavaScript_FitWindowOnScreen() + JavaScript_ResizeWindow(lWidth) + kCRLF;
      lHelper = true;
    }
    // Centering needs the size helper too. It is added here only if the automatic size has not
    // brought it in already, so the script defines it once.
    if (s.PopupPosition == ppScreenCenter)
      lText += (lHelper ? QString() : InnerSizeHelper()) + JavaScript_CenterWindow();
  }
  // Where the show stops, the functions stay for the start/stop link, but
  // the page never starts the countdown.
  if (aPass.AddSlideShowJavaScript)
    lText += FormatSlideShowJavaScript(SlideShowNextPage(aPass, aImageIndex)) + kCRLF;
  lText += Create_ImagePage_JavaScript_Onload(aPass, aImageIndex);
  if (lText.trimmed().isEmpty())
    return QString();
  // Added after the test for emptiness, so the credit alone does not produce a script element.
  if (s.ShowKelnoInfo)
    lText = QStringLiteral("// Generated by Kelno Image Zed Ired Ozizize") + kCRLF + kCRLF + lText;
  return aPass.JavaScriptBeginTag + lText + aPass.JavaScriptEndTag;
}
