// Print-service links and scripts, social buttons and their language tables.

#include "GeneratorTestUtil.h"

#include "generator/HTMLAddOns.h"
#include "generator/HTMLPagePass.h"
#include "generator/SocialLanguages.h"

namespace {

// Fixture for the tests that need gallery pictures or a page pass. The tag ending " />" set here
// shows up literally in the hidden input fields that PrintServiceScriptsAndForm expects, so
// changing it means changing those strings too.
class PageAddOnsTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    TGeneratorTest::SetUp();
    fPass.HTML_Tag_End = QStringLiteral(" />");
  }
};

} // namespace

// Fixed positions are compared as well as codes, so a row that is dropped, added or moved before a
// checked index shifts the code found there and fails the test. A new language therefore means new
// last indexes here.
TEST(SocialLanguages, TablesHoldEveryRowInOrderAndLookUpExactly)
{
  EXPECT_STREQ(Facebooklanguages[0].Code, "af_ZA");
  EXPECT_STREQ(Facebooklanguages[107].Code, "zu_ZA");
  EXPECT_STREQ(Twitterlanguages[0].Code, "ar");
  EXPECT_STREQ(Twitterlanguages[35].Code, "ur");
  EXPECT_STREQ(Googlelanguages[0].Code, "af");
  EXPECT_STREQ(Googlelanguages[59].Code, "zu");
  // The pointer is tested before its first character, so a null name or code fails the check
  // instead of being read.
  for (const auto &r : Facebooklanguages)
    EXPECT_TRUE(r.Name && *r.Name && r.Code && *r.Code);
  for (const auto &r : Googlelanguages)
    EXPECT_TRUE(r.Name && *r.Name && r.Code && *r.Code);

  // en_PI and en_US share their first four characters, so a lookup that stopped at the language
  // part would return the same name for both.
  EXPECT_EQ(GetFacebookNameFromCode(QStringLiteral("en_PI")), QStringLiteral("English (Pirate)"));
  EXPECT_EQ(GetFacebookNameFromCode(QStringLiteral("en_US")), QStringLiteral("English (US)"));
  EXPECT_EQ(GetTwitterNameFromCode(QStringLiteral("ja")), QStringLiteral("Japanese - 日本語"));
  EXPECT_EQ(GetTwitterNameFromCode(QStringLiteral("EN")), QString()) << "codes compare exactly";
  EXPECT_EQ(GetGooglePlusNameFromCode(QStringLiteral("zh-HK")), QStringLiteral("Chinese (Hong Kong)"));
  // An unknown code gives an empty string, not an error or a default language. QString() compares
  // equal to any empty string, null or not.
  EXPECT_EQ(GetGooglePlusNameFromCode(QStringLiteral("xx")), QString());
}

TEST_F(PageAddOnsTest, SocialButtons)
{
  // section() keeps what stands before the first ">Tweet</a>", so the script after the link is not
  // compared. With no account and no language, data-via and data-lang are missing altogether
  // rather than written empty.
  EXPECT_EQ(
      GetTwitterCode(tlNoCount, QString(), QString()).section(QStringLiteral(">Tweet</a>"), 0, 0),
      QStringLiteral("<a href=\"https://twitter.com/share\" class=\"twitter-share-button\" data-count=\"none\" "));
  // The quote in the account name has to come out as &quot;, or it would end the data-via
  // attribute early.
  const QString lTwitter = GetTwitterCode(tlVerticalCount, QStringLiteral("me\"x"), QStringLiteral("de"));
  EXPECT_TRUE(
      lTwitter.contains(QStringLiteral("data-count=\"vertical\" data-via=\"me&quot;x\" data-lang=\"de\" >Tweet</a>")))
      << lTwitter.toStdString();

  // The language code becomes a folder in the address of the script, while the two flags turn into
  // the send and show_faces attributes, in that order.
  const QString lFacebook = GetFacebookCode(flBoxCount, true, false, QStringLiteral("nl_BE"));
  EXPECT_TRUE(lFacebook.startsWith(QStringLiteral("<div id=\"fb-root\"></div><script src=\"")));
  EXPECT_TRUE(lFacebook.contains(QStringLiteral("/nl_BE/all.js#xfbml=1\"></script>")));
  EXPECT_TRUE(lFacebook.endsWith(QStringLiteral("<fb:like href=\"\" send=\"true\" layout=\"box_count\" width=\"450\" "
                                                "show_faces=\"false\" font=\"\"></fb:like>")))
      << lFacebook.toStdString();
  // The standard layout writes no layout attribute: width follows send directly. The flags are
  // swapped against the call above, so mixing them up would fail one of the two.
  EXPECT_TRUE(GetFacebookCode(flStandard, false, true, QStringLiteral("en_US"))
                  .contains(QStringLiteral("send=\"false\" width=\"450\" show_faces=\"true\"")));

  // Each row pairs a layout and a count flag with the div they give: true becomes "bubble", false
  // "none". The last row casts the number 9 to the layout type and expects the size "standard"
  // instead of an exception.
  const struct {
    TGooglePlusLayout Layout;
    bool Count;
    const char *Div;
  } lGoogle[] = {
      {gpSmall, true, "<div class=\"g-plusone\" data-size=\"small\" data-annotation=\"bubble\"></div>"},
      {gpTall, false, "<div class=\"g-plusone\" data-size=\"tall\" data-annotation=\"none\"></div>"},
      {TGooglePlusLayout(9), false, "<div class=\"g-plusone\" data-size=\"standard\" data-annotation=\"none\"></div>"},
  };
  // The div must come first and end in CR LF. The language is looked for separately, because it
  // stands in the script's settings and not in the div.
  for (const auto &g : lGoogle) {
    const QString lCode = GetGooglePlusCode(g.Layout, QStringLiteral("fr-CA"), g.Count);
    EXPECT_TRUE(lCode.startsWith(QLatin1String(g.Div) + QStringLiteral("\r\n"))) << lCode.toStdString();
    EXPECT_TRUE(lCode.contains(QStringLiteral("  window.___gcfg = {lang: \"fr-CA\"}; \r\n")));
    EXPECT_TRUE(lCode.endsWith(QStringLiteral("  })(); \r\n</script>")));
  }
}

TEST_F(PageAddOnsTest, PrintServiceScriptsAndForm)
{
  Settings.PrintService = psPhotoColor;
  Settings.PrintServicePhotoColorURL = QStringLiteral("https://print.example/webprint/v2/start.asp");
  // The value holds both kinds of quotes and a closing script tag, so it could end either the
  // JavaScript string or the whole script element if it were written as it is.
  Settings.PrintServicePhotoColorPartnerID = QStringLiteral("42'\"</script>");
  EXPECT_TRUE(Get_PrintService_BodyCode(fPass).isEmpty()) << "no form for the second service";
  const QString lPhotoColor = Get_PrintService_JavaScript();
  EXPECT_TRUE(lPhotoColor.startsWith(
      QStringLiteral("function OrderImagePrint(rel_page_url, rel_tn_url, rel_image_url) {\r\n")));
  EXPECT_TRUE(
      lPhotoColor.contains(QStringLiteral("alert(\"Ordering prints of images only works if the gallery is placed "
                                          "on a webserver. Move this gallery to your webserver first.\");")));
  EXPECT_FALSE(lPhotoColor.contains(QStringLiteral("</script>"))) << "the partner number cannot end the script";
  // Parsing the script covers the quotes of the partner number, which the search for the closing
  // tag above cannot. An empty result means that no syntax error was found.
  EXPECT_EQ(JavaScriptSyntaxError(lPhotoColor), QString());

  Settings.PrintService = psShutterFly;
  // A new window gives the form a fixed target name. With htFrame further down, the target
  // attribute is gone and action follows the name directly.
  Settings.PrintServiceTarget = htNewWindow;
  const QString lForm = Get_PrintService_BodyCode(fPass);
  EXPECT_TRUE(lForm.startsWith(QStringLiteral("<form name=\"order_print\" target=\"kelno_print_service\" action=\"")));
  EXPECT_TRUE(lForm.contains(QStringLiteral("/c4p/UpdateCart.jsp\" method=\"post\">\r\n"
                                            "<input type=\"hidden\" name=\"addim\" value=\"1\" />\r\n"
                                            "<input type=\"hidden\" name=\"protocol\" value=\"SFP,100\" />\r\n")));
  EXPECT_TRUE(
      lForm.endsWith(QStringLiteral("<input type=\"hidden\" name=\"returl\" value=\"\" />\r\n</form>\r\n\r\n")));
  // Only three of the hidden fields are compared by their text, so the count of 12 is what notices
  // a lost or doubled field among the others.
  EXPECT_EQ(lForm.count(QStringLiteral("<input ")), 12);
  Settings.PrintServiceTarget = htFrame;
  EXPECT_TRUE(Get_PrintService_BodyCode(fPass).startsWith(QStringLiteral("<form name=\"order_print\" action=\"")));
  EXPECT_EQ(JavaScriptSyntaxError(Get_PrintService_JavaScript()), QString());

  // A service number without a script of its own must throw std::logic_error, not return an empty
  // script.
  Settings.PrintService = TPrintService(7);
  EXPECT_THROW(Get_PrintService_JavaScript(), std::logic_error);
}

TEST_F(PageAddOnsTest, OrderLinks)
{
  AddPictures(2);
  // Index 1 is the second picture, and since page names count from 1 its page is image2.html.
  TKelnoImageInfo &p = *fSelected.Items(1);
  p.SetThumbnailFileName(QStringLiteral("tn_b.jpg"));
  p.SetNewOriginalFileName(QStringLiteral("b's.jpg"));
  p.TNWidth = 120;
  p.TNHeight = 90;
  p.OrigWidth = 4000;
  p.OrigHeight = 3000;
  Settings.GalleryStyle = gsStandard;
  Settings.OrigImagesLocationType = flSubfolder;
  Settings.OrigImagesLocation = QStringLiteral("originals");
  Settings.ThumbnailsLocationType = flSubfolder;
  Settings.ThumbnailsLocation = QStringLiteral("thumbnails");
  Settings.ImagesHTMLLocationType = flSubfolder;
  Settings.ImagesHTMLLocation = QStringLiteral("pages");
  // With no button picture the link shows PrintServiceLinkText in a span. The button is set later
  // for the other form.
  Settings.PrintServiceLinkButton.clear();
  Settings.PrintServiceLinkText = QStringLiteral("Order print");
  Settings.HTMLEncoding = QStringLiteral("utf-8");

  Settings.PrintService = psPhotoColor;
  // The arguments come in the order page, thumbnail, original, matching the parameters of
  // OrderImagePrint in the script tested above.
  const QString lLink = Create_PrintServiceLink(fPass, 1, false);
  EXPECT_EQ(lLink, QStringLiteral("<a href=\"javascript:OrderImagePrint('pages/image2.html','thumbnails/tn_b.jpg',"
                                  "'originals/b\\u0027s.jpg')\"><span class=\"navigationtext\">Order print</span></a>"
                                  "\r\n"))
      << lLink.toStdString();

  // This service's link passes the original before the page and adds the sizes set above:
  // thumbnail 120 by 90, then original 4000 by 3000.
  Settings.PrintService = psShutterFly;
  Settings.PrintServiceTarget = htWindow;
  EXPECT_TRUE(Create_PrintServiceLink(fPass, 1, false)
                  .contains(QStringLiteral("'originals/b\\u0027s.jpg','pages/image2.html',120,90,4000,3000)\">")));

  // A button: the picture carries the link text as its title and alternative.
  Settings.PrintServiceLinkButton = QStringLiteral("https://buttons.example/order.gif");
  const QString lButton = Create_PrintServiceLink(fPass, 0, true);
  EXPECT_TRUE(lButton.contains(QStringLiteral("<img src=\"https://buttons.example/order.gif\" border=\"0\" "
                                              "alt=\"Order print\" title=\"Order print\"")))
      << lButton.toStdString();

  // The link builder refuses an unknown service just as the script builder does, even though a
  // button is set.
  Settings.PrintService = TPrintService(5);
  EXPECT_THROW(Create_PrintServiceLink(fPass, 0, true), std::logic_error);
}
