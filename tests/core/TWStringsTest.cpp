/*
 * Checks the text helpers with small tables of input and expected output: replacing text, turning
 * line breaks into tags or blanks, shrinking runs of empty lines, and joining or copying strings.
 */
#include "core/twshared/TWStrings.h"

#include <gtest/gtest.h>

TEST(TWStrings, ReplaceStringsIgnoresCaseAndDoesNotRescan)
{
  // "aaa" giving six letters shows that inserted text is not searched again. An empty search text
  // changes nothing.
  struct {
    const char *Text, *From, *To, *Expected;
  } const kCases[] = {
      {"<FileTitle1> <filetitle1> <FILETITLE1>", "<FileTitle1>", "T", "T T T"},
      {"aaa", "a", "aa", "aaaaaa"},
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"x<TAG>y", "<tag>", "", "xy"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(ReplaceStrings(c.Text, c.From, c.To), QString::fromUtf8(c.Expected)) << c.Text;
}

TEST(TWStrings, NewLinesBecomeBreakTagsExceptAfterATag)
{
  // A "\r\n" pair counts as one break. Only the break directly behind ">" stays: in "<b>\n\nx" the
  // second one follows a break, so it becomes a tag.
  struct {
    const char *Text;
    bool XHTML;
    const char *Expected;
  } const kCases[] = {
      {"one\r\ntwo", false, "one<br>two"}, {"one\r\ntwo", true, "one<br />two"},
      {"<p>\r\ntwo", false, "<p>\r\ntwo"}, {"a\nb\rc", false, "a<br>b<br>c"},
      {"a\r\n\r\nb", false, "a<br><br>b"}, {"\r\nx", false, "<br>x"},
      {"<b>\n\nx", false, "<b>\n<br>x"},   {"", false, ""},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(Replace_NewLines_With_br(c.Text, c.XHTML), QString::fromUtf8(c.Expected)) << c.Text;
  // Here only the pair is replaced; a lone "\n" or "\r" stays.
  EXPECT_EQ(Replace_NewLines_With_Space("a\r\nb\nc\rd"), "a b\nc\rd");
}

TEST(TWStrings, EmptyLineRunsShrinkToOne)
{
  struct {
    const char *Text, *Expected;
  } const kCases[] = {
      {"a\r\n\r\n\r\n\r\n\r\nb", "a\r\n\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"a\r\n\r\nb", "a\r\n\r\nb"},
      {"a\r\n\r\n\n\r\r\nb", "a\r\n\r\nb"},
      {"\r\n\r\n\r\n\r\nb", "\r\n\r\n\r\nb"},
      {"", ""},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(RemoveMultipleEmtpyLines(c.Text), QString::fromUtf8(c.Expected)) << c.Text;
}

TEST(TWStrings, JoinAndMemory)
{
  EXPECT_EQ(StringArrayToText({}), "");
  EXPECT_EQ(StringArrayToText({"one"}), "one");
  EXPECT_EQ(StringArrayToText({"a", "b", "c"}), "a, b, c");
  // The zero byte in the middle shows that the given length counts, not a terminator.
  const char lBytes[] = {'a', '\0', 'b'};
  EXPECT_EQ(MemoryToString(lBytes, 3), QByteArray(lBytes, 3));
  EXPECT_EQ(MemoryToString(lBytes, 0), QByteArray());
}
