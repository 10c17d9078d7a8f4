// Whole runs over real pictures with the user's own templates: an index
// template of an earlier release and a set's include list, each as an
// unattended run meets it.

#include "GeneratorTestUtil.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "generator/Templates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

const char kOldIndexPage[] = "<html><head><title><KelnoIndexPageHTMLTitle></title></head>\r\n"
                             "<body><KelnoIndex></body></html>\r\n";
const char kOldImagePage[] = "<html><head><title><KelnoImagePageHTMLTitle></title></head>\r\n"
                             "<body><KelnoImage></body></html>\r\n";

class TemplateSetRunTest : public GalleryRunFixture {
protected:
  void SetUp() override
  {
    GalleryRunFixture::SetUp();
    Settings.TemplatesPath = fTemp.File(QStringLiteral("sets")) + QLatin1Char('/');
    Settings.GalleryTitle = QStringLiteral("Harbour");
    Settings.WarnTargetFolder = false;
    for (const char *lName : {"a.jpg", "b.jpg", "c.jpg"})
      MakePicture(QLatin1String(lName), 320, 240);
  }
  void TearDown() override
  {
    SetCommandLineProcessing(false);
    GalleryRunFixture::TearDown();
  }
  QString SetFile(const QString &aName) const { return Settings.TemplatesPath + QStringLiteral("Mine/") + aName; }
  QString WriteSetFile(const QString &aName, const QByteArray &aText)
  {
    return fTemp.Write(QStringLiteral("sets/Mine/") + aName, aText);
  }
  void UseSet()
  {
    Settings.KelnoTemplatesType = attAdvanced;
    Settings.TemplateName = QStringLiteral("Mine");
  }
  // A whole run; its closing line.
  QString RunToEnd()
  {
    TGalleryRunView lView;
    TGalleryRun lRun(&lView, true);
    EXPECT_TRUE(PerformKelnoActionsWaitCompleted());
    EXPECT_FALSE(lRun.ExceptionRaised()) << lRun.LogLines.join(QLatin1Char('\n')).toStdString();
    fLog = lRun.LogLines;
    return lRun.ClosingLine();
  }
  QString Index() const { return QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html"))); }
  // The made pages (below the target) that hold aText, without regard to case.
  QStringList PagesHolding(const QString &aText) const
  {
    QStringList lFound;
    for (QDirIterator it(fTarget, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      if (QString::fromUtf8(TTempFolder::Read(it.next())).contains(aText, Qt::CaseInsensitive))
        lFound << it.filePath();
    return lFound;
  }

  QStringList fLog;
};

} // namespace

// The old tags are upgraded for the whole run: the thumbnail step makes the
// thumbnails the upgraded index page shows, and every image page shows its
// picture. Only the user's own page template is offered the upgrade, and
// only when someone is there to answer.
TEST_F(TemplateSetRunTest, OldPageTemplatesAreReadUpgradedInEveryRun)
{
  const struct {
    const char *Name;
    bool ImagePage;  // the image page template; else the index page's
    bool Simple;     // the user's own page template; else a template set
    bool Unattended; // a command-line run
    int Answer;      // to the upgrade offer; 0: none is asked
  } kCases[] = {
      {"index, set, unattended", false, false, true, 0},
      {"index, set, by hand", false, false, false, 0},
      {"index, own page, by hand, upgraded", false, true, false, mrYes},
      {"index, own page, unattended", false, true, true, 0},
      {"image, set, unattended", true, false, true, 0},
      {"image, set, by hand", true, false, false, 0},
      {"image, own page, by hand, upgraded", true, true, false, mrYes},
      {"image, own page, by hand, kept", true, true, false, mrNo},
      {"image, own page, unattended", true, true, true, 0},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    QDir(fTarget).removeRecursively();
    QDir(SetFile(QString())).removeRecursively();
    const QByteArray lOld = c.ImagePage ? kOldImagePage : kOldIndexPage;
    const QString lFile = WriteSetFile(QLatin1String(c.ImagePage ? "imagepage.html" : "indexpage.html"), lOld);
    Settings.UseIndexTemplate = Settings.UseImageTemplate = false;
    if (c.Simple) {
      Settings.KelnoTemplatesType = attSimple;
      (c.ImagePage ? Settings.UseImageTemplate : Settings.UseIndexTemplate) = true;
      (c.ImagePage ? Settings.TemplateImageFileName : Settings.TemplateIndexFileName) = lFile;
    } else {
      UseSet();
    }
    SetCommandLineProcessing(c.Unattended);
    fDialogs.Asked.clear();
    if (c.Answer)
      fDialogs.Push(c.Answer);
    EXPECT_EQ(RunToEnd(), QStringLiteral("Creating gallery completed successfully")) << fLog.join('\n').toStdString();
    SetCommandLineProcessing(false);
    EXPECT_EQ(fDialogs.Asked.size(), c.Answer ? 1u : 0u);
    const QString lIndex = Index();
    EXPECT_TRUE(lIndex.contains(QStringLiteral("<title>Harbour</title>"))) << lIndex.toStdString();
    EXPECT_EQ(lIndex.count(QStringLiteral("src=\"thumbnails/tn")), 3) << lIndex.toStdString();
    EXPECT_EQ(QDir(fTarget + QStringLiteral("/thumbnails")).entryList(QDir::Files).size(), 3);
    // Each picture on its own page (a, b and c in name order).
    for (int i = 0; i < 3; ++i) {
      const QString lPage =
          QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/imagepages/image%1.html").arg(i + 1)));
      EXPECT_EQ(lPage.count(QStringLiteral("src=\"../images/%1.jpg\"").arg(QChar(u'a' + i))), 1) << lPage.toStdString();
    }
    EXPECT_EQ(PagesHolding(QStringLiteral("<Kelno")), QStringList());
    EXPECT_EQ(MissingLocalFiles(fTarget), QStringList());
    EXPECT_EQ(TTempFolder::Read(lFile) == lOld, c.Answer != mrYes);
  }
}

// A line of the include list that cannot be copied costs that one file: the
// gallery is made whole and the run's closing line counts each such line.
TEST_F(TemplateSetRunTest, AnIncludeLineThatIsRefusedCostsThatFileOnly)
{
  fTemp.Write(QStringLiteral("secret.txt"), "secret");
  WriteSetFile(QStringLiteral("extra.css"), "body{}");
  WriteSetFile(QStringLiteral("style/print.css"), "@media print{}");
  ASSERT_TRUE(QFile::link(fTemp.File(QStringLiteral("secret.txt")), SetFile(QStringLiteral("linked.txt"))));
  const struct {
    const char *Line;
    const char *Copied; // below the gallery; nullptr: nothing copied
    const char *Error;  // the start of its error line; nullptr: none
  } kLines[] = {
      {"../../../../../../../../etc/hostname", nullptr,
       "The include file \"../../../../../../../../etc/hostname\" is left out: "},
      {"/etc/hostname", nullptr, "The include file \"/etc/hostname\" is left out: "},
      {"style/../../secret.txt", nullptr, "The include file \"style/../../secret.txt\" is left out: "},
      {"linked.txt", nullptr, "The include file \"%s/linked.txt\" is left out: a symbolic link takes it out"},
      {"extra.css", "extra.css", nullptr},
      {"style\\print.css", "style/print.css", nullptr}, // a set written on Windows
      {"missing.txt", nullptr, nullptr},                // a missing file is no error
  };
  QByteArray lList;
  int lErrors = 0;
  for (const auto &l : kLines) {
    lList += QByteArray(l.Line) + "\r\n";
    lErrors += l.Error != nullptr;
  }
  WriteSetFile(QStringLiteral("include_indexpage.txt"), lList);
  UseSet();
  SetCommandLineProcessing(true);
  const QString lClosing = RunToEnd();
  EXPECT_FALSE(CommandLineRunTerminated());
  EXPECT_EQ(lClosing,
            QStringLiteral("Creating gallery completed with %1 error(s): 3 picture(s) made, 0 failed").arg(lErrors))
      << fLog.join('\n').toStdString();
  // The gallery is whole: every page the index links is there.
  EXPECT_EQ(Index().count(QStringLiteral("href=\"imagepages/")), 6); // thumbnail and title of each picture
  EXPECT_EQ(MissingLocalFiles(fTarget), QStringList());
  const QString lSet = QDir::cleanPath(SetFile(QString()));
  for (const auto &l : kLines) {
    SCOPED_TRACE(l.Line);
    if (l.Copied) {
      EXPECT_TRUE(QFileInfo(fTarget + QLatin1Char('/') + QLatin1String(l.Copied)).isFile());
    }
    if (l.Error) {
      const QString lError = QStringLiteral("Error: ") + QString::fromUtf8(l.Error).replace(QStringLiteral("%s"), lSet);
      EXPECT_EQ(fLog.filter(lError).size(), 1) << fLog.join('\n').toStdString();
    }
  }
  EXPECT_FALSE(QFileInfo::exists(fTarget + QStringLiteral("/linked.txt")));
  EXPECT_FALSE(QFileInfo::exists(fTarget + QStringLiteral("/etc")));
  EXPECT_FALSE(QFileInfo::exists(fTarget + QStringLiteral("/missing.txt")));
}

// The user's own page templates count only with the template type "Simple":
// with "None", as the shipped styles hold it, the run says that it does not
// use them, and the pages come from the program's design.
TEST_F(TemplateSetRunTest, OwnTemplatesTheTypeLeavesUnusedAreSaid)
{
  const QString lOwn = fTemp.Write(QStringLiteral("own/index.html"),
                                   "<!DOCTYPE html><html><head><title>{indexpage.htmltitle}</title></head>"
                                   "<body><p>MINE</p>{indexpage.body}</body></html>");
  const QString lWarning = QStringLiteral("Warning: Your own page templates (\"%1\") are not used: the template type "
                                          "is \"None\". Choose \"Simple\" under Edit, HTML Templates... to use them.")
                               .arg(lOwn);
  const struct {
    const char *Name;
    TKelnoTemplatesType Type;
    bool Use;
    bool Said;
    bool Mine; // the pages come from the own template
  } kCases[] = {
      {"type None", attNone, true, true, false},
      {"type Simple", attSimple, true, false, true},
      {"type None, not ticked", attNone, false, false, false},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    QDir(fTarget).removeRecursively();
    Settings.KelnoTemplatesType = c.Type;
    Settings.UseIndexTemplate = c.Use;
    Settings.TemplateIndexFileName = lOwn;
    EXPECT_EQ(OwnTemplatesIgnoredText().isEmpty(), !c.Said);
    RunToEnd();
    EXPECT_EQ(fLog.filter(lWarning).size(), c.Said ? 1 : 0) << fLog.join('\n').toStdString();
    EXPECT_EQ(Index().contains(QStringLiteral("<p>MINE</p>")), c.Mine);
  }
}
