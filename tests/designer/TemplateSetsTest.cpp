// The template sets: names that could leave the templates folder are
// refused, and only the user's own sets are renamed or deleted.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "designer/TemplateSets.h"
#include "generator/Templates.h"

#include <QDir>
#include <QFile>

namespace {

// Builds a small folder tree in the temporary folder: the user's data, a shipped set, the
// program's original templates and an outside folder that no operation may touch. Every test works
// on real files there.
class TemplateSetsTest : public DesignerFixture {
protected:
  void SetUp() override
  {
    // The base set-up goes first so that the paths set below are the ones in force when a test
    // runs.
    DesignerFixture::SetUp();
    // This path and the shipped one end in a slash because names are appended to them directly.
    // The folder of the originals is given without one.
    Settings.KelnoAppDataPath = fTemp.File(QStringLiteral("data")) + QLatin1Char('/');
    Settings.TemplatesPath = fTemp.File(QStringLiteral("shipped")) + QLatin1Char('/');
    Settings.OriginalTemplatesFolder = fTemp.File(QStringLiteral("original"));
    // The originals and the shipped set have different contents, so a test can tell which of them
    // a new set was copied from.
    fTemp.Write(QStringLiteral("original/indexpage.html"), "<html>index</html>");
    fTemp.Write(QStringLiteral("original/imagepage.html"), "<html>image</html>");
    fTemp.Write(QStringLiteral("shipped/Shipped Set/indexpage.html"), "shipped");
    fTemp.Write(QStringLiteral("outside/keep.txt"), "keep");
  }
  QString User(const QString &aName) const { return UserTemplatesPath() + aName; }
};

} // namespace

TEST_F(TemplateSetsTest, NewSetIsACopyOfTheProgramsTemplatesInTheUsersFolder)
{
  // The blanks around the name are cut off before the folder is made, so the set is found as Mine.
  EXPECT_TRUE(NewTemplateSet(QStringLiteral("  Mine ")));
  EXPECT_EQ(TTempFolder::Read(User(QStringLiteral("Mine/indexpage.html"))), QByteArray("<html>index</html>"));
  EXPECT_EQ(TTempFolder::Read(User(QStringLiteral("Mine/imagepage.html"))), QByteArray("<html>image</html>"));
  // The list joins the user's sets with the shipped ones. The folder of originals is a source for
  // copies and does not appear.
  EXPECT_EQ(TemplateSetNames(), (QStringList{QStringLiteral("Mine"), QStringLiteral("Shipped Set")}));
}

TEST_F(TemplateSetsTest, NamesThatCannotBeASetAreRefusedAndBlanksDoNothing)
{
  // Provides the existing set that the duplicate case below runs into.
  NewTemplateSet(QStringLiteral("Mine"));
  // A blank name counts as nothing entered and returns false. The names in the table below throw
  // instead, so callers have to handle both outcomes.
  EXPECT_FALSE(NewTemplateSet(QStringLiteral("   ")));
  EXPECT_FALSE(RenameTemplateSet(QStringLiteral("Mine"), QStringLiteral(" ")));
  EXPECT_FALSE(DeleteTemplateSet(QStringLiteral(" ")));
  struct TCase {
    const char *Name;
    const char *Message;
  };
  // A name is taken if either the user or the program has a set of that name. Both kinds of slash
  // and the parent folder are refused as invalid, so a name can stand for one folder and not for a
  // path.
  const TCase kCases[] = {
      {"Mine", "Cannot create new template set. Template set Mine already exists."},
      {"Shipped Set", "Cannot create new template set. Template set Shipped Set already exists."},
      {"../x", "Cannot create new template set. \"../x\" is not a valid template set name."},
      {"..", "Cannot create new template set. \"..\" is not a valid template set name."},
      {"a\\b", "Cannot create new template set. \"a\\b\" is not a valid template set name."},
  };
  for (const TCase &c : kCases) {
    try {
      NewTemplateSet(QString::fromUtf8(c.Name));
      ADD_FAILURE() << c.Name;
    } catch (const EKelnoException &e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.Message));
    }
  }
  // A refusal has to come before anything is written: no folder x appears in the data folder, and
  // Mine is still the sole set.
  EXPECT_FALSE(QFileInfo::exists(fTemp.File(QStringLiteral("data/x"))));
  EXPECT_EQ(QDir(UserTemplatesPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Mine"});
}

TEST_F(TemplateSetsTest, DeleteAndRenameTouchOnlyTheUsersOwnSets)
{
  NewTemplateSet(QStringLiteral("Mine"));
  // Serves as the name a rename must not overwrite, and at the end shows that a delete leaves its
  // neighbour alone.
  NewTemplateSet(QStringLiteral("Other"));
  // A name from someone's gallery file never reaches a folder outside.
  for (const char *lName : {"../../outside", "../outside", "Shipped Set", ".."}) {
    // The list mixes paths leading out of the folder with a shipped set, which has a valid name
    // but does not belong to the user. Rename gets a free new name, so the old name is what makes
    // it throw.
    EXPECT_THROW(DeleteTemplateSet(QString::fromUtf8(lName)), EKelnoException) << lName;
    EXPECT_THROW(RenameTemplateSet(QString::fromUtf8(lName), QStringLiteral("Taken")), EKelnoException) << lName;
  }
  // An exception alone would not prove that nothing happened first, so the files themselves are
  // checked as well.
  EXPECT_EQ(TTempFolder::Read(fTemp.File(QStringLiteral("outside/keep.txt"))), QByteArray("keep"));
  EXPECT_TRUE(QFileInfo::exists(Settings.TemplatesPath + QStringLiteral("Shipped Set/indexpage.html")));
  EXPECT_FALSE(QFileInfo::exists(User(QStringLiteral("Taken"))));

  // Rename never replaces another set.
  EXPECT_THROW(RenameTemplateSet(QStringLiteral("Mine"), QStringLiteral("Other")), EKelnoException);
  // The new name goes through the path check too, not just the old one.
  EXPECT_THROW(RenameTemplateSet(QStringLiteral("Mine"), QStringLiteral("../Mine2")), EKelnoException);
  // Both failed renames must leave the source in place, and the successful rename below depends on
  // it.
  EXPECT_TRUE(QFileInfo(User(QStringLiteral("Mine"))).isDir());
  EXPECT_TRUE(RenameTemplateSet(QStringLiteral("Mine"), QStringLiteral("Renamed")));
  EXPECT_TRUE(QFileInfo::exists(User(QStringLiteral("Renamed/indexpage.html"))));
  EXPECT_FALSE(QFileInfo::exists(User(QStringLiteral("Mine"))));

  EXPECT_TRUE(DeleteTemplateSet(QStringLiteral("Renamed")));
  EXPECT_FALSE(QFileInfo::exists(User(QStringLiteral("Renamed"))));
  EXPECT_TRUE(QFileInfo(User(QStringLiteral("Other"))).isDir());
}
