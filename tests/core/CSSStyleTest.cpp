/*
 * Checks how CSS styles are stored in ini files, which sizes and encodings count as valid, and
 * what style sheet text comes out of a style. Most tests that need a filled style start from
 * SampleStyle() and change single fields, so an edit there reaches the storage tests and the
 * expected text alike. Each test builds its own data and can run alone. The value tests are tables
 * whose failures print the input concerned.
 */
#include "core/CSSStyle.h"
#include "common/TestUtil.h"
#include "core/HTMLEncodings.h"
#include "core/IniFiles64.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The name is there to show that saving skips it, and the custom text has two lines so that it
// fills two numbered keys.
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
    // This object lives in a block of its own, so the values checked below can only come from the
    // file that UpdateFile() wrote.
    TMemIniFile64 lIni(lFile, teUTF8);
    SaveCSSFontStyle(lIni, QStringLiteral("gallerytitlestyle"), lStyle);
    lIni.UpdateFile();
  }
  TMemIniFile64 lIni(lFile);
  const QStringList lKeys = lIni.ReadSection(QStringLiteral("gallerytitlestyle"));
  // Number and order of the keys are part of the check: a field added to the stored style changes
  // the 19, and perhaps the first or last key.
  ASSERT_EQ(lKeys.size(), 19);
  EXPECT_EQ(lKeys.first(), QStringLiteral("images_path"));
  EXPECT_EQ(lKeys.last(), QStringLiteral("margin_right"));
  EXPECT_FALSE(lKeys.contains(QStringLiteral("name")));
  // The custom text goes to a section of its own, one key per line, counted from 0.
  EXPECT_EQ(lIni.ReadSection(QStringLiteral("gallerytitlestyle_custom")), (QStringList{"0", "1"}));

  TCSSStyle lRead;
  // The name is not in the file, so it is copied by hand; otherwise the comparison of whole styles
  // would fail.
  lRead.name = lStyle.name;
  LoadCSSFontStyle(lIni, QStringLiteral("gallerytitlestyle"), lRead);
  EXPECT_EQ(lRead, lStyle);
}

TEST(CSSStyleTest, MissingKeysAndCustomSectionKeepCurrentValues)
{
  // Section "s" holds font_size alone and has no "s_custom" beside it, so only the size may change
  // and the rest must stay as in the sample.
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
  // Starts with a custom text, so the empty result proves that the stored blank line replaced it.
  // A missing section would have kept it, as above.
  TCSSStyle lRead = SampleStyle();
  LoadCSSFontStyle(lIni, QStringLiteral("t"), lRead);
  EXPECT_TRUE(lRead.custom.isEmpty());
}

TEST(CSSStyleTest, ValidStyleSizes)
{
  // A sign and a decimal point are allowed; a unit, a percent sign or a blank after the number is
  // not.
  const struct {
    const char *Size;
    bool Valid;
  } kCases[] = {{"12", true},   {"1.5", true},  {"+2", true},   {"-0.5", true},   {"", false},
                {"   ", false}, {"50%", false}, {"12 ", false}, {"1.2em", false}, {"large", false}};
  for (const auto &c : kCases)
    EXPECT_EQ(IsValidStyleSize(QString::fromLatin1(c.Size)), c.Valid) << '"' << c.Size << '"';
  // Stands outside the table because fromLatin1() cannot carry this character.
  EXPECT_FALSE(IsValidStyleSize(QStringLiteral("\u0663"))); // a digit, but not one of 0-9
}

TEST(CSSStyleTest, HTMLEncodingsAreTheTableValuesWithCase)
{
  // The comparison is exact, so "utf-8" passes and "UTF-8" does not. The empty string is a valid
  // value as well.
  const struct {
    const char *Encoding;
    bool Valid;
  } kCases[] = {{"utf-8", true},      {"UTF-8", false},       {"Shift_jis", true},
                {"shift_jis", false}, {"Windows-1252", true}, {"windows-1252", false},
                {"", true},           {"[None]", false},      {"Unicode (UTF-8)", false},
                {"x-mac-ce", true}};
  for (const auto &c : kCases)
    EXPECT_EQ(IsValidHTMLEncoding(QString::fromLatin1(c.Encoding)), c.Valid) << c.Encoding;
  // Has to be changed together with the table whenever an encoding is added or removed.
  EXPECT_EQ(std::size(HTMLEncodings), 25u);
}

TEST(CSSStyleTest, SizesGetTheUnitOfTheirType)
{
  // Only a plain number gets a unit, and an empty type means points: "12" becomes "12pt". Other
  // text is merely trimmed, which is why "small" stays as it is and "12 ", not a valid size
  // because of its blank, comes back as "12" without a unit.
  const struct {
    const char *Size;
    const char *Type;
    const char *Result;
  } kCases[] = {{"12", "points", "12pt"},     {"1.5", "ems", "1.5em"},     {"80", "%", "80%"},     {"12", "", "12pt"},
                {"3", "pixels", "3px"},       {"2", "picas", "2pc"},       {"2", "exs", "2ex"},    {"1", "in", "1in"},
                {"small", "points", "small"}, {" 1.2em ", "ems", "1.2em"}, {"12 ", "points", "12"}};
  for (const auto &c : kCases)
    EXPECT_EQ(GetStyleSize(QLatin1String(c.Size), QLatin1String(c.Type)), QLatin1String(c.Result)) << c.Size << c.Type;
}

TEST(CSSStyleTest, StyleTextHasADeclarationPerField)
{
  TCSSStyle s;
  ClearStyle(s);
  // A style with nothing set gives no rule at all, not an empty pair of braces.
  EXPECT_EQ(CreateStyleText(QStringLiteral("gallerytitle"), true, s), QString());

  // Custom text alone is enough for a rule, and its leading blanks are kept. The false leaves out
  // the dot before the name, making it an element selector instead of a class.
  s.custom = QStringLiteral("  letter-spacing: 1px;");
  EXPECT_EQ(CreateStyleText(QStringLiteral("gallerytitle"), false, s),
            QStringLiteral("gallerytitle {\r\n  letter-spacing: 1px;\r\n}\r\n\r\n"));

  s = SampleStyle();
  s.font_sizetype = QStringLiteral("pixels");
  // Only the file name of the picture is used, put behind images_path; the backslashes show that
  // Windows paths are split too, whatever the platform.
  s.background_image = QStringLiteral("C:\\My Pictures\\sky blue.jpg");
  s.images_path = QStringLiteral("images/");
  s.background_horizontalposition = QStringLiteral("10");
  s.background_verticalposition = QStringLiteral("top");
  s.custom.clear();
  // The two background positions share one declaration, where the number 10 gets a unit and the
  // keyword "top" does not.
  EXPECT_EQ(CreateStyleText(QStringLiteral("thumbnailtitle"), true, s),
            QStringLiteral(".thumbnailtitle {\r\n"
                           "  font-family: Arial, Helvetica, sans-serif;\r\n"
                           "  font-size: 12px;\r\n"
                           "  color: #FF0000;\r\n"
                           "  background-image: url(images/sky%20blue.jpg);\r\n"
                           "  background-position: 10px top;\r\n"
                           "  margin-right: 4;\r\n"
                           "}\r\n\r\n"));
  // Letters beyond ASCII are escaped byte by byte in UTF-8, so "ë" becomes %C3%AB.
  s.background_image = QStringLiteral("/home/u/Bilder/Zoë.png");
  EXPECT_TRUE(CreateStyleText(QStringLiteral("x"), true, s).contains(QStringLiteral("url(images/Zo%C3%AB.png)")));
  // Unquoted in url(), a bracket or a quote would end the address.
  s.background_image = QStringLiteral("/home/u/sky (1) 'a'.jpg");
  EXPECT_TRUE(CreateStyleText(QStringLiteral("x"), true, s)
                  .contains(QStringLiteral("url(images/sky%20%281%29%20%27a%27.jpg)")));
  // A name of nothing but blanks cannot form a selector and is refused with an exception.
  EXPECT_THROW(CreateStyleText(QStringLiteral("  "), true, s), std::invalid_argument);
}

TEST(CSSStyleTest, SizeUnitLists)
{
  // The old entry shows that the list is replaced, not added to.
  QStringList lList{QStringLiteral("old")};
  GetStyleSizeFancyStringList(lList);
  EXPECT_EQ(lList, (QStringList{"points", "pixels", "inches", "cm", "mm", "picas", "ems", "exs", "%"}));
  // The lookup takes the CSS unit, not the listed name, and returns its place in the list above:
  // "pt" is 0 like "points", "%" is 8, the last of nine. Both orders must stay in step.
  EXPECT_EQ(GetStyleSizeIndex(QStringLiteral("pt")), 0);
  EXPECT_EQ(GetStyleSizeIndex(QStringLiteral("%")), 8);
  // Case matters here, and an unknown unit gives -1.
  EXPECT_EQ(GetStyleSizeIndex(QStringLiteral("PT")), -1);
}
