// A run for one folder with subcategories links to the subfolders' galleries
// but makes none of them: the run's log names those that are not there yet
// and says where they are made, and so does kelno.log of an unattended run.

#include "GeneratorTestUtil.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"

#include <QDir>
#include <QFile>

class SubfolderGalleriesRunTest : public GalleryRunFixture {};

TEST_F(SubfolderGalleriesRunTest, ASingleFolderRunNamesTheSubfolderGalleriesNotMadeYet)
{
  MakePicture(QStringLiteral("top.jpg"));
  MakeFolder(QStringLiteral("one"));
  MakePicture(QStringLiteral("one/a.jpg"));
  MakeFolder(QStringLiteral("two"));
  MakePicture(QStringLiteral("two/b.jpg"));
  const QString lOne = fTarget + QStringLiteral("/one/index.html"), lTwo = fTarget + QStringLiteral("/two/index.html");
  const struct {
    const char *Name;
    bool Subcategories;
    QStringList Made;    // subfolder galleries there before the run
    QStringList Missing; // named in the warning, in the order of the table; none: no warning
  } kCases[] = {
      {"none made yet", true, {}, {lOne, lTwo}},
      {"one made by an earlier batch", true, {lOne}, {lTwo}},
      {"both made", true, {lOne, lTwo}, {}},
      {"no subcategories", false, {}, {}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    Settings.SubcategoriesGenerate = c.Subcategories;
    QDir(fTarget).removeRecursively();
    for (const QString &lMade : c.Made)
      fTemp.Write(QDir(fTemp.Path()).relativeFilePath(lMade), "<html></html>");
    QFile::remove(LogFileName());
    struct TUnattended {
      TUnattended() { SetCommandLineProcessing(true); }
      ~TUnattended() { SetCommandLineProcessing(false); }
    } lUnattended;
    TGalleryRunView lView;
    TGalleryRun lRun(&lView, true);
    ASSERT_TRUE(PerformKelnoActionsWaitCompleted());
    EXPECT_FALSE(lRun.ExceptionRaised()) << lRun.LogLines.join(QLatin1Char('\n')).toStdString();
    const QString lWarning =
        c.Missing.isEmpty()
            ? QString()
            : QStringLiteral(
                  "Warning: The pages link to the galleries of %1 subfolder(s) that do not exist yet: \"%2\". "
                  "A subfolder's gallery is made by Multi-folder Processing.")
                  .arg(c.Missing.size())
                  .arg(c.Missing.join(QStringLiteral("\", \"")));
    const QStringList lWarnings = lRun.LogLines.filter(QStringLiteral("Multi-folder Processing"));
    ASSERT_EQ(lWarnings.size(), c.Missing.isEmpty() ? 0 : 1) << lRun.LogLines.join(QLatin1Char('\n')).toStdString();
    if (!c.Missing.isEmpty()) {
      EXPECT_TRUE(lWarnings[0].endsWith(lWarning)) << lWarnings[0].toStdString();
      const QString lLog = QString::fromUtf8(TTempFolder::Read(LogFileName()));
      EXPECT_TRUE(lLog.contains(lWarning)) << lLog.toStdString();
    }
    // Made or not, the index links each subfolder's gallery.
    const QString lIndex = QString::fromUtf8(TTempFolder::Read(fTarget + QStringLiteral("/index.html")));
    EXPECT_EQ(lIndex.contains(QStringLiteral("href=\"one/index.html\"")), c.Subcategories) << lIndex.toStdString();
  }
}
