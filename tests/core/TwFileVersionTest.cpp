/*
 * Checks the text form and ordering of four-part file versions, and the storing of multi-line text
 * as the lines of an ini section. In the round-trip test one in-memory ini and one result string
 * run through all steps, so later expectations depend on what earlier calls left in them.
 */
#include "core/TwFileVersion.h"
#include "common/TestUtil.h"
#include "core/IniFiles64.h"
#include "core/IniMemo.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(TwFileVersion, TextsAndComparison)
{
  EXPECT_EQ(FileVersionToString({5, 2, 0, 3120}, true), "5.2.0 (build 3120)");
  EXPECT_EQ(FileVersionToString({5, 2, 0, 0}, true), "5.2.0");
  EXPECT_EQ(FileVersionToString({5, 2, 0, 3120}, false), "5.2.0");
  EXPECT_EQ(CompareFileVersionInfo({5, 2, 1, 10}, {5, 2, 1, 20}, false), -1);
  // With the last argument true the fourth field is ignored, so builds 10 and 20 compare equal.
  EXPECT_EQ(CompareFileVersionInfo({5, 2, 1, 10}, {5, 2, 1, 20}, true), 0);
  EXPECT_EQ(CompareFileVersionInfo({5, 3, 0, 0}, {5, 2, 9, 99}, true), 1);

  TTempFolder t;
  EXPECT_EQ(GetVersionString(t.Write("lib.so", "no version"), true), "0.0.0");
  EXPECT_EQ(GetVersionString(t.File("missing"), true), "0.0.0");
  const QString lOld = QCoreApplication::applicationVersion();
  // For the running executable the version comes from the application object, which needs a known
  // value here and its old one back afterwards.
  QCoreApplication::setApplicationVersion("8.1.2.3456");
  EXPECT_EQ(GetVersionString(QCoreApplication::applicationFilePath(), true), "8.1.2 (build 3456)");
  QCoreApplication::setApplicationVersion(lOld);
  TFileVersionInfo v{1, 2, 3, 4};
  ClearFileVersionInfo(v);
  EXPECT_EQ(CompareFileVersionInfo(v, TFileVersionInfo(), false), 0);
}

TEST(TwIniMemo, RoundTrips)
{
  TMemIniFile64 lIni;
  SaveIniMemo(lIni, "Empty", "");
  EXPECT_EQ(lIni.ReadSection("Empty"), QStringList{"0"});
  // An empty memo is kept as a single blank under key 0; trimming on load turns it back into empty
  // text.
  EXPECT_EQ(lIni.ReadString("Empty", "0", "x"), " ");
  // CRLF, LF and a lone CR each end a line, which gives four keys; loading joins the trimmed lines
  // with CRLF.
  SaveIniMemo(lIni, "Text", "  first\r\nsecond\nthird  \rlast  ");
  EXPECT_EQ(lIni.ReadSection("Text"), (QStringList{"0", "1", "2", "3"}));
  lIni.SetText(lIni.GetText()); // as written to a file and read back

  QString lMemo = "unchanged";
  LoadIniMemo(lIni, "Missing", lMemo);
  EXPECT_EQ(lMemo, "unchanged");
  LoadIniMemo(lIni, "Empty", lMemo);
  EXPECT_EQ(lMemo, "");
  LoadIniMemo(lIni, "Text", lMemo);
  EXPECT_EQ(lMemo, "first\r\nsecond\r\nthird\r\nlast");

  // File order counts, not the keys.
  lIni.SetText("[Odd]\n5=b=c\n1=a\n");
  // Only the first equals sign parts key from value, so 5=b=c gives b=c.
  LoadIniMemo(lIni, "Odd", lMemo);
  EXPECT_EQ(lMemo, "b=c\r\na");
}

TEST(TwIniMemo, ReadsEveryStoredLine)
{
  // A line without "=" is text of its own; control characters are trimmed
  // like blanks.
  TMemIniFile64 lIni;
  lIni.SetText(QStringLiteral("[Memo]\n0=\x01 one\nloose line\n2=three\x02\n"));
  QString lMemo;
  EXPECT_TRUE(LoadIniMemo(lIni, "Memo", lMemo));
  EXPECT_EQ(lMemo, QStringLiteral("one\r\nloose line\r\nthree"));
  EXPECT_FALSE(LoadIniMemo(lIni, "Missing", lMemo));
}
