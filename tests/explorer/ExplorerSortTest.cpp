// Sorting in the explorer: commands, header clicks, the order shown, what
// the image database keeps, and the filter edit.

#include "ExplorerWindowFixture.h"

#include "database/SQLiteQt.h"
#include "explorer/ExplorerSortCommands.h"
#include "explorer/GridModel.h"

#include <QAction>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

// Drives the explorer's sorting through clicks, menus, keys and direct calls, and compares the
// result as one line of text. OpenSorted() has to come first: it makes the folder and opens the
// explorer and the database that Order() and Stored() read. Order() tells what the view shows,
// Stored() what was written for the folder, so a test can tell a sort that is merely shown from
// one that is kept.
class ExplorerSort : public ExplorerWindow {
protected:
  // Folders "a" and "b", pictures p000..p003 with p000 the newest: by date
  // they run p003, p002, p001, p000.
  TFormImageExplorer &OpenSorted()
  {
    const QString lFolder = Folder(QStringLiteral("sorted"), 4);
    // With a base ten days back, p000 gets the base time and p003 a time 3 x 3600 seconds earlier.
    // The names thus run against the dates, and a sort by name can't pass for one by date.
    const QDateTime lBase = QDateTime::currentDateTime().addDays(-10);
    for (int i = 0; i < 4; ++i) {
      QFile f(lFolder + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
      EXPECT_TRUE(f.open(QIODevice::ReadWrite));
      EXPECT_TRUE(f.setFileTime(lBase.addSecs(-3600 * i), QFileDevice::FileModificationTime));
    }
    // A count of 0 still makes the folder. With the two subfolders the view has six items.
    Folder(QStringLiteral("sorted/a"), 0);
    Folder(QStringLiteral("sorted/b"), 0);
    TFormImageExplorer &e = Open();
    Show(lFolder);
    e.SetShowSubFolders(true);
    return e;
  }
  // The order shown, in the thumbnails or, when it is the view, the grid:
  // folders by name, pictures by number and place.
  QString Order()
  {
    QStringList l;
    if (Settings.ImageViewType == ivtGrid) {
      const TGridModel &m = *fExplorer->GridModel;
      for (int r = 0; r < m.rowCount(); ++r)
        l << (m.Row(r).IsFile
                  ? m.Row(r).FileName.mid(1, 3) + QLatin1Char(':') + QString::number(m.GetFileIndexFromNode(r))
                  : m.Row(r).FileName);
      return l.join(QLatin1Char(' '));
    }
    const TThumbItems &lItems = fExplorer->ThumbView->Items();
    for (int i = 0; i < lItems.Count(); ++i)
      l << (lItems[i]->IsFolder
                ? lItems[i]->Caption()
                : lItems[i]->Caption().mid(1, 3) + QLatin1Char(':') + QString::number(lItems[i]->ImageIndex));
    return l.join(QLatin1Char(' '));
  }
  // What the image database keeps for the folder shown.
  TFolderInfo Stored()
  {
    TFolderInfo f;
    f.FullName = fExplorer->CurrentFolder().FullName;
    DataModule1->LoadFolderDBInfo(f);
    return f;
  }
};

TEST_F(ExplorerSort, HeaderClicksOnNameSortForwardThenReversedAndFoldersForward)
{
  TFormImageExplorer &e = OpenSorted();
  e.ActionViewGrid->trigger();
  QHeaderView *lHeader = e.Grid->header();
  // The click position is computed from the header's section sizes, so the header must be laid out
  // first; with a width of 0 the click would miss the column.
  ASSERT_TRUE(WaitFor([&] { return lHeader->isVisible() && lHeader->sectionSize(gcName) > 0; }));
  // A click as the mouse makes it, on the middle of a column's header.
  const auto lClick = [&](int aColumn) {
    const int x = lHeader->sectionViewportPosition(aColumn) + lHeader->sectionSize(aColumn) / 2;
    QTest::mouseClick(lHeader->viewport(), Qt::LeftButton, {}, QPoint(x, lHeader->height() / 2));
  };
  // The start differs from the expected end in both parts: pictures by date and folders reversed.
  // The first click on Name must therefore change the pictures and also bring the folders back to
  // forward.
  e.SortImages(istDate, QString());
  e.SetFoldersReversedSorting(true);
  EXPECT_EQ(Order(), QStringLiteral("b a 003:1 002:2 001:3 000:4"));
  lClick(gcName);
  EXPECT_EQ(Order(), QStringLiteral("a b 000:1 001:2 002:3 003:4"));
  EXPECT_EQ(e.CurrentFolder().ImageSort.SortType, istName);
  EXPECT_FALSE(e.CurrentFolder().ImageSort.Reversed);
  lClick(gcName);
  EXPECT_EQ(Order(), QStringLiteral("a b 003:1 002:2 001:3 000:4")) << "pictures reversed, folders forward";
  EXPECT_TRUE(Stored().ImageSort.Reversed);
  EXPECT_EQ(Stored().FoldersSortType, fstName);
  EXPECT_FALSE(Stored().FoldersSortReversed);

  lClick(gcFolderTitle);
  EXPECT_EQ(e.CurrentFolder().ImageSort.SortType, istName);
  EXPECT_TRUE(e.CurrentFolder().ImageSort.Reversed) << "the Folder Title header sorts nothing";

  e.SortSubFolders(fstCustom);
  EXPECT_TRUE(e.CurrentFolder().ImageSort.Reversed) << "a folder sort keeps the picture direction";
  // The name sort is still reversed here, so the forward direction expected next has to come from
  // the change to custom order.
  e.SortImages(istCustom, QString());
  EXPECT_FALSE(e.CurrentFolder().ImageSort.Reversed) << "custom order runs forward";
  EXPECT_EQ(Stored().ImageSort.SortType, istCustom);
  EXPECT_EQ(Stored().FoldersSortType, fstCustom);
}

TEST_F(ExplorerSort, MenusAndTheStatusBarShowAndChangeTheSort)
{
  TFormImageExplorer &e = OpenSorted();
  // Finds a menu entry by its visible text and gives null if there is none. The cast keeps both
  // returns of the lambda the same type, which its deduced return type requires.
  const auto lAction = [](QMenu *aMenu, const QString &aText) {
    for (QAction *a : aMenu->actions())
      if (a->text() == aText)
        return a;
    return static_cast<QAction *>(nullptr);
  };
  lAction(e.MenuSortImages, QStringLiteral("by Date"))->trigger();
  EXPECT_EQ(Order(), QStringLiteral("a b 003:1 002:2 001:3 000:4"));
  EXPECT_EQ(e.ButtonSortImages->text(), QStringLiteral("Sort by Date"));
  EXPECT_TRUE(lAction(e.MenuSortImages, QStringLiteral("by Date"))->isChecked());
  EXPECT_TRUE(lAction(e.MenuSortImages, QStringLiteral("Forward"))->isChecked());

  // Pictures and folders have separate directions: this button turns the pictures alone, and the
  // folders stay "a b" until their own menu turns them.
  e.ButtonSortReversed->click();
  EXPECT_EQ(Order(), QStringLiteral("a b 000:1 001:2 002:3 003:4"));
  EXPECT_TRUE(lAction(e.MenuSortImages, QStringLiteral("Reversed"))->isChecked());
  lAction(e.MenuSortFolders, QStringLiteral("Reversed"))->trigger();
  EXPECT_EQ(Order(), QStringLiteral("b a 000:1 001:2 002:3 003:4"));
  EXPECT_TRUE(lAction(e.MenuSortFolders, QStringLiteral("by Name"))->isChecked());

  // Kept per folder in the image database.
  const QString lFolder = e.CurrentFolder().FullName;
  // A folder with no stored sort shows by Name. The change of label proves that the sort found on
  // return was loaded for that folder and not just left standing.
  e.ChangeImageFolder(Folder(QStringLiteral("other"), 2), false);
  EXPECT_EQ(e.ButtonSortImages->text(), QStringLiteral("Sort by Name"));
  e.ChangeImageFolder(lFolder, false);
  EXPECT_EQ(Order(), QStringLiteral("b a 000:1 001:2 002:3 003:4"));
  EXPECT_EQ(e.ButtonSortImages->text(), QStringLiteral("Sort by Date"));
  EXPECT_TRUE(lAction(e.MenuSortImages, QStringLiteral("Reversed"))->isChecked());
}

// A stored sort type without a command is reported; the folder still shows.
TEST_F(ExplorerSort, AnUnknownStoredSortTypeIsReported)
{
  TFormImageExplorer &e = OpenSorted();
  e.SortImages(istDate, QString()); // the folder gets its row
  const QString lFolder = e.CurrentFolder().FullName;
  e.ChangeImageFolder(Folder(QStringLiteral("other"), 1), false);
  AddParam(*DataModule1->SQLiteDatabase, "Folder", lFolder);
  // The update needs the row made by the earlier sort; without one it would change nothing and no
  // message would come.
  DataModule1->SQLiteDatabase->ExecSQL("UPDATE Folders SET SortType=7 WHERE Folder=:Folder;");
  fDialogs.Push(mrOk);
  e.ChangeImageFolder(lFolder, false);
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QStringLiteral("Unknown sort type in SetSortGUI()")));
  // Two folders and four pictures: the error must not cut the listing short.
  EXPECT_EQ(e.GetItemsCount(), 6);
  EXPECT_FALSE(e.SettingGUI);
}

TEST_F(ExplorerSort, EnterInTheFilterEditFiltersTheFiles)
{
  TFormImageExplorer &e = OpenSorted();
  e.activateWindow();
  e.EditSearch->setFocus();
  e.EditSearch->setText(QStringLiteral("P002"));
  // The event goes straight to the edit, without a keyboard behind it, so press and release are
  // both sent as a real key would.
  for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent lKey(t, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(e.EditSearch, &lKey);
  }
  EXPECT_EQ(Order(), QStringLiteral("a b 002:1")) << "letter case does not matter";
  // The filter works on the model's list of files and leaves the list of folders at two. The
  // picture left is numbered 1, its place among the filtered files.
  EXPECT_EQ(DataModIE->FileSortIDs.size(), 1);
  EXPECT_EQ(DataModIE->FolderSortIDs.size(), 2) << "folders are always all shown";
  e.SortImages(istDate, QString());
  EXPECT_EQ(Order(), QStringLiteral("a b 002:1")) << "a re-sort keeps the filter";
  EXPECT_TRUE(e.EditSearch->toolTip().contains(QStringLiteral("(Ctrl+K)")));
}

} // namespace
