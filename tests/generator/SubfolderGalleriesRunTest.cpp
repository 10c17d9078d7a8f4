// A run for one folder with subcategories links to the subfolders' galleries
// but makes none of them: the run's log says where they are made, and so
// does kelno.log of an unattended run.

#include "GeneratorTestUtil.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"

#include <QFile>

class SubfolderGalleriesRunTest : public GalleryRunFixture {};

TEST_F(SubfolderGalleriesRunTest, ASingleFolderRunWarnsThatTheSubfoldersGalleriesAreNotMade)
{
  MakePicture(QStringLiteral("top.jpg"));
  MakeFolder(QStringLiteral("one"));
  MakePicture(QStringLiteral("one/a.jpg"));
  MakeFolder(QStringLiteral("two"));
  MakePicture(QStringLiteral("two/b.jpg"));
  const struct {
    bool Subcategories;
    bool Warned;
  } kCases[] = {{true, true}, {false, false}};
  for (const auto &c : kCases) {
    Settings.SubcategoriesGenerate = c.Subcategories;
    QFile::remove(LogFileName());
    struct TUnattended {
      TUnattended() { SetCommandLineProcessing(true); }
      ~TUnattended() { SetCommandLineProcessing(false); }
    } lUnattended;
    TGalleryRunView lView;
    TGalleryRun lRun(&lView, true);
    ASSERT_TRUE(PerformKelnoActionsWaitCompleted());
    const QString lLog = QString::fromUtf8(TTempFolder::Read(LogFileName()));
    EXPECT_EQ(lLog.contains(QStringLiteral(" Warning: The pages link to the galleries of 2 subfolder(s)")), c.Warned)
        << lLog.toStdString();
    EXPECT_FALSE(lRun.ExceptionRaised()) << lRun.LogLines.join(QLatin1Char('\n')).toStdString();
    const QStringList lWarnings = lRun.LogLines.filter(QStringLiteral("Multi-folder Processing"));
    ASSERT_EQ(lWarnings.size(), c.Warned ? 1 : 0) << lRun.LogLines.join(QLatin1Char('\n')).toStdString();
    if (c.Warned) {
      EXPECT_TRUE(lWarnings[0].contains(QStringLiteral("Warning: The pages link to the galleries of 2 subfolder(s)")))
          << lWarnings[0].toStdString();
    }
  }
}
