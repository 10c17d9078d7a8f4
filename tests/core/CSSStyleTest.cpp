#include "common/TestUtil.h"
#include "core/CSSStyle.h"
#include "core/HTMLEncodings.h"
#include "core/IniFiles64.h"

#include <gtest/gtest.h>

namespace {

TCSSStyle SampleStyle()
{
  TCSSStyle s;
  ClearStyle(s);
  s.name = QStringLiteral("not stored");
  s.images_path = QStringLiteral("kelnoimages/");
  s.font_family = QStringLiteral("Arial, Helvetica, sans-serif");
  s.font_size = QStringLiteral("12");
  s.color = QStringLiteral("#FF0000");
  s.background_image = QStringLiteral("/home/u/sky blue.jpg");
  s.margin_right = QStringLiteral("4");
  s.custom = QStringLiteral("border: 1px solid;\r\npadding: 2px;");
  return s;
}

} // namespace

TEST(CSSStyleTest, SavedStyleReadsBackFromTheFile)
{
  TTempFolder lFolder;
  const QString lFile = lFolder.File(QStringLiteral("style.kls"));
  const TCSSStyle lStyle = SampleStyle();
  {
    TMemIniFile64 lIni(lFile, teUTF8);
    SaveCSSFontStyle(lIni, QStringLiteral("gallerytitlestyle"), lStyle);
    lIni.UpdateFile();
  }
  TMemIniFile64 lIni(lFile);
  const QStringList lKeys = lIni.ReadSection(QStringLiteral("gallerytitlestyle"));
  ASSERT_EQ(lKeys.size(), 19);
  EXPECT_EQ(lKeys.first(), QStringLiteral("images_path"));
  EXPECT_EQ(lKeys.last(), QStringLiteral("margin_right"));
  EXPECT_FALSE(lKeys.contains(QStringLiteral("name")));
  EXPECT_EQ(lIni.ReadSection(QStringLiteral("gallerytitlestyle_custom")), (QStringList{"0", "1"}));

  TCSSStyle lRead;
  lRead.name = lStyle.name;
  LoadCSSFontStyle(lIni, QStringLiteral("gallerytitlestyle"), lRead);
  EXPECT_EQ(lRead, lStyle);
}

TEST(CSSStyleTest, MissingKeysAndCustomSectionKeepCurrentValues)
{
  TMemIniFile64 lIni;
  lIni.WriteString(QStringLiteral("s"), QStringLiteral("font_size"), QStringLiteral("9"));
  TCSSStyle lStyle = SampleStyle();
  LoadCSSFontStyle(lIni, QStringLiteral("s"), lStyle);
  EXPECT_EQ(lStyle.font_size, QStringLiteral("9"));
  EXPECT_EQ(lStyle.color, QStringLiteral("#FF0000"));
  EXPECT_EQ(lStyle.custom, SampleStyle().custom);

  // An empty custom text is stored as one blank line and reads back empty.
  lStyle.custom.clear();
  SaveCSSFontStyle(lIni, QStringLiteral("t"), lStyle);
  EXPECT_EQ(lIni.ReadSectionValues(QStringLiteral("t_custom")), QStringList{QStringLiteral("0= ")});
  TCSSStyle lRead = SampleStyle();
  LoadCSSFontStyle(lIni, QStringLiteral("t"), lRead);
  EXPECT_TRUE(lRead.custom.isEmpty());
}

TEST(CSSStyleTest, ValidStyleSizes)
{
  const struct {
    const char *Size;
    bool Valid;
  } kCases[] = {{"12", true}, {"1.5", true}, {"+2", true},  {"-0.5", true}, {"", false},
                {"   ", false}, {"50%", false}, {"12 ", false}, {"1.2em", false}, {"large", false}};
  for (const auto &c : kCases)
    EXPECT_EQ(IsValidStyleSize(QString::fromLatin1(c.Size)), c.Valid) << '"' << c.Size << '"';
  EXPECT_FALSE(IsValidStyleSize(QStringLiteral("\u0663")));  // a digit, but not one of 0-9
}

TEST(CSSStyleTest, HTMLEncodingsAreTheTableValuesWithCase)
{
  const struct {
    const char *Encoding;
    bool Valid;
  } kCases[] = {{"utf-8", true},         {"UTF-8", false},        {"Shift_jis", true}, {"shift_jis", false},
                {"Windows-1252", true},  {"windows-1252", false}, {"", true},          {"[None]", false},
                {"Unicode (UTF-8)", false}, {"x-mac-ce", true}};
  for (const auto &c : kCases)
    EXPECT_EQ(IsValidHTMLEncoding(QString::fromLatin1(c.Encoding)), c.Valid) << c.Encoding;
  EXPECT_EQ(std::size(HTMLEncodings), 25u);
}
