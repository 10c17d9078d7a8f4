#include "GeneratorTestUtil.h"

#include "core/KelnoErrors.h"
#include "core/twshared/twTextCodec.h"
#include "generator/Templates.h"

#include <QStringDecoder>

namespace {

class TemplatesTest : public TGeneratorTest {
protected:
  void SetUp() override
  {
    TGeneratorTest::SetUp();
    WriteDefaultTemplates();
  }
  void UseSet(const QString &aName)
  {
    Settings.KelnoTemplatesType = attAdvanced;
    Settings.TemplateName = aName;
  }
  QString Default(const char *aName) const
  {
    return fTemp.File(QStringLiteral("DefaultTemplates/") + QLatin1String(aName));
  }
};

} // namespace

TEST_F(TemplatesTest, ASetTakesMissingFilesFromTheDefaultFolder)
{
  fTemp.Write(QStringLiteral("Templates/Blue/indexpage_body.html"), "blue body");
  fTemp.Write(QStringLiteral("Templates/Blue/include_indexpage.txt"), "blue.css\r\nimg/logo.png");
  UseSet(QStringLiteral("Blue"));
  LoadTemplates(fPass);
  EXPECT_EQ(fPass.TP_indexpage_body, QStringLiteral("blue body"));
  EXPECT_TRUE(fPass.TP_indexpage_navigation.startsWith(QStringLiteral("default indexpage_navigation.html")));
  EXPECT_TRUE(fPass.TP_imagepage.startsWith(QStringLiteral("default imagepage.html")));
  EXPECT_EQ(fPass.include_files_indexpage, QStringLiteral("blue.css\r\nimg/logo.png"));
  EXPECT_TRUE(fPass.include_files_imagepage.isEmpty());

  // The user's own set of the same name comes first.
  fTemp.Write(QStringLiteral("user/Templates/Blue/indexpage_body.html"), "my blue body");
  LoadTemplates(fPass);
  EXPECT_EQ(fPass.TP_indexpage_body, QStringLiteral("my blue body"));
  EXPECT_TRUE(fPass.include_files_indexpage.isEmpty());

  // Another set without lists, or none at all, copies nothing.
  fTemp.Write(QStringLiteral("Templates/Plain/indexpage.html"), "plain");
  UseSet(QStringLiteral("Plain"));
  LoadTemplates(fPass);
  EXPECT_EQ(fPass.TP_indexpage, QStringLiteral("plain"));
  EXPECT_TRUE(fPass.include_files_indexpage.isEmpty());
}

TEST_F(TemplatesTest, SetNamesThatLeaveTheFolderOrDoNotExistGiveTheDefaults)
{
  fTemp.Write(QStringLiteral("Templates/Blue/indexpage.html"), "blue");
  fTemp.Write(QStringLiteral("indexpage.html"), "outside");
  for (const char *lName : {"Gone", "..", "../Templates/Blue", "Blue/.."}) {
    UseSet(QLatin1String(lName));
    LoadTemplates(fPass);
    EXPECT_TRUE(fPass.TP_indexpage.startsWith(QStringLiteral("default indexpage.html"))) << lName;
  }
}

TEST_F(TemplatesTest, ABareNameIsNeverTakenFromTheCurrentFolder)
{
  fTemp.Write(QStringLiteral("cwd/indexpage_body.html"), "decoy");
  const QString lOld = QDir::currentPath();
  QDir::setCurrent(fTemp.File(QStringLiteral("cwd")));
  LoadTemplates(fPass);
  QDir::setCurrent(lOld);
  EXPECT_TRUE(fPass.TP_indexpage_body.startsWith(QStringLiteral("default indexpage_body.html")));
}

TEST_F(TemplatesTest, UserPageTemplatesOfTheSimpleKind)
{
  Settings.KelnoTemplatesType = attSimple;
  Settings.UseIndexTemplate = true;
  Settings.TemplateIndexFileName = fTemp.File(QStringLiteral("mine/missing.html"));
  Settings.UseImageTemplate = true;
  Settings.TemplateImageFileName = fTemp.Write(QStringLiteral("mine/image.html"), "my image page");
  LoadTemplates(fPass);
  EXPECT_TRUE(fPass.TP_indexpage.startsWith(QStringLiteral("default indexpage.html")));
  EXPECT_EQ(fPass.TP_imagepage, QStringLiteral("my image page"));
  Settings.UseImageTemplate = false;
  EXPECT_EQ(GetImagePageTemplateFullFileName(), Default("imagepage.html"));
}

TEST_F(TemplatesTest, FilesAreDecodedByTheirByteOrderMark)
{
  const QString lText = QStringLiteral("Café {indexpage.body} \u20AC");
  const struct {
    const char *Name;
    QByteArray Bytes;
  } kFiles[] = {
      {"utf8bom.html", EncodeText(lText, teUTF8, true)},
      {"utf16le.html", EncodeText(lText, teUTF16LE, true)},
      {"utf16be.html", EncodeText(lText, teUTF16BE, true)},
      {"utf8.html", EncodeText(lText, teUTF8, false)},
  };
  for (const auto &f : kFiles)
    EXPECT_EQ(ReadTemplateFile(fTemp.Write(QLatin1String(f.Name), f.Bytes)), lText) << f.Name;
  // Without a mark and not UTF-8: the Windows 8-bit code page.
  EXPECT_EQ(ReadTemplateFile(fTemp.Write(QStringLiteral("ansi.html"), "Caf\xE9 \x80")), QStringLiteral("Café \u20AC"));
}

TEST_F(TemplatesTest, AMissingTemplateIsReportedWithItsDefaultPath)
{
  QFile::remove(Default("imagepage_imageandtitle_left.html"));
  EXPECT_EQ(
      KelnoErrorOf([this] { LoadTemplates(fPass); }),
      QStringLiteral("The template file %1 could not be found.").arg(Default("imagepage_imageandtitle_left.html")));
}

TEST_F(TemplatesTest, OldTagsAreUpgradedAndTheUserFileOffered)
{
  EXPECT_EQ(Upgrade_IndexPage_Template(QStringLiteral("<title><kelnoindexpagehtmltitle></title><KELNOINDEX>")),
            QStringLiteral("<title>{indexpage.htmltitle}</title>{indexpage.body}"));

  Settings.KelnoTemplatesType = attSimple;
  Settings.UseImageTemplate = true;
  Settings.TemplateImageFileName = fTemp.Write(QStringLiteral("old.html"), "<head></head><body><KelnoImage></body>");
  Settings.WarnIfMissingCriticalTags = false;
  LoadTemplates(fPass);
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  lDialogs.Push(mrYes);
  Upgrade_Templates_If_Required(fPass);
  ASSERT_EQ(lDialogs.Asked.size(), 1u);
  EXPECT_EQ(lDialogs.Asked[0].Msg,
            QStringLiteral("The image page template file \"") + Settings.TemplateImageFileName
                + QStringLiteral("\" is in an old format. Do you want Kelno to upgrade the template file?"));
  EXPECT_EQ(fPass.TP_imagepage, QStringLiteral("<head></head><body>{imagepage.body}</body>"));
  EXPECT_EQ(TTempFolder::Read(Settings.TemplateImageFileName),
            QByteArray("\xEF\xBB\xBF<head></head><body>{imagepage.body}</body>"));
}

TEST_F(TemplatesTest, MissingCriticalTagsOfferAReset)
{
  fTemp.Write(QStringLiteral("Templates/Set/imagepage_body.html"), "no bar here");
  fTemp.Write(QStringLiteral("Templates/Set/indexpage.html"), "<html></head>{indexpage.body}"); // no body element
  UseSet(QStringLiteral("Set"));
  LoadTemplates(fPass);
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  lDialogs.Push(mrNo);
  lDialogs.Push(mrYes);
  Upgrade_Templates_If_Required(fPass);
  // "</head>" without "{indexpage.head}" is no reason to ask; the missing
  // body element and the navigation bar are.
  ASSERT_EQ(lDialogs.Asked.size(), 2u);
  const QString lSetBody = fTemp.File(QStringLiteral("Templates/Set/imagepage_body.html"));
  EXPECT_EQ(lDialogs.Asked[1].Msg,
            QStringLiteral("The template file \"") + lSetBody
                + QStringLiteral("\" does not contain a \"{imagepage.navigation.bar}\" tag.\r\n\r\n"
                                 "Do you want to reset the template file? The current file will be overwritten."));
  EXPECT_EQ(lDialogs.Asked[1].CheckMsg, QStringLiteral("Don't ask again. (Never reset)"));
  EXPECT_TRUE(fPass.TP_imagepage_body.startsWith(QStringLiteral("default imagepage_body.html")));
  EXPECT_EQ(TTempFolder::Read(lSetBody), TTempFolder::Read(Default("imagepage_body.html")));
  EXPECT_EQ(TTempFolder::Read(fTemp.File(QStringLiteral("Templates/Set/indexpage.html"))),
            QByteArray("<html></head>{indexpage.body}"));
  EXPECT_TRUE(Settings.WarnIfMissingCriticalTags);
}

TEST_F(TemplatesTest, NeverResetCountsFromTheNextPassAndCancelEndsTheRun)
{
  fTemp.Write(QStringLiteral("Templates/Set/indexpage_body.html"), "no subcategories");
  fTemp.Write(QStringLiteral("Templates/Set/imagepage_body.html"), "no bar");
  UseSet(QStringLiteral("Set"));
  LoadTemplates(fPass);
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  lDialogs.Push(mrNo, true);
  lDialogs.Push(mrNo, false);
  Upgrade_Templates_If_Required(fPass);
  EXPECT_EQ(lDialogs.Asked.size(), 2u);
  EXPECT_TRUE(Settings.WarnIfMissingCriticalTags); // the last No had the box clear

  lDialogs.Asked.clear();
  lDialogs.Push(mrNo, true);
  lDialogs.Push(mrNo, true);
  Upgrade_Templates_If_Required(fPass);
  EXPECT_EQ(lDialogs.Asked.size(), 2u);
  EXPECT_FALSE(Settings.WarnIfMissingCriticalTags);
  lDialogs.Asked.clear();
  Upgrade_Templates_If_Required(fPass);
  EXPECT_TRUE(lDialogs.Asked.empty());

  Settings.WarnIfMissingCriticalTags = true;
  lDialogs.Push(mrCancel);
  EXPECT_EQ(KelnoErrorOf([this] { Upgrade_Templates_If_Required(fPass); }), QStringLiteral("User interupt"));
}

TEST_F(TemplatesTest, CommandLineRunsAskNothing)
{
  fTemp.Write(QStringLiteral("Templates/Set/imagepage_body.html"), "no bar <KelnoImage>");
  UseSet(QStringLiteral("Set"));
  LoadTemplates(fPass);
  TScriptedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  CommandLineProcessing = true;
  Upgrade_Templates_If_Required(fPass);
  CommandLineProcessing = false;
  EXPECT_TRUE(lDialogs.Asked.empty());
}
