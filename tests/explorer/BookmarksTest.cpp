// The bookmark tree on a real image database: level order, new entries,
// renumbering, sorting by name, renames, deletes and moves by drag, then the
// panel's boxes and the explorer's commands.

#include "database/DatabaseFixture.h"
#include "explorer/BookmarkModel.h"
#include "explorer/FrmBookmarks.h"

#include <QBrush>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace {

// Runs a bookmark model against a database in a temporary folder, both made anew for each test.
// Tests seed rows either through the model or by plain SQL with Insert, which the model does not
// see until Fill builds a new one. They then compare two views of a level: Level gives what the
// tree shows, Stored what the table holds. Fill and Reopen replace the model, so an index taken
// before either must be looked up again with Entry.
class Bookmarks : public DatabaseTest {
protected:
  Bookmarks()
  {
    Open();
    Fill();
  }
  void Fill()
  {
    Model = std::make_unique<TBookmarkModel>();
    Model->FillBookmarksTree();
  }
  // The database closed and opened again, the tree loaded afresh.
  void Reopen()
  {
    // The model goes before the database module, so that no model is left over a closed database.
    // Whatever the new tree shows must therefore have come from the file.
    Model.reset();
    Module.reset();
    Open();
    Fill();
  }
  QString Dir(const QString &aName)
  {
    const QString lPath = Temp.File(aName);
    QDir().mkpath(lPath);
    return lPath;
  }
  // Walks a path such as "Cat/Sub/deep" one level at a time, loading each level before searching
  // it. If two entries of a level share a name, the last one wins. A missing name fails the test
  // but does not stop it: the invalid index sends the search for the next name back to the top
  // level. Names that contain a slash cannot be found this way.
  QModelIndex Entry(const QString &aPath)
  {
    QModelIndex lIndex;
    for (const QString &lName : aPath.split(QLatin1Char('/'))) {
      // Without this, a category not opened yet would report no rows. Levels are fetched again
      // freely here and in Level, so a repeated fetch must not add the rows twice.
      Model->fetchMore(lIndex);
      QModelIndex lFound;
      for (int r = 0; r < Model->rowCount(lIndex); ++r)
        if (Model->index(r, 0, lIndex).data().toString() == lName)
          lFound = Model->index(r, 0, lIndex);
      EXPECT_TRUE(lFound.isValid()) << aPath.toStdString();
      lIndex = lFound;
    }
    return lIndex;
  }
  // The names of a level in tree order, loading it when needed.
  QString Level(const QModelIndex &aParent = QModelIndex())
  {
    Model->fetchMore(aParent);
    QStringList lNames;
    for (int r = 0; r < Model->rowCount(aParent); ++r)
      lNames << Model->index(r, 0, aParent).data().toString();
    return lNames.join(QLatin1Char(','));
  }
  // A level as stored: "name:SortID" by SortID.
  QString Stored(int64_t aParentID)
  {
    // The parameter is bound before the query that uses it; -1 stands for the top level. ID
    // settles equal positions, so a level whose entries share one SortID comes out in the order of
    // insertion, not in the order shown.
    Db().AddParamInt("P", aParentID);
    QStringList lRows;
    for (TSQLiteQuery q = Db().Query("SELECT Name, SortID FROM FolderBookmarks WHERE ParentID=:P ORDER BY SortID, ID");
         !q.Eof(); q.Next())
      lRows << FieldText(q, 0) + QLatin1Char(':') + FieldText(q, 1);
    return lRows.join(QLatin1Char(','));
  }
  // Writes the row past the model, which allows positions and untrimmed texts to be chosen freely.
  // The ID returned serves as aParent for the entries of a category.
  int64_t Insert(int64_t aParent, int aSortID, bool aCategory, const QString &aName, const QString &aFolder = {})
  {
    Db().AddParamInt("P", aParent);
    Db().AddParamInt("S", aSortID);
    Db().AddParamInt("C", aCategory ? 1 : 0);
    AddParam(Db(), "N", aName);
    AddParam(Db(), "F", aFolder);
    Db().ExecSQL("INSERT INTO FolderBookmarks(ParentID, SortID, IsCategory, Name, Folder) VALUES (:P,:S,:C,:N,:F)");
    return Db().LastInsertRowID();
  }
  QModelIndex NewCategory(const QString &aName, const QModelIndex &aFocused = {})
  {
    // The model names the new entry itself, so the wanted name takes a second step. The index must
    // still be valid after the rename, since callers go on using it.
    const QModelIndex lNew = Model->CreateNewBookmark(aFocused, true, QString());
    EXPECT_TRUE(Model->RenameBookmark(lNew, aName));
    return lNew;
  }
  std::unique_ptr<QMimeData> Drag(const QModelIndex &aIndex)
  {
    // mimeData hands its object over to the caller. In a call such as dropMimeData(Drag(x).get(),
    // ...) the temporary lives until the whole call has ended, so the pointer stays good
    // throughout the drop.
    return std::unique_ptr<QMimeData>(Model->mimeData({aIndex}));
  }
  std::unique_ptr<TBookmarkModel> Model;
};

} // namespace

TEST_F(Bookmarks, LevelOrderAndLazyLoading)
{
  // Positions first; at equal positions categories, then names regardless of case.
  const int64_t lCat = Insert(-1, 5, true, QStringLiteral("zeta"));
  Insert(-1, 5, false, QStringLiteral("Alpha"), Temp.Path());
  Insert(-1, 5, false, QStringLiteral("beta"), Temp.Path());
  Insert(-1, 2, false, QStringLiteral("Zulu"), Temp.Path());
  Insert(-1, 999999, true, QStringLiteral("apple"));
  Insert(lCat, 1, false, QStringLiteral("  inner  "), QStringLiteral("  ") + Temp.Path() + QStringLiteral(" "));
  // The model built by the constructor saw an empty table, so a new one has to load the rows. Zulu
  // at 2 comes first and apple at 999999 last; at 5 the category zeta precedes Alpha and beta.
  Fill();
  EXPECT_EQ(Level(), QStringLiteral("Zulu,zeta,Alpha,beta,apple"));

  // A category shows an expander before its level is loaded; the empty one none.
  const QModelIndex lZeta = Entry(QStringLiteral("zeta"));
  EXPECT_TRUE(Model->hasChildren(lZeta));
  // No rows yet although hasChildren is true: the expander comes from the stored entries, the rows
  // only from a fetch.
  EXPECT_EQ(Model->rowCount(lZeta), 0);
  EXPECT_TRUE(Model->canFetchMore(lZeta));
  EXPECT_FALSE(Model->hasChildren(Entry(QStringLiteral("apple"))));
  // Level does the fetch. The blanks stored around the name and the folder are gone after loading.
  EXPECT_EQ(Level(lZeta), QStringLiteral("inner"));
  const TBookmarkData *lInner = Model->Bookmark(Model->index(0, 0, lZeta));
  EXPECT_EQ(lInner->Folder, Temp.Path());
  EXPECT_TRUE(lInner->FolderExists);
  EXPECT_EQ(lInner->ParentID, lCat);
}

TEST_F(Bookmarks, NewEntriesGoLastIntoTheFocusedLevel)
{
  const QString lA = Dir(QStringLiteral("pics/a")), lB = Dir(QStringLiteral("pics/b")), lC = Dir(QStringLiteral("c"));
  const QModelIndex lCatA = NewCategory(QStringLiteral("A"));
  EXPECT_EQ(Model->Bookmark(lCatA)->Name, QStringLiteral("A"));
  // A focused category takes the new entry itself, whereas a focused bookmark passes it to the
  // level it stands in.
  Model->CreateNewBookmark(lCatA, false, lA);
  // A bookmark inside "A" focused: the new one still lands last in "A".
  const QModelIndex lFocused = Entry(QStringLiteral("A/a"));
  // The blanks around the path are trimmed, and the entry is named after the last part of its
  // folder, here "b".
  const QModelIndex lNew = Model->CreateNewBookmark(lFocused, false, QStringLiteral(" ") + lB + QStringLiteral(" "));
  EXPECT_EQ(Model->Bookmark(lNew)->Folder, lB);
  EXPECT_EQ(lNew.parent(), Entry(QStringLiteral("A")));
  // A top-level bookmark focused, and nothing focused: the top level.
  Model->CreateNewBookmark(Entry(QStringLiteral("A")).parent(), false, lC);
  // The bookmark c is at the top level, so B becomes its sibling and gets position 3, after A:1
  // and c:2.
  NewCategory(QStringLiteral("B"), Entry(QStringLiteral("c")));

  const int64_t lIDA = Model->Bookmark(Entry(QStringLiteral("A")))->ID;
  EXPECT_EQ(Level(), QStringLiteral("A,c,B"));
  EXPECT_EQ(Level(Entry(QStringLiteral("A"))), QStringLiteral("a,b"));
  EXPECT_EQ(Stored(-1), QStringLiteral("A:1,c:2,B:3"));
  EXPECT_EQ(Stored(lIDA), QStringLiteral("a:1,b:2"));
  Db().AddParamInt("ID", lIDA);
  // A category has no folder: the column holds NULL, not an empty text.
  EXPECT_EQ(Value(QStringLiteral("SELECT IsCategory || '|' || IFNULL(Folder, '<null>') FROM FolderBookmarks "
                                 "WHERE ID=:ID")),
            "1|<null>");

  Reopen();
  EXPECT_EQ(Level(), QStringLiteral("A,c,B"));
  EXPECT_EQ(Level(Entry(QStringLiteral("A"))), QStringLiteral("a,b"));
}

TEST_F(Bookmarks, SortLevelByNameSurvivesReopening)
{
  Insert(-1, 1, false, QStringLiteral("b"), Temp.Path());
  Insert(-1, 2, false, QStringLiteral("A"), Temp.Path());
  Insert(-1, 3, true, QStringLiteral("Photos"));
  Fill();
  ASSERT_EQ(Level(), QStringLiteral("b,A,Photos"));
  // The index only picks the level: A is a bookmark, and the level it stands in is sorted.
  Model->SortBookmarkLevelByName(Entry(QStringLiteral("A")));
  EXPECT_EQ(Level(), QStringLiteral("Photos,A,b"));
  // Sorting gives every entry the same position, 999999, so the loading rule for equal positions
  // yields categories first and then names. The rows are listed here by ID, hence still b, A,
  // Photos. Because the order follows from that rule, it also holds after reopening.
  EXPECT_EQ(Stored(-1), QStringLiteral("b:999999,A:999999,Photos:999999"));
  Reopen();
  EXPECT_EQ(Level(), QStringLiteral("Photos,A,b"));
  // Renumbering keeps the order shown.
  Model->SaveNodeSortingOrder(QModelIndex());
  // Numbers from 1 replace the shared position, fixing the order shown even where it no longer
  // follows the names.
  EXPECT_EQ(Stored(-1), QStringLiteral("Photos:1,A:2,b:3"));
}

TEST_F(Bookmarks, NamesAndFoldersAreStoredAsTyped)
{
  // The folder name carries both kinds of quotes and a whole SQL statement. It survives only if
  // names and folders reach the database as parameters, not as part of the statement's text.
  const QString lFolder = Dir(QStringLiteral("it's \"here\"; DROP TABLE FolderBookmarks; --"));
  const QModelIndex lNew = Model->CreateNewBookmark({}, false, lFolder);
  EXPECT_EQ(lNew.data().toString(), QStringLiteral("it's \"here\"; DROP TABLE FolderBookmarks; --"));
  EXPECT_EQ(Value(QStringLiteral("SELECT Folder FROM FolderBookmarks")), lFolder);

  struct {
    const char *Typed, *Kept;
  } const kRenames[] = {
      {"  O'Brien's ' || 'x  ", "O'Brien's ' || 'x"},
      {"   ", "O'Brien's ' || 'x"}, // blanks only keep the old name
      {"", "O'Brien's ' || 'x"},
  };
  // The cases build on each other: the first sets the name, and the two blank ones must leave
  // exactly that name in place.
  for (const auto &r : kRenames) {
    SCOPED_TRACE(r.Typed);
    // setData reports success only if something is left after trimming, so a blank name is refused
    // and not stored.
    EXPECT_EQ(Model->setData(lNew, QString::fromUtf8(r.Typed)), QString::fromUtf8(r.Typed).trimmed() != "");
    EXPECT_EQ(lNew.data().toString(), QString::fromUtf8(r.Kept));
    EXPECT_EQ(Value(QStringLiteral("SELECT Name FROM FolderBookmarks")), QString::fromUtf8(r.Kept));
  }
  Reopen();
  // Renaming changes the name alone; the bookmark still points to the folder it was made for.
  EXPECT_EQ(Model->Bookmark(Model->index(0, 0))->Folder, lFolder);
}

TEST_F(Bookmarks, MissingFolderIsGreyAndHinted)
{
  const QString lFolder = Dir(QStringLiteral("gone"));
  const QModelIndex lNew = Model->CreateNewBookmark({}, false, lFolder);
  NewCategory(QStringLiteral("Trips"));
  EXPECT_FALSE(lNew.data(Qt::ForegroundRole).isValid());
  EXPECT_EQ(lNew.data(Qt::ToolTipRole).toString(), QStringLiteral("gone\n") + lFolder);
  EXPECT_EQ(Entry(QStringLiteral("Trips")).data(Qt::ToolTipRole).toString(), QStringLiteral("Category: Trips"));

  QDir(lFolder).removeRecursively();
  // A new model looks at the disk again while loading, and it makes lNew unusable, so the entry is
  // looked up afresh.
  Fill();
  const QModelIndex lGone = Entry(QStringLiteral("gone"));
  EXPECT_EQ(lGone.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
  EXPECT_EQ(lGone.data(Qt::ToolTipRole).toString(),
            QStringLiteral("gone\n") + lFolder + QStringLiteral("\nError: folder does not exist."));
  // Back on the disk, the next look finds it again.
  QDir().mkpath(lFolder);
  // RecheckFolder updates the entry in place, without a refill, so the same index loses its grey.
  EXPECT_TRUE(Model->RecheckFolder(lGone));
  EXPECT_FALSE(lGone.data(Qt::ForegroundRole).isValid());
}

TEST_F(Bookmarks, DeleteRefusesCategoriesWithEntries)
{
  const int64_t lCat = Insert(-1, 1, true, QStringLiteral("Full"));
  Insert(lCat, 1, false, QStringLiteral("x"), Temp.Path());
  Insert(-1, 2, true, QStringLiteral("Empty"));
  Fill();
  // Not yet loaded, the category still counts its stored entries.
  EXPECT_FALSE(Model->DeleteBookmark(Entry(QStringLiteral("Full"))));
  // The refusal left all three rows alone. Entry loaded only the top level, so the entry x inside
  // Full could be known only from the database.
  EXPECT_EQ(Count("FolderBookmarks"), 3);
  EXPECT_TRUE(Model->DeleteBookmark(Entry(QStringLiteral("Full/x"))));
  // The same call that was refused before succeeds now that x is gone; entries have to be deleted
  // from the inside out.
  EXPECT_TRUE(Model->DeleteBookmark(Entry(QStringLiteral("Full"))));
  EXPECT_TRUE(Model->DeleteBookmark(Entry(QStringLiteral("Empty"))));
  EXPECT_EQ(Count("FolderBookmarks"), 0);
  EXPECT_EQ(Level(), QString());
}

TEST_F(Bookmarks, MovesByDrag)
{
  // Top: Cat{Sub{deep}, in1}, b1, b2; Other (empty, not loaded)
  const int64_t lCat = Insert(-1, 1, true, QStringLiteral("Cat"));
  const int64_t lSub = Insert(lCat, 1, true, QStringLiteral("Sub"));
  Insert(lSub, 1, false, QStringLiteral("deep"), Temp.Path());
  Insert(lCat, 2, false, QStringLiteral("in1"), Temp.Path());
  Insert(-1, 2, false, QStringLiteral("b1"), Temp.Path());
  Insert(-1, 3, false, QStringLiteral("b2"), Temp.Path());
  const int64_t lOther = Insert(-1, 4, true, QStringLiteral("Other"));
  // This row is not loaded when b1 is dropped on Other. A drop that skipped loading the level
  // would miss o1 and give b1 the wrong position.
  Insert(lOther, 1, false, QStringLiteral("o1"), Temp.Path());
  Fill();
  Level(Entry(QStringLiteral("Cat")));
  Level(Entry(QStringLiteral("Cat/Sub")));

  // Refused: onto itself, into its own descendants, beside itself, on no node, other data.
  const auto lCatDrag = Drag(Entry(QStringLiteral("Cat")));
  // Row and parent follow Qt's convention: row -1 with a valid parent means onto that entry, a row
  // from 0 up means the gap before that row, and -1 without a parent means the empty area. Cat is
  // at row 0, so the gaps 0 and 1 would both leave it where it is.
  struct {
    const char *What;
    QModelIndex Parent;
    int Row;
  } const kRefused[] = {
      {"onto itself", Entry(QStringLiteral("Cat")), -1},
      {"onto its child", Entry(QStringLiteral("Cat/Sub")), -1},
      {"onto its grandchild", Entry(QStringLiteral("Cat/Sub/deep")), -1},
      {"above a child", Entry(QStringLiteral("Cat")), 0},
      {"above itself", QModelIndex(), 0},
      {"below itself", QModelIndex(), 1},
      {"on no node", QModelIndex(), -1},
  };
  for (const auto &r : kRefused) {
    SCOPED_TRACE(r.What);
    EXPECT_FALSE(Model->canDropMimeData(lCatDrag.get(), Qt::MoveAction, r.Row, 0, r.Parent));
    // The drop itself has to refuse too, as it can be called without asking canDropMimeData first.
    EXPECT_FALSE(Model->dropMimeData(lCatDrag.get(), Qt::MoveAction, r.Row, 0, r.Parent));
  }
  QMimeData lFiles;
  lFiles.setUrls({QUrl::fromLocalFile(Temp.Path())});
  // Other would accept a bookmark here, so the refusal is due to the data: file URLs are not a
  // dragged bookmark.
  EXPECT_FALSE(Model->canDropMimeData(&lFiles, Qt::MoveAction, -1, 0, Entry(QStringLiteral("Other"))));
  EXPECT_EQ(Level(), QStringLiteral("Cat,b1,b2,Other"));

  // Onto a category: its last entry, loading its level first.
  std::vector<QModelIndex> lMoved;
  QObject::connect(Model.get(), &TBookmarkModel::BookmarkMoved, [&](const QModelIndex &i) { lMoved.push_back(i); });
  EXPECT_TRUE(Model->dropMimeData(Drag(Entry(QStringLiteral("b1"))).get(), Qt::MoveAction, -1, 0,
                                  Entry(QStringLiteral("Other"))));
  // One move gives one signal, and it carries the entry's index at its new place, not the old one.
  ASSERT_EQ(lMoved.size(), 1u);
  EXPECT_EQ(lMoved[0], Entry(QStringLiteral("Other/b1")));
  EXPECT_EQ(Level(Entry(QStringLiteral("Other"))), QStringLiteral("o1,b1"));
  // Onto a bookmark: before it; at a row: there.
  EXPECT_TRUE(Model->dropMimeData(Drag(Entry(QStringLiteral("b2"))).get(), Qt::MoveAction, -1, 0,
                                  Entry(QStringLiteral("Cat/in1"))));
  EXPECT_EQ(Level(Entry(QStringLiteral("Cat"))), QStringLiteral("Sub,b2,in1"));
  // The row counts the dragged entry while it is still in place. In Sub,b2,in1 the gap 3 is the
  // end; once Sub is taken out it lands at index 2, giving b2,in1,Sub.
  EXPECT_TRUE(Model->dropMimeData(Drag(Entry(QStringLiteral("Cat/Sub"))).get(), Qt::MoveAction, 3, 0,
                                  Entry(QStringLiteral("Cat"))));
  EXPECT_EQ(Level(Entry(QStringLiteral("Cat"))), QStringLiteral("b2,in1,Sub"));
  // A category moved out, its level along.
  EXPECT_TRUE(Model->dropMimeData(Drag(Entry(QStringLiteral("Cat/Sub"))).get(), Qt::MoveAction, 0, 0, {}));
  EXPECT_EQ(Level(), QStringLiteral("Sub,Cat,Other"));
  EXPECT_EQ(Level(Entry(QStringLiteral("Sub"))), QStringLiteral("deep"));
  // The level dropped into is numbered from 1 again. Cat and Other had kept gaps between their
  // positions after b1 and b2 left.
  EXPECT_EQ(Stored(-1), QStringLiteral("Sub:1,Cat:2,Other:3"));
  EXPECT_EQ(Stored(lCat), QStringLiteral("b2:1,in1:2"));
  EXPECT_EQ(Stored(lOther), QStringLiteral("o1:1,b1:2"));

  Reopen();
  EXPECT_EQ(Level(), QStringLiteral("Sub,Cat,Other"));
  EXPECT_EQ(Level(Entry(QStringLiteral("Cat"))), QStringLiteral("b2,in1"));
  EXPECT_EQ(Level(Entry(QStringLiteral("Sub"))), QStringLiteral("deep"));
}

TEST_F(Bookmarks, FailedRenumberingChangesNothing)
{
  Insert(-1, 2, false, QStringLiteral("a"), Temp.Path());
  Insert(-1, 1, false, QStringLiteral("b"), Temp.Path());
  Fill();
  // The trigger refuses position 2 to any entry, even one that has it already. Numbering two
  // entries therefore fails partway, after position 1 could be written.
  Db().ExecSQL("CREATE TRIGGER NoNumbers BEFORE UPDATE OF SortID ON FolderBookmarks WHEN NEW.SortID = 2 "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  EXPECT_THROW(Model->SaveNodeSortingOrder({}), ESQLiteError);
  EXPECT_EQ(Stored(-1), QStringLiteral("b:1,a:2"));
  // The exception must not leave a transaction open, or later writes would end up inside it.
  EXPECT_FALSE(Db().InTransaction());
  // Moving b to the end would store a:1 and b:2, and the trigger stops b. Without a rollback a:1
  // would remain beside b:1. The tree must go back as well, so that it still shows b before a like
  // the table.
  EXPECT_THROW(Model->dropMimeData(Drag(Entry(QStringLiteral("b"))).get(), Qt::MoveAction, 2, 0, {}), ESQLiteError);
  EXPECT_EQ(Level(), QStringLiteral("b,a"));
  EXPECT_EQ(Stored(-1), QStringLiteral("b:1,a:2"));
}

// ---- the panel

TEST_F(Bookmarks, PanelBoxesAndOpening)
{
  // The panel has a model of its own; the fixture's Model plays no part here, though both work on
  // the same database.
  TFrameBookmarks lPanel;
  QStringList lOpened;
  int lShown = 0;
  lPanel.OnOpenFolder = [&](const QString &f) { lOpened << f; };
  lPanel.OnShowPanel = [&] { ++lShown; };
  const QString lHere = Dir(QStringLiteral("here")), lGone = Temp.File(QStringLiteral("gone"));
  lPanel.ShownFolder = [&] { return lHere; };
  lPanel.show();

  // A missing folder is not bookmarked.
  Dialogs.Push(mrOk);
  // The answer to the message box is queued beforehand, since the call returns only after the box
  // has been answered.
  lPanel.CreateNewBookmark(false, lGone);
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Msg,
            QStringLiteral("Cannot create folder bookmark. Folder ") + lGone + QStringLiteral(" does not exist."));
  EXPECT_EQ(Count("FolderBookmarks"), 0);

  lPanel.ActionBookmarkCurrentFolder->trigger();
  // Both attempts asked for the panel to be shown, the refused one included.
  EXPECT_EQ(lShown, 2);
  // The new bookmark becomes the current entry, which is what OpenSelectedBookmark acts on next.
  EXPECT_EQ(lPanel.BookmarksTree->currentIndex().data().toString(), QStringLiteral("here"));
  lPanel.OpenSelectedBookmark();
  EXPECT_EQ(lOpened, QStringList{lHere});

  QDir(lHere).removeRecursively();
  Dialogs.Push(mrOk);
  lPanel.OpenSelectedBookmark();
  ASSERT_EQ(Dialogs.Asked.size(), 2u);
  EXPECT_EQ(Dialogs.Asked[1].Msg, QStringLiteral("Bookmark folder \"") + lHere + QStringLiteral(" \"does not exist."));
  // Still the one opening from before: the folder is checked at the moment of opening, and
  // OnOpenFolder is not called for a missing one.
  EXPECT_EQ(lOpened.size(), 1);

  // A new category goes into the focused bookmark's level, its name edited at once.
  lPanel.ActionNewCategory->trigger();
  EXPECT_EQ(lPanel.BookmarksTree->currentIndex().data().toString(), QStringLiteral("New Category"));
  EXPECT_TRUE(lPanel.BookmarksTree->Editing());
  const QModelIndex lCategory = lPanel.BookmarksTree->currentIndex();
  // Moves the bookmark "here" into the new category, so that deleting the category has to be
  // refused.
  lPanel.Model->dropMimeData(std::unique_ptr<QMimeData>(lPanel.Model->mimeData({lPanel.Model->index(0, 0)})).get(),
                             Qt::MoveAction, -1, 0, lCategory);
  lPanel.BookmarksTree->setCurrentIndex(lCategory);
  Dialogs.Push(mrOk);
  lPanel.DeleteSelectedBookmark();
  ASSERT_EQ(Dialogs.Asked.size(), 3u);
  EXPECT_EQ(Dialogs.Asked[2].Msg, QStringLiteral("Cannot delete bookmark. The bookmark category is not empty. "
                                                 "Delete the subitems first."));
  // The bookmark and its category are both still stored.
  EXPECT_EQ(Count("FolderBookmarks"), 2);
  // Opening a category opens or closes it.
  lPanel.OpenSelectedBookmark();
  EXPECT_TRUE(lPanel.BookmarksTree->isExpanded(lCategory));
  lPanel.OpenSelectedBookmark();
  EXPECT_FALSE(lPanel.BookmarksTree->isExpanded(lCategory));
  // Wording and order are compared exactly, so a change to the context menu has to be made here
  // too.
  const QStringList kMenu = {"Open",  "Bookmark Current Folder", "New Category", "", "Rename", "Sort Level by Name", "",
                             "Delete"};
  QStringList lMenu;
  for (QAction *a : lPanel.PopupBookmarks->actions())
    lMenu << a->text();
  EXPECT_EQ(lMenu, kMenu);
  EXPECT_EQ(lPanel.PopupBookmarks->defaultAction(), lPanel.ActionOpen);
}
