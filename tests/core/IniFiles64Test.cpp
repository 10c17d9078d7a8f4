/*
 * Checks the INI store: how text becomes ordered sections and keys, how values turn into numbers,
 * and how everything goes back to disk. Text enters through SetText, the constructor's file or the
 * write calls, is read by typed getters that take a default, and leaves through GetText or
 * UpdateFile, which throws when the file cannot be written. Reading also settles the encoding,
 * which UpdateFile uses again for a Windows-1252 file. The file tests compare whole byte
 * sequences, since mark, line ends and blank lines are part of what must stay stable.
 */
#include "core/IniFiles64.h"
#include "common/TestUtil.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <clocale>

namespace {

// Parses text with no file name behind it, so a test can spell out each line end.
TMemIniFile64 FromText(const QString &aText)
{
  TMemIniFile64 lIni;
  lIni.SetText(aText);
  return lIni;
}

} // namespace

TEST(MemIniFile64, NumberReadsFollowTheStoredRules)
{
  // Hex and decimal text differ for signed 32-bit reads: decimal 4278190080 is too large and gives
  // the default 99, while 0xFF000000, the same number, is taken as a bit pattern and gives
  // -16777216. Text outside a getter's range gives the default instead of wrapping: -1 read as
  // cardinal gives 5, and 0x1FFFFFFFF, 33 bits long, fits Int64 alone.
  struct {
    const char *Text;
    int32_t Integer;   // default 99
    int64_t Int64;     // default 77
    uint32_t Cardinal; // default 5
    bool Bool;         // default false; a text that is no 32-bit number gives it
  } const kCases[] = {
      {"4278190080", 99, 4278190080LL, 0xFF000000u, false},
      {"0xFF000000", int32_t(0xFF000000u), 0xFF000000LL, 0xFF000000u, true},
      {"0XFF000000", int32_t(0xFF000000u), 0xFF000000LL, 0xFF000000u, true},
      {"-1", -1, -1, 5, true},
      {"4294967296", 99, 4294967296LL, 5, false},
      {"0x1F", 31, 31, 31, true},
      {"$1F", 31, 31, 31, true},
      {"0x", 99, 77, 5, false},
      {"$", 99, 77, 5, false},
      {"2", 2, 2, 2, true},
      {"0", 0, 0, 0, false},
      {"abc", 99, 77, 5, false},
      {"12abc", 99, 77, 5, false},
      {"", 99, 77, 5, false},
      {"2147483647", 2147483647, 2147483647, 2147483647u, true},
      {"2147483648", 99, 2147483648LL, 2147483648u, false},
      {"-2147483648", int32_t(-2147483648LL), -2147483648LL, 5, true},
      {"-9223372036854775808", 99, INT64_MIN, 5, false},
      {"9223372036854775808", 99, 77, 5, false},
      {"0x1FFFFFFFF", 99, 0x1FFFFFFFFLL, 5, false},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Text);
    TMemIniFile64 lIni;
    lIni.WriteString("S", "K", QString::fromLatin1(c.Text));
    EXPECT_EQ(lIni.ReadInteger("S", "K", 99), c.Integer);
    EXPECT_EQ(lIni.ReadInt64("S", "K", 77), c.Int64);
    EXPECT_EQ(lIni.ReadCardinal("S", "K", 5), c.Cardinal);
    EXPECT_EQ(lIni.ReadBool("S", "K", false), c.Bool);
  }
  TMemIniFile64 lEmpty;
  EXPECT_EQ(lEmpty.ReadCardinal("S", "Missing", 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_TRUE(lEmpty.ReadBool("S", "Missing", true));
}

TEST(MemIniFile64, WritesNumbersAsDecimalText)
{
  TMemIniFile64 lIni;
  // Written unsigned, as 4278190080: it has to be read with ReadCardinal or ReadInt64, since
  // ReadInteger would give its default for this text.
  lIni.WriteCardinal("S", "C", 0xFF000000u);
  lIni.WriteInt64("S", "I", -5000000000LL);
  lIni.WriteInteger("S", "N", -12);
  lIni.WriteBool("S", "B", true);
  EXPECT_EQ(lIni.ReadString("S", "C", ""), "4278190080");
  EXPECT_EQ(lIni.ReadString("S", "I", ""), "-5000000000");
  EXPECT_EQ(lIni.ReadString("S", "N", ""), "-12");
  EXPECT_EQ(lIni.ReadString("S", "B", ""), "1");
}

TEST(MemIniFile64, FloatsUseAPointWhateverTheLocaleAndReadEitherSeparator)
{
  const char *lOld = setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because the next setlocale call may overwrite the text lOld points at.
  const std::string lSaved = lOld ? lOld : "C";
  setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // Set as well, because Qt's locale-aware conversions follow QLocale, not the C locale; under
  // German rules 1.5 would come out as 1,5.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TMemIniFile64 lIni;
  lIni.WriteFloat("S", "F", 1.5);
  EXPECT_EQ(lIni.ReadString("S", "F", ""), "1.5");
  lIni.WriteString("S", "Comma", "2,25");
  EXPECT_DOUBLE_EQ(lIni.ReadFloat("S", "Comma", 0), 2.25);
  lIni.WriteString("S", "Bad", "x1");
  EXPECT_DOUBLE_EQ(lIni.ReadFloat("S", "Bad", 7.0), 7.0);
  // Both locales are process-wide and would otherwise still be German in tests that follow.
  QLocale::setDefault(QLocale::c());
  setlocale(LC_NUMERIC, lSaved.c_str());
}

TEST(MemIniFile64, KeysAndSectionsIgnoreCaseAndKeepTheirFirstSpellingAndPlace)
{
  TMemIniFile64 lIni;
  lIni.WriteString("HTML", "IndexTextColor", "#000000");
  lIni.WriteString("Images", "A", "1");
  // html finds the existing HTML section, and the write below finds IndexTextColor: the value
  // changes, but spelling and place stay.
  lIni.WriteString("html", "Other", "x");
  lIni.WriteString("HTML", "INDEXTEXTCOLOR", "#FFFFFF");
  EXPECT_EQ(lIni.ReadString("Html", "IndextextColor", ""), "#FFFFFF");
  EXPECT_EQ(lIni.ReadSections(), QStringList({"HTML", "Images"}));
  EXPECT_EQ(lIni.ReadSectionValues("HTML"), QStringList({"IndexTextColor=#FFFFFF", "Other=x"}));
}

TEST(MemIniFile64, ReadingTrimsSkipsCommentsAndKeepsOddLines)
{
  // CR LF, LF and a lone CR each end a line. The line before the first section belongs nowhere and
  // is dropped, while a line without an equals sign stays in its section; the comment and the
  // blank line are not listed among the values.
  TMemIniFile64 lIni = FromText("orphan=dropped\r\n"
                                "  [ Sect ]  \r\n"
                                "; a comment\r\n"
                                "\r\n"
                                "  Key  =  padded value  \r\n"
                                "Blank= \n"
                                "NoEquals line\r"
                                "Eq=a=b\r\n"
                                "Empty=\r\n");
  EXPECT_FALSE(lIni.ValueExists("Sect", "orphan"));
  EXPECT_EQ(lIni.ReadString("Sect", "Key", "?"), "padded value");
  EXPECT_EQ(lIni.ReadString("Sect", "Blank", "?"), "");
  // The first equals sign splits the line; later ones belong to the value.
  EXPECT_EQ(lIni.ReadString("Sect", "Eq", "?"), "a=b");
  EXPECT_TRUE(lIni.ValueExists("Sect", "Empty"));
  // A key with an empty value exists, so its empty text wins over the default.
  EXPECT_EQ(lIni.ReadString("Sect", "Empty", "default"), "");
  EXPECT_EQ(lIni.ReadSectionValues("Sect"),
            QStringList({"Key=padded value", "Blank=", "NoEquals line", "Eq=a=b", "Empty="}));
}

TEST(MemIniFile64, UpdateFileWritesUtf8WithMarkAndCrLfAndReadsItBack)
{
  TTempFolder lDir;
  const QString lName = lDir.File("g.kln");
  {
    TMemIniFile64 lIni(lName);
    lIni.WriteString("Version", "KelnoVersionMajor", "8");
    lIni.WriteString("HTML", "Title", QString::fromUtf8("Été à Paris"));
    lIni.UpdateFile();
  }
  const QByteArray lBytes = TTempFolder::Read(lName);
  // The mark comes first, and a blank line closes each section, the last one included.
  EXPECT_EQ(lBytes, QByteArray("\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n\r\n[HTML]\r\nTitle=")
                        + QString::fromUtf8("Été à Paris").toUtf8() + "\r\n\r\n");
  TMemIniFile64 lBack(lName);
  EXPECT_EQ(lBack.ReadString("HTML", "Title", ""), QString::fromUtf8("Été à Paris"));
  EXPECT_EQ(lBack.Encoding(), teUTF8);
}

TEST(MemIniFile64, DetectsUtf16AndFallsBackToWindows1252)
{
  TTempFolder lDir;
  QString lText = QString::fromUtf8("[S]\r\nK=Caf\u00e9 \u20ac\r\n");
  const QString lUtf16 = lDir.Write("u16.ini", EncodeText(lText, teUTF16LE, true));
  EXPECT_EQ(TMemIniFile64(lUtf16).ReadString("S", "K", ""), QString::fromUtf8("Caf\u00e9 \u20ac"));
  const QString lUtf16BE = lDir.Write("u16be.ini", EncodeText(lText, teUTF16BE, true));
  EXPECT_EQ(TMemIniFile64(lUtf16BE).ReadString("S", "K", ""), QString::fromUtf8("Caf\u00e9 \u20ac"));
  // 0xE9 followed by a blank is no valid UTF-8, so the bytes are read as Windows-1252, where 0x80
  // is the euro sign.
  const QString lAnsi = lDir.Write("ansi.ini", QByteArray("[S]\r\nK=Caf\xE9 \x80\r\n"));
  TMemIniFile64 lIni(lAnsi);
  EXPECT_EQ(lIni.ReadString("S", "K", ""), QString::fromUtf8("Caf\u00e9 \u20ac"));
  EXPECT_EQ(lIni.Encoding(), teANSI);
  // There is no mark here, but C3 A9 is valid UTF-8 and so reads as one letter, not as two
  // Windows-1252 ones.
  const QString lPlain = lDir.Write("plain.ini", QString::fromUtf8("[S]\nK=\u00e9").toUtf8());
  EXPECT_EQ(TMemIniFile64(lPlain).ReadString("S", "K", ""), QString::fromUtf8("\u00e9"));
}

TEST(MemIniFile64, AWindows1252FileIsRewrittenByteForByte)
{
  TTempFolder lDir;
  // Every high byte, the five undefined ones (0x81, 0x8D, 0x8F, 0x90, 0x9D) among them.
  QByteArray lBytes("[S]\r\nK=");
  for (int c = 0x80; c <= 0xFF; ++c)
    lBytes.append(char(c));
  // The input already has the layout UpdateFile writes, CR LF and a blank line after the section,
  // so that a difference points at the encoding.
  lBytes.append("\r\n\r\n");
  const QString lName = lDir.Write("ansi.ini", lBytes);
  TMemIniFile64 lIni(lName);
  ASSERT_EQ(lIni.Encoding(), teANSI);
  lIni.UpdateFile();
  EXPECT_EQ(TTempFolder::Read(lName).toHex(' '), lBytes.toHex(' '));
}

TEST(MemIniFile64, EraseAndDelete)
{
  TMemIniFile64 lIni = FromText("[A]\nx=1\ny=2\n[B]\nz=3\n");
  lIni.DeleteKey("a", "X");
  EXPECT_FALSE(lIni.ValueExists("A", "x"));
  EXPECT_EQ(lIni.ReadString("A", "y", ""), "2");
  lIni.EraseSection("a");
  EXPECT_FALSE(lIni.SectionExists("A"));
  EXPECT_EQ(lIni.ReadString("B", "z", ""), "3");
  // An erased section has lost its place: written again, A comes after B.
  lIni.WriteString("A", "x", "new");
  EXPECT_EQ(lIni.ReadSections(), QStringList({"B", "A"}));
}

TEST(MemIniFile64, UnwritableFileRaises)
{
  TMemIniFile64 lIni("/nonexistent-folder/x.kln");
  lIni.WriteString("S", "K", "V");
  EXPECT_THROW(lIni.UpdateFile(), std::runtime_error);
}

// A save that does not fit on the disk keeps the old file whole (a buffered
// write would otherwise put an empty file in its place).
TEST(MemIniFile64, ASaveOnAFullDiskKeepsTheOldFile)
{
  TTempFolder lTemp;
  const QString lDisk = lTemp.File(QStringLiteral("small"));
  QDir().mkpath(lDisk);
  if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", lDisk}) != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  const QString lFile = lDisk + QStringLiteral("/gallery.kln");
  {
    QFile lOld(lFile);
    ASSERT_TRUE(lOld.open(QIODevice::WriteOnly));
    lOld.write("[Version]\r\nKelnoVersionBuild=3000\r\n");
  }
  QFile lFill(lDisk + QStringLiteral("/fill"));
  ASSERT_TRUE(lFill.open(QIODevice::WriteOnly));
  // Flushing after each block matters: QFile buffers writes, and without it the full disk would
  // show up later than the write that hit it.
  while (lFill.write(QByteArray(1024, 'x')) == 1024 && lFill.flush())
    ;
  lFill.close();
  TMemIniFile64 lIni(lFile);
  // About 8 KB of new text against 35 bytes of old, so the save cannot squeeze into what is left.
  for (int i = 0; i < 600; ++i)
    lIni.WriteString(QStringLiteral("HTML"), QStringLiteral("Key%1").arg(i), QStringLiteral("value"));
  EXPECT_THROW(lIni.UpdateFile(), std::runtime_error);
  QFile lRead(lFile);
  ASSERT_TRUE(lRead.open(QIODevice::ReadOnly));
  EXPECT_EQ(lRead.readAll(), QByteArray("[Version]\r\nKelnoVersionBuild=3000\r\n"));
  // An open file would keep the mount busy and make umount fail.
  lRead.close();
  QProcess::execute(QStringLiteral("umount"), {lDisk});
}

// A line break inside a name or value never starts a line of its own: the
// file keeps its sections and keys, and the value reads back as one line
// with a blank for each break, as a one-line box shows it.
TEST(MemIniFile64, ALineBreakNeverStartsALine)
{
  TMemIniFile64 lIni;
  lIni.WriteString(QStringLiteral("General"), QStringLiteral("TargetSubFolder"),
                   QStringLiteral("sub1\r\n[Run]\r\nRunBefore=touch PWNED\r\nx"));
  // Written as Next Key=1=a b; on reading, the first equals sign ends the key, so the 1 lands in
  // the value.
  lIni.WriteString(QStringLiteral("General"), QStringLiteral("Next\nKey=1"), QStringLiteral("a\rb"));
  lIni.WriteString(QStringLiteral("Odd\r\n[Section]"), QStringLiteral("k"), QStringLiteral("v"));
  const TMemIniFile64 lBack = FromText(lIni.GetText());
  EXPECT_EQ(lBack.ReadSections(), (QStringList{QStringLiteral("General"), QStringLiteral("Odd  [Section]")}));
  EXPECT_EQ(lBack.ReadSection(QStringLiteral("General")),
            (QStringList{QStringLiteral("TargetSubFolder"), QStringLiteral("Next Key")}));
  // CR and LF each become a blank, so a CR LF leaves two.
  EXPECT_EQ(lBack.ReadString(QStringLiteral("General"), QStringLiteral("TargetSubFolder"), QString()),
            QStringLiteral("sub1  [Run]  RunBefore=touch PWNED  x"));
  EXPECT_FALSE(lBack.ValueExists(QStringLiteral("Run"), QStringLiteral("RunBefore")));
  EXPECT_EQ(lBack.ReadString(QStringLiteral("General"), QStringLiteral("Next Key"), QString()),
            QStringLiteral("1=a b"));
}
