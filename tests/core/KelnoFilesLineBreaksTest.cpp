// A value with a line break in it never rewrites the gallery file: a run
// command reads back exactly as it was written, a one-line setting as the
// one line its box shows, and no value becomes a section or key of its own.
// Files written before read as they always did.

#include "KelnoFilesFixture.h"

#include "core/KelnoFiles.h"

namespace {

class KelnoFileLineBreaksTest : public KelnoFilesTest {
protected:
  void SetUp() override
  {
    KelnoFilesTest::SetUp();
    Settings.SaveRunOptionsInGalleryFiles = true;
  }

  // The sections but those of the run commands' lines, and the keys of
  // "Run" and "General".
  static QStringList Layout(const QString &aFileName)
  {
    const TMemIniFile64 lIni(aFileName);
    QStringList lSections = lIni.ReadSections();
    lSections.removeAll(QStringLiteral("RunBefore"));
    lSections.removeAll(QStringLiteral("RunAfter"));
    return lSections + lIni.ReadSection(QStringLiteral("Run")) + lIni.ReadSection(QStringLiteral("General"));
  }
};

} // namespace

TEST_F(KelnoFileLineBreaksTest, AValueWithLineBreaksReadsBackAsWritten)
{
  const struct {
    const char *Name;
    const char *Value;
  } kCases[] = {
      {"CR", "echo one\rtwo"},
      {"LF", "printf \"%s|\" one \\\n  two"},
      {"CR LF", "printf \"%s|\" one \\\r\n  two  "},
      {"a section line", "sub1\r\n[Run]\r\nRunBefore=touch PWNED\r\nx"},
      {"a key after a break", "x\nTargetFolder=/tmp/elsewhere\n;comment\n"},
      {"escapes of the file", "echo \"%0D%25\" 100%\r\n\"quoted\"\n"},
      {"blank lines", "\n\n  \n"},
  };
  const QString lFile = fFolder.File(QStringLiteral("g.kln"));
  GalleryFileService().SetSourceFolder(QStringLiteral("/pictures"));
  SaveKelnoFile(lFile, false, false);
  const QStringList lLayout = Layout(lFile);
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    Fresh();
    Settings.SaveRunOptionsInGalleryFiles = true;
    GalleryFileService().SetSourceFolder(QStringLiteral("/pictures"));
    const QString lValue = QString::fromUtf8(c.Value);
    Settings.RunBefore = lValue;
    Settings.RunAfter = QStringLiteral("after ") + lValue;
    Settings.TargetSubFolder = lValue;
    Settings.PopupImagePageCloseText = lValue; // a setting of one line
    PublishRemoteFolder = lValue;
    SaveKelnoFile(lFile, false, false);
    // The run commands' lines in sections of their own; nothing else new.
    EXPECT_EQ(Layout(lFile), lLayout);
    const TMemIniFile64 lIni(lFile);
    EXPECT_TRUE(lIni.SectionExists(QStringLiteral("RunBefore")) && lIni.SectionExists(QStringLiteral("RunAfter")));

    Fresh();
    Settings.SaveRunOptionsInGalleryFiles = true;
    OpenKelnoFile(lFile, false, false);
    EXPECT_EQ(Settings.RunBefore, lValue);
    EXPECT_EQ(Settings.RunAfter, QStringLiteral("after ") + lValue);
    // One line, a blank for each break, without its outer blanks as every value.
    const QString lBlanked =
        QString(lValue).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString lOneLine = lBlanked.trimmed();
    EXPECT_EQ(Settings.TargetSubFolder, lOneLine.isEmpty() ? QStringLiteral("kelno_gallery") : lOneLine);
    EXPECT_EQ(Settings.PopupImagePageCloseText, lOneLine);
    EXPECT_EQ(PublishRemoteFolder, lOneLine);
    EXPECT_EQ(Settings.TargetFolder, QString());
    // Written again unchanged, the file is the same (outer blanks are lost
    // by every value read, and a name of blanks gives way to Kelno's own).
    if (lBlanked == lOneLine && !lOneLine.isEmpty()) {
      EXPECT_FALSE(KelnoFileHasChanged());
    }
  }
}

// A file written before, or by hand, without the run commands' lines reads
// as it always did: a backslash, "%0D" or quotes in a value are the value's.
TEST_F(KelnoFileLineBreaksTest, AnOlderFileReadsAsBefore)
{
  const QString lFile = fFolder.Write(
      QStringLiteral("old.kln"),
      "\xEF\xBB\xBF[Version]\r\nKelnoVersionMajor=8\r\n\r\n[General]\r\nTargetSubFolder=web\\gallery\r\n\r\n"
      "[Run]\r\nRunBefore=printf \"a\\nb\" %0D%25\r\nRunAfter=\"C:\\new\\run.exe\"\r\n\r\n"
      "[RunAfter]\r\n0=\"touch never\"\r\n");
  OpenKelnoFile(lFile, false, false);
  EXPECT_EQ(Settings.RunBefore, QStringLiteral("printf \"a\\nb\" %0D%25"));
  // A value in the key is the command, whatever section bears its name.
  EXPECT_EQ(Settings.RunAfter, QStringLiteral("\"C:\\new\\run.exe\""));
  EXPECT_EQ(Settings.TargetSubFolder, QStringLiteral("web\\gallery"));
}
