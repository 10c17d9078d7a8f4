/*
 * Checks the text helpers that cut, fill and search templates, without settings or files. Each
 * test passes small texts in and compares the whole result, so blanks, line breaks and letter case
 * count. Most cases are about the borders of a match: where a section or tag ends, which near
 * misses are left alone, and what comes back when nothing is found.
 */
#include "generator/HTMLUtils.h"
#include "generator/Templates.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(HTMLUtilsTest, SectionsAreCutOutWithTheirComments)
{
  // The label is given in lower case and still matches, and blanks or line breaks may stand inside
  // the marker comments next to it. The word between the two sections survives, so a match has to
  // end at the nearest End and not at the last one.
  const QString lText =
      QStringLiteral("<!--BeginTitle-->a<!--EndTitle--> word <!-- \r\n BeginTitle -->b<!--EndTitle \n-->");
  EXPECT_EQ(RemoveTemplateSection(lText, QStringLiteral("title")), QStringLiteral(" word "));

  // No blank between Begin and the label; a Begin without End stays.
  const QString lNotSections = QStringLiteral("<!--Begin Title-->x<!--EndTitle--> <!--BeginTitle-->y");
  EXPECT_EQ(RemoveTemplateSection(lNotSections, QStringLiteral("Title")), lNotSections);

  // A label is text, not a pattern.
  const QString lDotted = QStringLiteral("<!--BeginAxB-->x<!--EndAxB-->");
  // If the dot were read as a pattern, "A.B" would match "AxB" and this section would be cut out.
  EXPECT_EQ(RemoveTemplateSection(lDotted, QStringLiteral("A.B")), lDotted);
  EXPECT_EQ(RemoveTemplateSection(QStringLiteral("<!--BeginA.B-->x<!--EndA.B-->!"), QStringLiteral("A.B")),
            QStringLiteral("!"));
}

TEST(HTMLUtilsTest, NavigationGroupsAndItemsGoWithTheirTags)
{
  // A group is kept when it contains the start of a tag, compared without regard to case, and it
  // keeps its marker comments. The group with plain text alone goes, and the "|" between them
  // stays.
  const QString lGroups =
      QStringLiteral("<!--BeginNavigationGroup-->{indexpage.navigation.next}<!--EndNavigationGroup-->|"
                     "<!--BeginNavigationGroup-->text only<!--EndNavigationGroup-->");
  EXPECT_EQ(
      RemoveSectionWithoutTag(lGroups, QStringLiteral("NavigationGroup"), QStringLiteral("{INDEXPAGE.navigation.")),
      QStringLiteral("<!--BeginNavigationGroup-->{indexpage.navigation.next}<!--EndNavigationGroup-->|"));

  const QString lItems =
      QStringLiteral("<!--BeginNavigationElement-->[{imagepage.navigation.next}]<!--EndNavigationElement-->"
                     "<!--BeginNavigationElement-->[{imagepage.navigation.last}]<!--EndNavigationElement-->"
                     " {imagepage.navigation.next}");
  // Two steps show here. The element that contains the tag goes with its markers, and then the
  // loose tag at the end of the text goes too, which leaves the blank before it. The element for
  // the last picture is untouched.
  EXPECT_EQ(RemoveNavigationItem(lItems, QStringLiteral("{imagepage.navigation.next}")),
            QStringLiteral("<!--BeginNavigationElement-->[{imagepage.navigation.last}]<!--EndNavigationElement--> "));
  // A tag that does not occur must not cost any section, in either helper.
  EXPECT_EQ(RemoveNavigationItem(lItems, QStringLiteral("{absent}")), lItems);
  EXPECT_EQ(RemoveTagSection(lItems, QStringLiteral("NavigationElement"), QStringLiteral("{absent}")), lItems);
}

TEST(HTMLUtilsTest, HeadCodeFindsItsPlace)
{
  // The places are tried in order. A tag in the template is replaced wherever it stands, here
  // twice and in another case. Without it the code goes in front of the closing head tag, and
  // without a head a new one is built in front of the body. The tag found as the anchor comes back
  // in lower case. A text with neither is returned as it was.
  const QString lCode = QStringLiteral("<meta>");
  const QString lTag = QStringLiteral("{indexpage.head}");
  const struct {
    const char *Template;
    const char *Expected;
  } kCases[] = {
      {"<head>{INDEXPAGE.HEAD}</head>{indexpage.head}", "<head><meta></head><meta>"},
      {"<head><title>t</title></HEAD><body>", "<head><title>t</title>\r\n<meta>\r\n</head><body>"},
      {"<html><BODY class=\"x\">", "<html><head>\r\n<meta>\r\n</head>\r\n<body class=\"x\">"},
      {"<p>no head, no body</p>", "<p>no head, no body</p>"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(AddToHeadSection(QString::fromUtf8(c.Template), lCode, lTag), QString::fromUtf8(c.Expected))
        << c.Template;
  // Empty code changes nothing: even the tag stays in the text.
  EXPECT_EQ(AddToHeadSection(QStringLiteral("{indexpage.head}"), QString(), lTag), QStringLiteral("{indexpage.head}"));
}

TEST(HTMLUtilsTest, TagArguments)
{
  // Argument names are found in any case. An unquoted value ends at a blank or at the closing
  // bracket, so a blank right after "=" gives an empty value, and a value with blanks needs
  // quotes. A missing argument, one without "=", and an open quote all give an empty text too, so
  // the caller cannot tell these cases apart.
  const struct {
    const char *Tag;
    const char *Argument;
    const char *Value;
  } kCases[] = {
      {"<exif field=Model>", "Field", "Model"},
      {"<fileindex start=5 digits=3>", "digits", "3"},
      {"<exif field=\"Title 1\">", "field", "Title 1"},
      {"<exif field=>", "field", ""},
      {"<exif field= Model>", "field", ""},
      {"<exif other=1>", "field", ""},
      {"<exif field>", "field", ""},
      {"<exif field=\"open>", "field", ""},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(GetTagArgumentValue(QString::fromUtf8(c.Tag), QLatin1String(c.Argument)), QString::fromUtf8(c.Value))
        << c.Tag;
  // A tag without its closing bracket is the one malformed input here that throws instead of
  // giving an empty text.
  EXPECT_THROW(GetTagArgumentValue(QStringLiteral("<exif field=Model"), QStringLiteral("field")), std::runtime_error);
}

TEST(HTMLUtilsTest, TagLookup)
{
  // The tag comes back as written, with its own case and all arguments.
  EXPECT_EQ(GetSimpleTag(QStringLiteral("Photo <FILEINDEX start=1 digits=3> of <x>"), QStringLiteral("fileindex")),
            QStringLiteral("<FILEINDEX start=1 digits=3>"));
  // The name is matched as a beginning: asking for "exif" also finds "<exifdata x>". Mind this
  // when tag names share a start.
  EXPECT_EQ(GetSimpleTag(QStringLiteral("a <exifdata x> b"), QStringLiteral("exif")), QStringLiteral("<exifdata x>"));
  EXPECT_EQ(GetSimpleTag(QStringLiteral("none here"), QStringLiteral("exif")), QString());
  // Here the caller passes the opening bracket with the name. The result ends at the first closing
  // bracket, and without one it is empty.
  EXPECT_EQ(GetTagOld(QStringLiteral("x <imageexif Tag=\"Model\"> y >"), QStringLiteral("<ImageExif")),
            QStringLiteral("<imageexif Tag=\"Model\">"));
  EXPECT_EQ(GetTagOld(QStringLiteral("x <ImageExif Tag"), QStringLiteral("<ImageExif")), QString());
}

TEST(HTMLUtilsTest, ReplaceWithAndWithoutSubstitution)
{
  // The last argument switches substitution on. Group 1 is empty for the opening tag and "/" for
  // the closing one, which gives [i] and [/i]. With it off, "$0" and "\1" are inserted as plain
  // characters. The pattern matches in any case.
  EXPECT_EQ(REReplace(QStringLiteral("<B>x</b>"), QStringLiteral("<(/?)b>"), QStringLiteral("[$1i]"), true),
            QStringLiteral("[i]x[/i]"));
  EXPECT_EQ(REReplace(QStringLiteral("a1b2"), QStringLiteral("\\d"), QStringLiteral("$0\\1"), false),
            QStringLiteral("a$0\\1b$0\\1"));
  // Shortest match: every tag goes, the text between stays.
  EXPECT_EQ(REReplace(QStringLiteral("<a>t<b>"), QStringLiteral("<.*>"), QString(), false), QStringLiteral("t"));
}

TEST(HTMLUtilsTest, MimeTypes)
{
  // The extension is compared without regard to case. An unknown one gives the general binary
  // type, while a name without any gives an empty text. A dot in a folder name does not count as
  // an extension.
  const struct {
    const char *File;
    const char *Mime;
  } kCases[] = {{"PIC.JPG", "image/jpeg"},
                {"a.png", "image/png"},
                {"clip.mpg", "video/mpeg"},
                {"clip.qt", "video/quicktime"},
                {"a.xyz", "application/octet-stream"},
                {"noext", ""},
                {"dir.d/noext", ""}};
  for (const auto &c : kCases)
    EXPECT_EQ(GetMIMETypeFromExtension(QLatin1String(c.File)), QLatin1String(c.Mime)) << c.File;
}

TEST(HTMLUtilsTest, MarkupHelpers)
{
  // The surrounding quotes are part of the result, so a caller must not add its own.
  EXPECT_EQ(QuotedTooltip(QStringLiteral("a \"quoted\" word")), QStringLiteral("\"a &quot;quoted&quot; word\""));
  // Decoding happens once: "&amp;lt;" becomes "&lt;" and not "<". Decoding the ampersand before
  // the others would break this.
  EXPECT_EQ(HTMLDecode(QStringLiteral("&amp;lt; &quot;&gt;")), QStringLiteral("&lt; \">"));
  QString lBegin, lEnd;
  GetJavaScriptTags(lBegin, lEnd, false);
  EXPECT_EQ(lBegin + lEnd, QStringLiteral("<script type=\"text/javascript\">\r\n</script>"));
  // The same two strings are passed again, so the helper has to overwrite them rather than append.
  // For XHTML the script body is wrapped in CDATA, with its marks behind "//" so that the script
  // reads them as comments.
  GetJavaScriptTags(lBegin, lEnd, true);
  EXPECT_EQ(lBegin + lEnd, QStringLiteral("<script type=\"text/javascript\">\r\n// <![CDATA[\r\n// ]]>\r\n</script>"));
  EXPECT_EQ(HTMLTagEnd(true) + NewLineHTMLTag(true), QStringLiteral(" /><br />"));
  EXPECT_EQ(HTMLTagEnd(false) + NewLineHTMLTag(false), QStringLiteral("><br>"));
}

TEST(HTMLUtilsTest, ThumbnailTagPatterns)
{
  // Blanks after the brace and arguments are allowed. A dot after the name makes it another tag.
  // Unlike the other lookups in these tests, this one depends on letter case.
  const struct {
    const char *Text;
    bool IsTag;
  } kCases[] = {{"{indexpage.thumbnail}", true},
                {"{ indexpage.thumbnail width=120 height=\"90\"}", true},
                {"{indexpage.thumbnail.image}", false},
                {"{indexpage.thumbnail.title} {indexpage.thumbnail.url}", false},
                {"{INDEXPAGE.THUMBNAIL}", false}};
  for (const auto &c : kCases)
    EXPECT_EQ(Template_Contains_Thumbnail_Tag(QLatin1String(c.Text)), c.IsTag) << c.Text;
}
