/*
 * Builds the HTML and JavaScript that tie gallery pages to a print ordering service and to social
 * buttons. For printing, three pieces must agree: the script defines OrderImagePrint, the link
 * calls it with addresses relative to the gallery root, and the hidden form, used by one of the
 * two services, carries the values to the server. The script finds the gallery root in the
 * browser, because the final web address is unknown when the pages are made. Nothing is stored
 * here: the functions read the global settings and return text for the caller to place.
 */
#include "generator/HTMLAddOns.h"
#include "generator/HTMLUtils.h"

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "generator/HTMLEscape.h"
#include "generator/HTMLPageHelpers.h"
#include "generator/HTMLPagePass.h"

#include <QStringList>
#include <QUrl>

namespace {

QString JSString(const QString &aText)
{
  return QLatin1Char('\'') + JavaScriptStringEscape(aText) + QLatin1Char('\'');
}

// A slash is encoded too, so the text stays one step of a path: en/US becomes en%2FUS. The result
// is pure ASCII, which makes the Latin-1 conversion lossless.
QString UrlPart(const QString &aText)
{
  return QString::fromLatin1(QUrl::toPercentEncoding(aText, "-_"));
}

// The start both services share: only a gallery on a web server can order,
// and the gallery's address is the page's own address without its part
// below the gallery root.
QStringList OrderScriptStart(const QString &aParameters)
{
  // The parameter list must name rel_page_url, rel_tn_url and rel_image_url, since these lines use
  // them. A page at /g/pages/1.html with rel_page_url pages/1.html gives the root /g/. An address
  // without that ending, such as the bare folder /g/, is taken as the root unchanged. The function
  // body is left open, so the caller has to add the closing brace.
  return {
      QStringLiteral("function OrderImagePrint(") + aParameters + QStringLiteral(") {"),
      QStringLiteral("  if ((location.protocol != 'http:') && (location.protocol != 'https:')) {"),
      QStringLiteral("    alert(\"Ordering prints of images only works if the gallery is placed on a webserver. "
                     "Move this gallery to your webserver first.\");"),
      QStringLiteral("    return;"),
      QStringLiteral("  }"),
      QStringLiteral("  var page_url = location.href.split('#')[0].split('?')[0];"),
      QStringLiteral("  var gallery_url = page_url;"),
      QStringLiteral("  if ((page_url.length >= rel_page_url.length) &&"),
      QStringLiteral("      (page_url.substr(page_url.length - rel_page_url.length) == rel_page_url))"),
      QStringLiteral("    gallery_url = page_url.substr(0, page_url.length - rel_page_url.length);"),
      QStringLiteral("  var tn_url = gallery_url + rel_tn_url;"),
      QStringLiteral("  var image_url = gallery_url + rel_image_url;"),
  };
}

QString ShutterFlyScript()
{
  // The parameters are matched by position with the call written in Create_PrintServiceLink: page,
  // thumbnail, picture, return page, then the thumbnail and picture sizes. Change both together.
  QStringList l = OrderScriptStart(QStringLiteral("rel_page_url, rel_tn_url, rel_image_url, rel_returnpage_url, "
                                                  "tn_width, tn_height, image_width, image_height"));
  // The form and its fields are looked up by name, so these names must match those written by
  // Get_PrintService_BodyCode, and that form has to be on the same page.
  l << QStringLiteral("  var lForm = document.forms['order_print'];")
    << QStringLiteral("  lForm.elements['imraw-1'].value = image_url;")
    << QStringLiteral("  lForm.elements['imrawwidth-1'].value = image_width;")
    << QStringLiteral("  lForm.elements['imrawheight-1'].value = image_height;")
    << QStringLiteral("  lForm.elements['imthumb-1'].value = tn_url;")
    << QStringLiteral("  lForm.elements['imthumbwidth-1'].value = tn_width;")
    << QStringLiteral("  lForm.elements['imthumbheight-1'].value = tn_height;")
    << QStringLiteral("  lForm.elements['returl'].value = gallery_url + rel_returnpage_url;")
    << QStringLiteral("  lForm.submit();") << QStringLiteral("}");
  return CRLFLines(l);
}

QString PhotoColorScript()
{
  const TKelnoSettings &s = Settings;
  QStringList l = OrderScriptStart(QStringLiteral("rel_page_url, rel_tn_url, rel_image_url"));
  // The service address and partner ID are fixed as string literals when the page is made. The
  // picture, thumbnail and page addresses are known only in the browser, so encodeURIComponent is
  // applied to them there.
  l << QStringLiteral("  window.location.href = ") + JSString(s.PrintServicePhotoColorURL)
           + QStringLiteral(" + '?WID=' + encodeURIComponent(") + JSString(s.PrintServicePhotoColorPartnerID)
           + QStringLiteral(") +")
    << QStringLiteral("    '&FN=' + encodeURIComponent(image_url) + '&TN=' + encodeURIComponent(tn_url) +")
    << QStringLiteral("    '&RF=' + encodeURIComponent(page_url);") << QStringLiteral("}");
  return CRLFLines(l);
}

// Name and value are written without escaping, so pass only constants that need none, as the table
// in Get_PrintService_BodyCode does.
QString HiddenInput(THTMLPagePass &aPass, const char *aName, const char *aValue)
{
  return QStringLiteral("<input type=\"hidden\" name=\"") + QLatin1String(aName) + QStringLiteral("\" value=\"")
         + QLatin1String(aValue) + QLatin1Char('"') + aPass.HTML_Tag_End + kCRLF;
}

QString BoolText(bool aValue)
{
  return aValue ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString Get_PrintService_JavaScript()
{
  switch (Settings.PrintService) {
  case psShutterFly: return ShutterFlyScript();
  case psPhotoColor: return PhotoColorScript();
  default: InternalError(QStringLiteral("Unknown print service in Get_PrintService_JavaScript()"));
  }
}

QString Get_PrintService_BodyCode(THTMLPagePass &aPass)
{
  const TKelnoSettings &s = Settings;
  // The other service is reached by a plain address with parameters and needs no form.
  if (s.PrintService != psShutterFly)
    return QString();
  // With another target setting the attribute is left out, and the service opens in the frame or
  // window that holds the form.
  QString lTarget;
  if (s.PrintServiceTarget == htWindow)
    lTarget = QStringLiteral(" target=\"_top\"");
  else if (s.PrintServiceTarget == htNewWindow)
    lTarget = QStringLiteral(" target=\"kelno_print_service\"");
  // The empty and "0" entries are placeholders that ShutterFlyScript overwrites just before it
  // submits the form. The other five are sent as they stand.
  static const char *const kInputs[][2] = {
      {"addim", "1"},    {"protocol", "SFP,100"}, {"pid", "C4P"},           {"psid", "AFFL"},
      {"imnum", "1"},    {"imraw-1", ""},         {"imrawwidth-1", "0"},    {"imrawheight-1", "0"},
      {"imthumb-1", ""}, {"imthumbwidth-1", "0"}, {"imthumbheight-1", "0"}, {"returl", ""},
  };
  QString lForm = QStringLiteral("<form name=\"order_print\"") + lTarget + QStringLiteral(" action=\"")
                  + HTMLEncodeValue(s.PrintServiceShutterFlyURL) + QStringLiteral("\" method=\"post\">") + kCRLF;
  for (const auto &lInput : kInputs)
    lForm += HiddenInput(aPass, lInput[0], lInput[1]);
  return lForm + QStringLiteral("</form>") + kCRLF + kCRLF;
}

QString GetFacebookCode(TFacebookLayout aLayout, bool aSendbutton, bool aShowFaces, const QString &aLanguageCode)
{
  // Any other layout leaves the attribute out of the tag.
  QString lLayout;
  if (aLayout == flButtonCount)
    lLayout = QStringLiteral("layout=\"button_count\" ");
  else if (aLayout == flBoxCount)
    lLayout = QStringLiteral("layout=\"box_count\" ");
  // The language code is a step in the script's path, so it is percent-encoded for the address
  // first and then encoded for the attribute around it.
  return QStringLiteral("<div id=\"fb-root\"></div><script src=\"https://connect.facebook.net/")
         + HTMLEncodeValue(UrlPart(aLanguageCode)) + QStringLiteral("/all.js#xfbml=1\"></script>")
         + QStringLiteral("<fb:like href=\"\" send=\"") + BoolText(aSendbutton) + QStringLiteral("\" ") + lLayout
         + QStringLiteral("width=\"450\" show_faces=\"") + BoolText(aShowFaces)
         + QStringLiteral("\" font=\"\"></fb:like>");
}

QString GetTwitterCode(TTwitterLayout aLayout, const QString &aAccount, const QString &aLanguage)
{
  // Stays "none" for any layout other than the two with a count.
  QString lCount = QStringLiteral("none");
  if (aLayout == tlHorizontalCount)
    lCount = QStringLiteral("horizontal");
  else if (aLayout == tlVerticalCount)
    lCount = QStringLiteral("vertical");
  QString lCode = QStringLiteral("<a href=\"https://twitter.com/share\" class=\"twitter-share-button\" data-count=\"")
                  + lCount + QStringLiteral("\" ");
  // An empty account or language drops its attribute instead of writing an empty one.
  if (!aAccount.isEmpty())
    lCode += QStringLiteral("data-via=\"") + HTMLEncodeValue(aAccount) + QStringLiteral("\" ");
  if (!aLanguage.isEmpty())
    lCode += QStringLiteral("data-lang=\"") + HTMLEncodeValue(aLanguage) + QStringLiteral("\" ");
  // The script element gets the id twitter-wjs, and the script looks for that id first. If the
  // button code appears twice on a page, widgets.js is still loaded once.
  return lCode
         + QStringLiteral(">Tweet</a><script>!function(d,s,id){var js,fjs=d.getElementsByTagName(s)[0];"
                          "if(!d.getElementById(id)){js=d.createElement(s);js.id=id;js.src=\"//platform.twitter.com/"
                          "widgets.js\";fjs.parentNode.insertBefore(js,fjs);}}(document,\"script\",\"twitter-wjs\");"
                          "</script>");
}

QString GetGooglePlusCode(TGooglePlusLayout aLayout, const QString &aLanguage, bool aIncludeCount)
{
  QString lSize;
  switch (aLayout) {
  case gpSmall: lSize = QStringLiteral(" data-size=\"small\""); break;
  case gpMedium: lSize = QStringLiteral(" data-size=\"medium\""); break;
  case gpTall: lSize = QStringLiteral(" data-size=\"tall\""); break;
  // An unknown size is treated as the standard one.
  case gpStandard:
  default: lSize = QStringLiteral(" data-size=\"standard\""); break;
  }
  const QString lAnnotation =
      aIncludeCount ? QStringLiteral(" data-annotation=\"bubble\"") : QStringLiteral(" data-annotation=\"none\"");
  // The language lands inside a JavaScript string and is therefore escaped for script, not for
  // HTML. CRLFLines ends the last line too, so the closing script tag starts a line of its own.
  return QStringLiteral("<div class=\"g-plusone\"") + lSize + lAnnotation + QStringLiteral("></div>") + kCRLF
         + CRLFLines({QStringLiteral("<script type=\"text/javascript\"> "),
                      QStringLiteral("  window.___gcfg = {lang: \"") + JavaScriptStringEscape(aLanguage)
                          + QStringLiteral("\"}; "),
                      QString(), QStringLiteral("  (function() { "),
                      QStringLiteral("    var po = document.createElement(\"script\"); po.type = \"text/javascript\"; "
                                     "po.async = true; "),
                      QStringLiteral("    po.src = \"https://apis.google.com/js/plusone.js\"; "),
                      QStringLiteral("    var s = document.getElementsByTagName(\"script\")[0]; "
                                     "s.parentNode.insertBefore(po, s); "),
                      QStringLiteral("  })(); ")})
         + QStringLiteral("</script>");
}

namespace {

QString FromTarget(const QString &aLocation, TFileLocationType aType)
{
  // Order addresses are counted from the target folder, not from the page holding the link,
  // because the script puts the gallery root in front of them.
  return GetRelUrlPath(QString(), aLocation, flTargetFolder, aType);
}

// The order link's picture: the copied original (the print services want
// the full picture, and a print link has the originals copied) with its size.
QString OrderPictureAddress(const TKelnoImageInfo &aImage)
{
  const TKelnoSettings &s = Settings;
  return FromTarget(s.OrigImagesLocation, s.OrigImagesLocationType) + URLEncodeCheck(aImage.NewOriginalFileName());
}

QString OrderPageAddress(THTMLPagePass &aPass, int anImageIndex, bool aOnIndexPage)
{
  const TKelnoSettings &s = Settings;
  // The result must be the exact tail of the page's own web address, or the script cannot cut it
  // off to find the root. With frames, the index pages are addressed through the image pages'
  // folder, hence the prefix.
  if (aOnIndexPage) {
    const QString lPage = URLEncodeCheck(GetIndexFileNameFromImageIndex(aPass, anImageIndex));
    return s.GalleryStyle == gsFrames ? aPass.RelPath_IndexToImagePages + lPage : lPage;
  }
  return FromTarget(s.ImagesHTMLLocation, s.ImagesHTMLLocationType)
         + URLEncodeCheck(SelectedImages->Items(anImageIndex)->ImagePageFileName());
}

} // namespace

QString Create_PrintServiceLink(THTMLPagePass &aPass, int anImageIndex, bool aOnIndexPage)
{
  const TKelnoSettings &s = Settings;
  const TKelnoImageInfo &lImage = *SelectedImages->Items(anImageIndex);
  // The page address serves twice: the script uses it to find the gallery root, and it is also the
  // return page unless the frameset has to be restored.
  const QString lPage = OrderPageAddress(aPass, anImageIndex, aOnIndexPage);
  const QString lThumbnail =
      FromTarget(s.ThumbnailsLocation, s.ThumbnailsLocationType) + URLEncodeCheck(lImage.ThumbnailFileName());
  const QString lPicture = OrderPictureAddress(lImage);
  // A button that is no picture or is missing falls back to the text.
  const QString lButton =
      CreateKelnoImgTag(aPass, &TKelnoSettings::PrintServiceLinkButton, s.PrintServiceLinkText, aOnIndexPage, false);
  const QString lVisible = lButton.isEmpty() ? AddNavStyle(s.PrintServiceLinkText) : lButton;
  QString lCall = QStringLiteral("javascript:OrderImagePrint(") + JSString(lPage) + QLatin1Char(',')
                  + JSString(lThumbnail) + QLatin1Char(',') + JSString(lPicture);
  // The call is still open here. The script for psPhotoColor takes just the three addresses, while
  // the one for psShutterFly needs the return page and four sizes as well.
  switch (s.PrintService) {
  case psPhotoColor: break;
  case psShutterFly: {
    // If the service opened outside the frame, returning to the bare page would lose the frameset,
    // so the main frame file becomes the return page. With htFrame the frameset is still around it
    // and the page itself will do.
    const bool lFramesReturn = s.GalleryStyle == gsFrames && s.PrintServiceTarget != htFrame;
    const QString lReturn = lFramesReturn ? URLEncodeCheck(GetMainFrameFileName(false)) : lPage;
    // The arg calls apply to the literal with the four markers, not to the whole sum. A %20 in the
    // return address is therefore not mistaken for a marker. Sizes 120 x 90 and 3000 x 2250 append
    // ,120,90,3000,2250.
    lCall += QLatin1Char(',') + JSString(lReturn)
             + QStringLiteral(",%1,%2,%3,%4")
                   .arg(lImage.TNWidth)
                   .arg(lImage.TNHeight)
                   .arg(lImage.OrigWidth)
                   .arg(lImage.OrigHeight);
    break;
  }
  default: InternalError(QStringLiteral("Unknown print service in Create_PrintServiceLink()"));
  }
  lCall += QLatin1Char(')');
  // The browser percent-decodes a "javascript:" address before running it.
  lCall.replace(QLatin1Char('%'), QStringLiteral("%25"));
  // The encodings are stacked in the reverse order of their undoing: script string, percent signs,
  // then HTML. A page my%20pic.html stands in the link as my%2520pic.html, and the script receives
  // my%20pic.html again.
  return QStringLiteral("<a href=\"") + HTMLEncodeValue(lCall) + QStringLiteral("\">") + lVisible
         + QStringLiteral("</a>") + kCRLF;
}

void GetSocialButtonCodes(bool aIndexPage, QString &aFacebook, QString &aTwitter, QString &aGooglePlus)
{
  // A button that is switched off leaves its output string untouched, so the caller must pass in
  // empty strings.
  const TKelnoSettings &s = Settings;
  const bool i = aIndexPage;
  if (i ? s.IndexNavFacebook : s.ImageNavFacebook)
    aFacebook =
        GetFacebookCode(i ? s.IndexNavFacebookLayout : s.ImageNavFacebookLayout,
                        i ? s.IndexNavFacebookAddSend : s.ImageNavFacebookAddSend,
                        i ? s.IndexNavFacebookShowFaces : s.ImageNavFacebookShowFaces, s.IndexNavFacebookLanguageCode);
  if (i ? s.IndexNavTwitter : s.ImageNavTwitter)
    aTwitter = GetTwitterCode(i ? s.IndexNavTwitterLayout : s.ImageNavTwitterLayout, s.IndexNavTwitterAccount,
                              s.IndexNavTwitterLanguageCode);
  if (i ? s.IndexNavGooglePlus : s.ImageNavGooglePlus)
    aGooglePlus =
        GetGooglePlusCode(i ? s.IndexNavGooglePlusLayout : s.ImageNavGooglePlusLayout, s.IndexNavGooglePlusLanguageCode,
                          i ? s.IndexNavGooglePlusIncludeCount : s.ImageNavGooglePlusIncludeCount);
}
