/*
 * Builds the JavaScript that opens a thumbnail's target in a popup window, and the click code that
 * calls it. GetPopupClickJavascript works out a size for each picture and hands it to the script
 * function popUp, which JavaScript_Popup assembles. The choices between a reused and a new window,
 * and between loading an address and writing a page around a bare picture, are made here and not
 * in the browser. Both parts read the global Settings, so they fit together only when made under
 * the same ones. For pages the script holds the marker "<options>" until GetPopupIndexJavaScript
 * replaces it.
 */
#include "generator/HTMLPopup.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLPagePass.h"

#include <QStringList>

bool PopupShowsImagePage()
{
  const TThumbnailLinkType t = Settings.S_TN.LinkType;
  return t == tltImagePages || t == tltImagePagesOriginal;
}

bool PopupShowsPicture()
{
  const TThumbnailLinkType t = Settings.S_TN.LinkType;
  return t == tltImages || t == tltOriginals;
}

void GetPopupWidthAndHeight(int aImageIndex, int &aPopupWidth, int &aPopupHeight)
{
  const TKelnoSettings &s = Settings;
  if (s.PopupSizeType == pstFixed) {
    aPopupWidth = s.PopupImagePageWidth;
    aPopupHeight = s.PopupImagePageHeight;
    return;
  }
  // Without a selection or a picture the sizes count as 0, so the caller still gets defined
  // values.
  const TKelnoImageInfo *lImage = SelectedImages ? SelectedImages->Items(aImageIndex) : nullptr;
  const int w = lImage ? lImage->NewWidth : 0;
  const int h = lImage ? lImage->NewHeight : 0;
  // A bare picture needs just its own size; the additions below make room for what an image page
  // shows around it.
  if (!PopupShowsImagePage()) {
    aPopupWidth = w;
    aPopupHeight = h;
    return;
  }
  // A picture of 800 x 600 with both navigation bars, a title, the credit and a close link gives
  // 800 + 100 = 900 wide and 600 + 110 + 60 + 50 + 60 + 40 = 920 high. A picture 250 wide would
  // give 350, which a navigation bar raises to 400.
  aPopupWidth = w + 100;
  if (aPopupWidth < 400 && (s.ImageNavTop || s.ImageNavBottom))
    aPopupWidth = 400;
  aPopupHeight = h + (s.ImageNavTop ? 110 : 50);
  if (s.ImageNavBottom)
    aPopupHeight += 60;
  if (s.ImageTitleLocation != tlNone)
    aPopupHeight += 50;
  if (s.ShowKelnoInfo)
    aPopupHeight += 60;
  if (s.PopupImagePageAddCloseLink)
    aPopupHeight += 40;
}

QString GetPopupClickJavascript(int aImageIndex)
{
  int lWidth = 0, lHeight = 0;
  GetPopupWidthAndHeight(aImageIndex, lWidth, lHeight);
  // Returning false keeps the browser from following the link itself. The address stays in the
  // href, where popUp gets it from.
  return QStringLiteral("popUp(this.href, %1, %2); return false;").arg(lWidth).arg(lHeight);
}

// A window that already fits is left alone. Otherwise each side is cut to the free screen and the
// window centred: 2400 x 900 on a free area of 1920 x 1080 becomes 1920 x 900 at (0, 90). Browsers
// without outerWidth are measured through the page body.
QString JavaScript_FitWindowOnScreen()
{
  return CRLFLines({
      QStringLiteral("function fitWindowOnScreen(aWindow) {"),
      QStringLiteral("  var lAvailWidth  = screen.availWidth;"),
      QStringLiteral("  var lAvailHeight = screen.availHeight;"),
      QStringLiteral("  var lWidth, lHeight;"),
      QStringLiteral("  if (aWindow.outerWidth) {"),
      QStringLiteral("    lWidth  = aWindow.outerWidth;"),
      QStringLiteral("    lHeight = aWindow.outerHeight;"),
      QStringLiteral("    if ((lWidth <= lAvailWidth) && (lHeight <= lAvailHeight)) return;"),
      QStringLiteral("  } else {"),
      QStringLiteral("    var lBody = aWindow.document.body;"),
      QStringLiteral("    if ((lBody.offsetWidth + 50 <= lAvailWidth) && (lBody.offsetHeight + 200 <= lAvailHeight)) "
                     "return;"),
      QStringLiteral("    aWindow.resizeTo(lBody.offsetWidth, lBody.offsetHeight);"),
      QStringLiteral("    lWidth  = 2 * lBody.offsetWidth  - lBody.clientWidth;"),
      QStringLiteral("    lHeight = 2 * lBody.offsetHeight - lBody.clientHeight;"),
      QStringLiteral("  }"),
      QStringLiteral("  lWidth  = Math.min(lWidth,  lAvailWidth);"),
      QStringLiteral("  lHeight = Math.min(lHeight, lAvailHeight);"),
      QStringLiteral("  aWindow.resizeTo(lWidth, lHeight);"),
      QStringLiteral("  aWindow.moveTo((lAvailWidth - lWidth) / 2, (lAvailHeight - lHeight) / 2);"),
      QStringLiteral("}"),
      QString(),
  });
}

// Without outerWidth the frame is measured by a trial: the window is set to the body's size, and
// what the client area then lacks is added. A body 800 wide that leaves 780 inside gives 2 * 800 -
// 780 = 820. A window larger than the screen is placed at 0, so its top left corner stays in view.
QString JavaScript_CenterWindow()
{
  return CRLFLines({
      QStringLiteral("function centerWindow(aWindow) {"),
      QStringLiteral("  var lWidth, lHeight;"),
      QStringLiteral("  if (aWindow.outerWidth) {"),
      QStringLiteral("    lWidth  = aWindow.outerWidth;"),
      QStringLiteral("    lHeight = aWindow.outerHeight;"),
      QStringLiteral("  } else {"),
      QStringLiteral("    var lBody = aWindow.document.body;"),
      QStringLiteral("    var lBodyWidth  = lBody.offsetWidth;"),
      QStringLiteral("    var lBodyHeight = lBody.offsetHeight;"),
      QStringLiteral("    aWindow.resizeTo(lBodyWidth, lBodyHeight);"),
      QStringLiteral("    lWidth  = 2 * lBodyWidth  - lBody.clientWidth;"),
      QStringLiteral("    lHeight = 2 * lBodyHeight - lBody.clientHeight;"),
      QStringLiteral("    aWindow.resizeTo(lWidth, lHeight);"),
      QStringLiteral("  }"),
      QStringLiteral("  aWindow.moveTo(Math.max(0, (screen.availWidth  - lWidth)  / 2),"),
      QStringLiteral("                 Math.max(0, (screen.availHeight - lHeight) / 2));"),
      QStringLiteral("}"),
      QString(),
  });
}

namespace {

bool SingleWindow()
{
  // Full screen implies a single window, whatever the other setting says.
  return Settings.PopupImagePageSingleWindow || Settings.PopupSizeType == pstFullScreen;
}

bool Centred()
{
  return Settings.PopupPosition == ppScreenCenter;
}

// The window of a bare picture is written by the script itself.
QStringList PageWritingCode(THTMLPagePass &aPass)
{
  // The quotes around aURL close and reopen the string of the script's writeln, so the address is
  // filled in when popUp runs. ReuseWindow looks the picture up by the name "kelnoimage", so the
  // two must match.
  const QString lImage = QStringLiteral("<img name=\"kelnoimage\" src=\"' + aURL + '\" style=\"display:block\"");
  const QString lPicture = Settings.ImagePage.LinkType == iltCloseWindow
                               ? QStringLiteral("<a href=\"javascript:window.close();\">") + lImage
                                     + QStringLiteral(" border=\"0\"") + aPass.HTML_Tag_End + QStringLiteral(" <\\/a>")
                               : lImage + aPass.HTML_Tag_End;
  // The closing tags are written "<\/", which JavaScript reads as "</" but which keeps that
  // sequence out of the script's own text.
  QStringList l{
      QStringLiteral("    with (winhandle.document){"),
      QStringLiteral("      writeln('<html><head>');"),
      QStringLiteral("      writeln('<title>Image<\\/title>');"),
      QStringLiteral("      writeln('<meta http-equiv=\"imagetoolbar\" content=\"no\"") + aPass.HTML_Tag_End
          + QStringLiteral("');"),
      QStringLiteral("      writeln('<\\/head>');"),
      QStringLiteral("      writeln('<body bgcolor=\"#000000\" topmargin=\"0\" leftmargin=\"0\" "
                     "style=\"margin:0px;\">');"),
      QStringLiteral("      writeln('") + lPicture + QStringLiteral("');"),
      QStringLiteral("      writeln('<\\/body><\\/html>');"),
      QStringLiteral("      body.style.overflow = 'auto';"),
      QStringLiteral("      fitWindowOnScreen(winhandle);"),
  };
  // Centring comes after fitting, because fitting may change the window's size.
  if (Centred())
    l << QStringLiteral("      centerWindow(winhandle);");
  // Inside the "with" block this is the close of the document, which ends the writing; the window
  // stays open.
  l << QStringLiteral("      close();") << QStringLiteral("    }");
  return l;
}

// The options of a window for a bare picture, with its centring lines.
QStringList PictureWindowOptions(const QString &aIndent)
{
  // Unlike the "<options>" marker, this is a finished script expression. It uses the sizes popUp
  // has already cut to the screen: a window 800 wide on 1920 gets left = (1920 - 800) / 2 = 560.
  QStringList l;
  QString lOptions = QStringLiteral("'resizable,scrollbars,width=' + lWindowWidth + ', height=' + lWindowHeight");
  if (Centred()) {
    l << aIndent + QStringLiteral("var lLeft = (screen.availWidth  - lWindowWidth)  / 2;")
      << aIndent + QStringLiteral("var lTop  = (screen.availHeight - lWindowHeight) / 2;");
    lOptions += QStringLiteral(" + ', left=' + lLeft + ', top=' + lTop");
  }
  l << aIndent + QStringLiteral("var lOptions = ") + lOptions + QLatin1Char(';');
  return l;
}

QStringList ReuseWindow(THTMLPagePass &aPass, bool aPicture)
{
  QStringList l{QStringLiteral("  if ((winhandle != null) && (! winhandle.closed)) {")};
  if (!aPicture) {
    // An image page of automatic size is loaded into the window as it stands; in the other cases
    // the window takes the new size first.
    if (!(PopupShowsImagePage() && Settings.PopupSizeType == pstAuto))
      l << QStringLiteral("    winhandle.resizeTo(lWindowWidth, lWindowHeight);");
    // Replacing the address adds no entry to the popup's history.
    l << QStringLiteral("    winhandle.location.replace(aURL);");
  } else {
    // Scroll bars are hidden while the inner size is measured, as they would take part of it. The
    // window then changes by the difference: 800 wanted and 640 inside makes it 160 wider. They
    // may come back only after the last resize.
    l << QStringLiteral("    winhandle.document.body.style.overflow = 'hidden';")
      << QStringLiteral("    winhandle.document.images[\"kelnoimage\"].src = aURL;")
      << QStringLiteral("    var lInnerWidth  = winhandle.innerWidth  ? winhandle.innerWidth  : "
                        "winhandle.document.body.clientWidth;")
      << QStringLiteral("    var lInnerHeight = winhandle.innerHeight ? winhandle.innerHeight : "
                        "winhandle.document.body.clientHeight;")
      << QStringLiteral("    winhandle.resizeBy(lWindowWidth - lInnerWidth, lWindowHeight - lInnerHeight);")
      << QStringLiteral("    fitWindowOnScreen(winhandle);");
    if (Centred())
      l << QStringLiteral("    centerWindow(winhandle);");
    l << QStringLiteral("    winhandle.document.body.style.overflow = 'auto';");
  }
  l << QStringLiteral("  }") << QStringLiteral("  else") << QStringLiteral("  {");
  // The fixed window name lets the browser find a popup that is still open even when the script
  // has lost its handle, for instance after the page was reloaded.
  if (!aPicture)
    l << QStringLiteral("    var lOptions = '<options>';")
      << QStringLiteral("    winhandle = window.open(aURL, \"imagewin\", lOptions);");
  else
    l << PictureWindowOptions(QStringLiteral("    "))
      << QStringLiteral("    winhandle = window.open(\"\", \"imagewin\", lOptions);") << PageWritingCode(aPass);
  l << QStringLiteral("  }");
  return l;
}

QStringList NewWindow(THTMLPagePass &aPass, bool aPicture)
{
  // The time in milliseconds names the window, so a later click opens another one instead of
  // reusing this one.
  QStringList l{QStringLiteral("  day = new Date();"), QStringLiteral("  id = day.getTime();")};
  if (!aPicture)
    l << QStringLiteral("  var lOptions = '<options>';");
  else
    l << PictureWindowOptions(QStringLiteral("  "));
  // The handle goes into a variable named after the id and then into winhandle, which the code
  // that follows and the final focus call use.
  l << QStringLiteral("  eval(\"page\" + id + \" = window.open(aURL, id, lOptions);\");") << QString()
    << QStringLiteral("  winhandle = eval(\"page\" + id);");
  if (aPicture)
    l << PageWritingCode(aPass);
  return l;
}

} // namespace

QString JavaScript_GetPopupOptions()
{
  const TKelnoSettings &s = Settings;
  // Full screen leaves out the size, the position and the optional window parts.
  if (s.PopupSizeType == pstFullScreen)
    return QStringLiteral("fullscreen=yes, scrollbars=no");
  // The text lands between the single quotes around "<options>", so its own quotes close and
  // reopen that string. For 900 x 920 and a resizable window the browser ends up with
  // "width=900,height=920,resizable,scrollbars".
  QString lOptions = QStringLiteral("width=' + aImageWidth + ',height=' + aImageHeight + '");
  if (Centred())
    lOptions +=
        QStringLiteral(",left=' + (screen.width - aImageWidth)/2 + ',top=' + (screen.height - aImageHeight)/2 + '");
  if (s.PopupImagePageResizable)
    lOptions += QStringLiteral(",resizable");
  if (s.PopupImagePageShowStatus)
    lOptions += QStringLiteral(",status");
  lOptions += QStringLiteral(",scrollbars");
  if (s.PopupImagePageToolbar)
    lOptions += QStringLiteral(",toolbar");
  return lOptions;
}

QString JavaScript_Popup(THTMLPagePass &aPass)
{
  const bool lPicture = PopupShowsPicture();
  // Declared outside popUp, so the handle outlives a click and ReuseWindow can test it at the next
  // one.
  QString lText = CRLFLines({QStringLiteral("var winhandle = null;"), QString()});
  // The helper functions are added under the same conditions as the calls to them, so a change to
  // one side needs the other.
  if (lPicture)
    lText += JavaScript_FitWindowOnScreen();
  if (Centred())
    lText += JavaScript_CenterWindow();
  // The size from the click code is cut to the free screen in the browser, as the screen is not
  // known when the gallery is made.
  QStringList l{QStringLiteral("function popUp(aURL, aImageWidth, aImageHeight) {"), QString(),
                QStringLiteral("  var lWindowWidth  = Math.min(aImageWidth,  screen.availWidth);"),
                QStringLiteral("  var lWindowHeight = Math.min(aImageHeight, screen.availHeight);"), QString()};
  l << (SingleWindow() ? ReuseWindow(aPass, lPicture) : NewWindow(aPass, lPicture));
  l << QString() << QStringLiteral("  winhandle.focus();") << QString() << QStringLiteral("}");
  return lText + CRLFLines(l);
}

QString GetPopupIndexJavaScript(THTMLPagePass &aPass)
{
  QString lScript = JavaScript_Popup(aPass);
  // A script for bare pictures holds no marker and passes through unchanged.
  return lScript.replace(QStringLiteral("<options>"), JavaScript_GetPopupOptions());
}
