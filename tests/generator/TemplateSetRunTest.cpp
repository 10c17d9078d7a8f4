// Whole runs over real pictures with the user's own templates: an index
// template of an earlier release and a set's include list, each as an
// unattended run meets it.

#include "GeneratorTestUtil.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "generator/Templates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char kOldIndexPage[] = "<html><head><title><KelnoIndexPageHTMLTitle></title></head>\r\n"
                             "<body><KelnoIndex></body></html>\r\n";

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

  QStringList fLog;
};

} // namespace

// The old tags are upgraded for the whole run: the thumbnail step makes the
// thumbnails the upgraded page shows. Only the user's own page template is
// offered the upgrade, and only when someone is there to answer.
TEST_F(TemplateSetRunTest, AnOldIndexTemplateGetsTheThumbnailsItsPagesShow)
{
  const struct {
    const char *Name;
    bool Simple;     // the user's own index page; else a template set
    bool Unattended; // a command-line run
    int Answer;      // to the upgrade offer; 0: none is asked
  } kCases[] = {
      {"set, unattended", false, true, 0},
      {"set, by hand", false, false, 0},
      {"own page, by hand, upgraded", true, false, mrYes},
      {"own page, unattended", true, true, 0},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    QDir(fTarget).removeRecursively();
    const QString lFile = WriteSetFile(QStringLiteral("indexpage.html"), kOldIndexPage);
    if (c.Simple) {
      Settings.KelnoTemplatesType = attSimple;
      Settings.UseIndexTemplate = true;
      Settings.TemplateIndexFileName = lFile;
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
    EXPECT_FALSE(lIndex.contains(QStringLiteral("<KelnoIndex"), Qt::CaseInsensitive)) << lIndex.toStdString();
    EXPECT_TRUE(lIndex.contains(QStringLiteral("<title>Harbour</title>"))) << lIndex.toStdString();
    EXPECT_EQ(lIndex.count(QStringLiteral("src=\"thumbnails/tn")), 3) << lIndex.toStdString();
    EXPECT_EQ(QDir(fTarget + QStringLiteral("/thumbnails")).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(MissingLocalFiles(fTarget), QStringList());
    EXPECT_EQ(TTempFolder::Read(lFile).contains("<KelnoIndex>"), c.Answer != mrYes);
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
