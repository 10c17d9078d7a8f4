// The explorer's details grid on real folders of JPEG files: its rows, the
// filter, the column commands, the chosen metadata columns, the stored
// layout, renaming, and the thumbnail info-text commands.

#include "ExplorerWindowFixture.h"

#include "core/ListInfoText.h"
#include "core/twshared/TwRenameSelection.h"
#include "database/SQLiteQt.h"
#include "explorer/GridModel.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>

namespace {

// Shows a real folder in the details grid, acts on it through the window's commands, model edits
// or direct calls, and checks cells, captions, files and stored settings. OpenGrid builds the
// folder, opens the window, sets the options and then shows the folder. Folders take the first
// rows, so rows 0 to 2 are a, b and c, and p000.jpg starts at row 3. Settings a test wants read at
// opening have to be stored before OpenGrid, and the layout is written back by Close.
class ExplorerGrid : public ExplorerWindow {
protected:
  // Three subfolders and five pictures, subfolders shown, in the grid.
  TFormImageExplorer &OpenGrid()
  {
    fFolder = Folder(QStringLiteral("grid"), 5);
    for (const char *s : {"a", "b", "c"})
      Folder(QStringLiteral("grid/") + QLatin1String(s), 0);
    TFormImageExplorer &e = Open(); // reads the stored options
    // Set after Open, because values set earlier would be replaced by the stored ones.
    Settings.ShowSubFolders = true;
    Settings.ImageViewType = ivtGrid;
    // "Title 1 only": the info text asks for no metadata columns.
    ImageExplorerInfoTexts->Reset();
    ImageExplorerInfoTexts->SetSelectedIndex(1);
    // Column choices left in these files would add metadata columns and shift the counts that the
    // tests rely on.
    QFile::remove(Settings.GridEXIFColumnsFile);
    QFile::remove(Settings.GridIPTCColumnsFile);
    // The tables are rebuilt after the choices above and before a folder is loaded, so that their
    // columns match those choices.
    DataModIE->RecreateMemTables();
    Show(fFolder);
    return e;
  }
  // Goes through the display role, so a test sees the text a user would; a cell without a value
  // gives an empty string.
  QString Cell(int aRow, int aColumn)
  {
    return fExplorer->GridModel->data(fExplorer->GridModel->index(aRow, aColumn), Qt::DisplayRole).toString();
  }
  // Walks the columns by logical index, so the gc constants still fit after columns have been
  // moved in the header.
  QStringList Captions()
  {
    QStringList r;
    for (int c = 0; c < fExplorer->GridModel->columnCount(); ++c)
      r << fExplorer->GridModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return r;
  }
  // Finds the menu entry by its text and returns null when there is none, so callers that assert
  // on the pointer get a clear failure.
  QAction *ColumnCommand(const QString &aCaption)
  {
    for (QAction *a : fExplorer->MenuGridColumns->actions())
      if (a->text() == aCaption)
        return a;
    return nullptr;
  }
  // Filled by OpenGrid, so it is empty before that call.
  QString fFolder;
};

TEST_F(ExplorerGrid, ShowsFoldersThenPicturesNumberedFromOne)
{
  TFormImageExplorer &e = OpenGrid();
  ASSERT_TRUE(e.Grid->isVisible());
  // Three folders and five pictures.
  ASSERT_EQ(e.GridModel->rowCount(), 8);
  EXPECT_EQ((QStringList{Cell(0, gcName), Cell(1, gcName), Cell(2, gcName), Cell(3, gcName)}),
            (QStringList{"a", "b", "c", "p000.jpg"}));
  // The number counts pictures only: row 3 is 1 and row 7 is 5, while the folder rows stay blank.
  EXPECT_EQ(Cell(3, gcFileNumber), QStringLiteral("1"));
  EXPECT_EQ(Cell(7, gcFileNumber), QStringLiteral("5"));
  EXPECT_EQ(Cell(0, gcFileNumber), QString());
  EXPECT_EQ(Cell(0, gcSize), QString()) << "folders have no size";
  EXPECT_EQ(Cell(3, gcWidth), QStringLiteral("64")) << "read from the file when the model has no size";
  EXPECT_EQ(Cell(3, gcHeight), QStringLiteral("48"));
  EXPECT_EQ(e.GetItemsCount(), 8);
  EXPECT_EQ(e.GetFocusedIDFromGUI(), e.GridModel->Row(0).ID) << "the top row is focused";

  // The explorer's moves and lists work on the grid's rows.
  EXPECT_TRUE(e.SelectNextImage()) << "past the folders";
  EXPECT_EQ(e.GetFocusedFileName(), fFolder + QStringLiteral("/p000.jpg"));
  EXPECT_TRUE(e.SelectNextImage());
  EXPECT_EQ(e.SelectedImageFileName(), fFolder + QStringLiteral("/p001.jpg"));
  // Two moves from row 0 lead to row 3 and then to row 4, so the one selected ID belongs to
  // p001.jpg.
  EXPECT_EQ(e.GetSelectedImagesIDs(), QList<int32_t>{e.GridModel->Row(4).ID});
  QStringList lFiles;
  e.GetFileList(lFiles, false, false, false);
  // The list holds the five pictures; the three folders on display are left out.
  EXPECT_EQ(lFiles.size(), 5);
}

TEST_F(ExplorerGrid, TheFilterHidesRowsButCountsThem)
{
  TFormImageExplorer &e = OpenGrid();
  e.EditSearch->setText(QStringLiteral("p003"));
  e.FilterFiles();
  EXPECT_EQ(e.GridModel->rowCount(), 8);
  // The model keeps its eight rows while the item count covers the rows still visible: 3 folders +
  // 1 picture = 4.
  EXPECT_EQ(e.GetItemsCount(), 4) << "three folders and the one picture shown";
  int lHidden = 0;
  for (int r = 0; r < e.GridModel->rowCount(); ++r)
    lHidden += e.Grid->isRowHidden(r, {}) ? 1 : 0;
  EXPECT_EQ(lHidden, 4);
  // The matching picture moves up to the first row after the folders and is numbered from 1 again,
  // so hidden pictures leave no gap.
  EXPECT_EQ(Cell(3, gcName), QStringLiteral("p003.jpg"));
  EXPECT_EQ(Cell(3, gcFileNumber), QStringLiteral("1"));
}

TEST_F(ExplorerGrid, EachFolderOpensInItsOwnStoredOrder)
{
  TFormImageExplorer &e = OpenGrid();
  // Reverses the order of the folder now shown. The other folder is made afterwards and must not
  // inherit it.
  e.SetReversedSorting(true);
  const QString lOther = Folder(QStringLiteral("other"), 3);
  const auto lNames = [&] {
    QStringList r;
    for (int i = 0; i < e.GridModel->rowCount(); ++i)
      r << Cell(i, gcName);
    return r.join(QLatin1Char(' '));
  };
  // Each opening shows the new folder's rows in its order, the top row focused.
  const struct {
    QString Folder;
    const char *Rows;
  } kCases[] = {
      {lOther, "p000.jpg p001.jpg p002.jpg"},
      {fFolder, "a b c p004.jpg p003.jpg p002.jpg p001.jpg p000.jpg"},
      {lOther, "p000.jpg p001.jpg p002.jpg"},
  };
  // The visits alternate, so an order carried over from the previous folder would show up.
  // Reversing turns the pictures round but leaves a b c as they are.
  for (const auto &c : kCases) {
    e.ChangeImageFolder(c.Folder, false);
    EXPECT_EQ(lNames(), QLatin1String(c.Rows)) << qPrintable(c.Folder);
    EXPECT_EQ(e.GetFocusedIDFromGUI(), e.GridModel->Row(0).ID) << qPrintable(c.Folder);
    // FolderRows is also the row of the first picture: 0 in the other folder, 3 in this one.
    EXPECT_EQ(Cell(e.GridModel->FolderRows(), gcFileNumber), QStringLiteral("1"));
  }
}

TEST_F(ExplorerGrid, TitlesShowOnOneLineAndEvenRowsAreStriped)
{
  TFormImageExplorer &e = OpenGrid();
  const int32_t lID = e.GridModel->Row(3).ID;
  // As Windows programs, Kelno's IPTC window and old Macs break lines.
  for (const char *lBreak : {"\r\n", "\n", "\r"}) {
    // Binds the text to :t for the statement below, which uses it for both columns.
    AddParam(*DataModIE->SQLiteDatabase, "t", QStringLiteral("first line") + QLatin1String(lBreak) + "second line");
    DataModIE->SQLiteDatabase->ExecSQL("UPDATE Files SET Title1=:t, Link=:t WHERE ID=" + std::to_string(lID));
    // The update goes straight to the database, so the row in memory has to be loaded again before
    // the cells can show it.
    DataModIE->LoadMemImageInfo(lID, true);
    // CR LF has to give one space, not two. The break is printed in hex on failure because its
    // characters would not be visible.
    EXPECT_EQ(Cell(3, gcTitle1), QStringLiteral("first line second line")) << QByteArray(lBreak).toHex().data();
    EXPECT_EQ(Cell(3, gcLink), QStringLiteral("first line second line")) << QByteArray(lBreak).toHex().data();
  }

  e.resize(1000, 600);
  // Selected and current rows are painted with their own colours, which would hide the stripes.
  e.Grid->clearSelection();
  e.Grid->setCurrentIndex({});
  // Lets the new size and the cleared selection take effect before the picture is taken.
  QCoreApplication::processEvents();
  const QImage lShot = e.Grid->viewport()->grab().toImage();
  const auto lRowColour = [&](int aRow) {
    const QRect r = e.Grid->visualRect(e.GridModel->index(aRow, gcFileType));
    // Samples three pixels short of the cell's right edge at mid height, away from the text. In a
    // cell 100 wide starting at 0 the centre is 49, and 49 + 50 - 3 gives 96.
    return QColor(lShot.pixel(r.center() + QPoint(r.width() / 2 - 3, 0)));
  };
  // Even is counted from zero, so the first and third rows carry the stripe.
  EXPECT_EQ(lRowColour(0), kGridEvenRowColor);
  EXPECT_EQ(lRowColour(2), kGridEvenRowColor);
  EXPECT_NE(lRowColour(1), kGridEvenRowColor);
}

TEST_F(ExplorerGrid, ShowingTheJPEGCommentColumnRereadsTheFolderAndPixelsDoesNot)
{
  TFormImageExplorer &e = OpenGrid();
  TBitmap32 b(16, 16);
  TJpegMarkers lMarkers;
  lMarkers.Comments << QByteArray("a comment");
  // Written after the folder was shown, so the grid does not know the file. It works as a probe:
  // the row count rises from 8 to 9 only if the folder is read again.
  EncodeJpeg(fFolder + QStringLiteral("/zz.jpg"), b, 80, lMarkers);

  QAction *lPixels = ColumnCommand(QStringLiteral("Pixels"));
  ASSERT_TRUE(lPixels && lPixels->isChecked());
  // Hiding a column needs no new data, so the unknown file must stay unknown.
  lPixels->trigger();
  EXPECT_FALSE(e.GridColumnVisible(gcPixels));
  EXPECT_EQ(e.GridModel->rowCount(), 8) << "no refresh";

  QAction *lComment = ColumnCommand(QStringLiteral("JPEG Comment"));
  ASSERT_TRUE(lComment && !lComment->isChecked()) << "hidden at first";
  // The comments have to be read from the files themselves, so switching this column on makes the
  // folder load once more.
  lComment->trigger();
  EXPECT_TRUE(lComment->isChecked());
  EXPECT_TRUE(e.JPEGCommentRequired());
  ASSERT_EQ(e.GridModel->rowCount(), 9) << "the folder was read again";
  // zz.jpg sorts behind p004.jpg, which puts it in the last row, 8.
  EXPECT_EQ(Cell(8, gcName), QStringLiteral("zz.jpg"));
  EXPECT_EQ(Cell(8, gcJPEGComment), QStringLiteral("a comment"));
}

TEST_F(ExplorerGrid, ChosenExifColumnsAreWrittenAndEndTheGrid)
{
  TFormImageExplorer &e = OpenGrid();
  // Everything from gcFirstMetadata on is a metadata column, and DateTime is there before anything
  // has been chosen.
  EXPECT_EQ(Captions().mid(gcFirstMetadata), QStringList{QStringLiteral("DateTime (EXIF)")});
  QStringList lOffered;
  // Takes the place of the selection dialog. The list comes in with the current fields and goes
  // out with the chosen ones; returning true accepts it.
  e.AskMetadataColumns = [&](QStringList &aFields, const QString &, TDBCustomExifFieldType aKind) {
    lOffered = aFields;
    EXPECT_EQ(aKind, dbftExif);
    aFields = QStringList{QStringLiteral("ExposureTime"), QStringLiteral("FNumber")};
    return true;
  };
  e.ActionSelectEXIFColumns->trigger();
  EXPECT_EQ(lOffered, QStringList{QStringLiteral("DateTime")});
  QFile f(Settings.GridEXIFColumnsFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // One field name per line, each ended by CR LF, the last one too.
  EXPECT_EQ(f.readAll(), QByteArray("ExposureTime\r\nFNumber\r\n"));
  // The chosen fields come first in the order given, and DateTime stays at the end although the
  // choice left it out.
  EXPECT_EQ(Captions().mid(gcFirstMetadata), (QStringList{"ExposureTime (EXIF)", "FNumber (EXIF)", "DateTime (EXIF)"}));
  // With two chosen columns, offset 2 is DateTime, which keeps a standard width after being pushed
  // along.
  EXPECT_EQ(e.Grid->header()->sectionSize(gcFirstMetadata + 2), kGridMetadataWidth);
  EXPECT_EQ(e.GridModel->rowCount(), 8) << "the folder shows again";

  // A cancelled choice changes nothing.
  e.AskMetadataColumns = [](QStringList &aFields, const QString &, TDBCustomExifFieldType) {
    // The list is emptied before the refusal, so the test would notice if it were used in spite of
    // the false result.
    aFields.clear();
    return false;
  };
  e.ActionSelectIPTCColumns->trigger();
  // Still the two chosen fields and DateTime.
  EXPECT_EQ(Captions().size(), gcFirstMetadata + 3);
}

TEST_F(ExplorerGrid, TheStoredLayoutIsTakenOnlyWithinRange)
{
  {
    // The store lives in a block of its own and is flushed, so the values are in place before the
    // window opens and reads them.
    TSettingsStore s;
    const QString k = QString::fromLatin1(kOptionsGridKey);
    s.WriteInteger(k, QStringLiteral("column_Size_position"), 20);
    s.WriteInteger(k, QStringLiteral("column_Name_width"), 5);
    s.WriteInteger(k, QStringLiteral("column_Title 1_width"), 222);
    s.WriteInteger(k, QStringLiteral("column_Title 2_position"), 0);
    s.WriteBool(k, QStringLiteral("column_Link_visible"), false);
    s.Flush();
  }
  TFormImageExplorer &e = OpenGrid();
  const QHeaderView *h = e.Grid->header();
  // A range and not an exact position, because Title 2 moves to the front and pushes the columns
  // behind it one place to the right.
  EXPECT_LE(h->visualIndex(gcSize), 2) << "position 20 of 15 columns is ignored";
  EXPECT_EQ(h->sectionSize(gcName), 150) << "below the Name column's minimum";
  EXPECT_EQ(h->sectionSize(gcTitle1), 222);
  EXPECT_EQ(h->visualIndex(gcTitle2), 0);
  // The stored flag has to reach both the header and the check mark in the menu.
  EXPECT_FALSE(e.GridColumnVisible(gcLink));
  EXPECT_FALSE(ColumnCommand(QStringLiteral("Link"))->isChecked());

  // At the end the layout is stored; the file number column under the empty name.
  Close();
  const TSettingsStore s;
  const QString k = QString::fromLatin1(kOptionsGridKey);
  int32_t v = 0;
  // The result code is asserted before v is looked at, since v is used for both reads and could
  // still hold the earlier number.
  ASSERT_EQ(s.ReadInteger(k, QStringLiteral("column__width"), v), TSettingsStore::rrOk);
  EXPECT_EQ(v, 35);
  ASSERT_EQ(s.ReadInteger(k, QStringLiteral("column_Title 1_width"), v), TSettingsStore::rrOk);
  EXPECT_EQ(v, 222);
  // Metadata columns are stored by caption as well, with the "(EXIF)" ending as part of the key.
  EXPECT_TRUE(s.ValueExists(k, QStringLiteral("column_DateTime (EXIF)_position")));
}

TEST_F(ExplorerGrid, EditingANameRenamesTheFile)
{
  TFormImageExplorer &e = OpenGrid();
  const QModelIndex i = e.GridModel->index(3, gcName);
  // The file takes the name once the editor's commit is over.
  e.GridModel->setData(i, QStringLiteral("renamed.jpg"), Qt::EditRole);
  // The rename happens after setData has returned, so the test waits for the file and does not
  // look at once.
  EXPECT_TRUE(WaitFor([&] { return QFile::exists(fFolder + QStringLiteral("/renamed.jpg")); }));
  EXPECT_FALSE(QFile::exists(fFolder + QStringLiteral("/p000.jpg")));
  // The renamed picture keeps row 3; the grid is not sorted again under the user.
  EXPECT_EQ(Cell(3, gcName), QStringLiteral("renamed.jpg"));
  // A name taken already: refused, nothing lost.
  fDialogs.Push(mrOk);
  e.GridModel->setData(e.GridModel->index(4, gcName), QStringLiteral("renamed.jpg"), Qt::EditRole);
  ASSERT_TRUE(WaitFor([&] { return !fDialogs.Asked.empty(); }));
  EXPECT_TRUE(fDialogs.Asked.back().Msg.contains(QStringLiteral("already exists")));
  EXPECT_TRUE(QFile::exists(fFolder + QStringLiteral("/p001.jpg")));
  // The cell shows the old name again, so grid and disk still agree after the refusal.
  EXPECT_EQ(Cell(4, gcName), QStringLiteral("p001.jpg"));
  EXPECT_FALSE(e.GridModel->flags(e.GridModel->index(4, gcTitle1)) & Qt::ItemIsEditable);
  // A name that leads out of the folder goes back, and the user is told why.
  for (const char *lName : {"../escaped.jpg", "sub/p.jpg", ".."}) {
    fDialogs.Push(mrOk);
    // The count is taken before the edit, because dialogs from earlier rounds remain in the list
    // and only a higher count shows that a new one was asked.
    const size_t lAsked = fDialogs.Asked.size();
    e.GridModel->setData(e.GridModel->index(4, gcName), QString::fromUtf8(lName), Qt::EditRole);
    ASSERT_TRUE(WaitFor([&] { return fDialogs.Asked.size() > lAsked; })) << lName;
    EXPECT_EQ(fDialogs.Asked.back().Msg, NameRefusal(QString::fromUtf8(lName)));
    EXPECT_TRUE(fDialogs.Asked.back().Msg.startsWith(QStringLiteral("\"%1\" cannot be used as a name").arg(lName)));
    EXPECT_EQ(Cell(4, gcName), QStringLiteral("p001.jpg"));
  }
  // Where "../escaped.jpg" would have landed, one level above the grid folder.
  EXPECT_FALSE(QFile::exists(fTemp.File(QStringLiteral("escaped.jpg"))));
  EXPECT_TRUE(QFile::exists(fFolder + QStringLiteral("/p001.jpg")));
}

TEST_F(ExplorerGrid, CheckBoxesStoreTheMark)
{
  TFormImageExplorer &e = OpenGrid();
  // Row 5 is the third picture, p002.jpg, after the three folders.
  const QModelIndex i = e.GridModel->index(5, gcName);
  ASSERT_EQ(e.GridModel->data(i, Qt::CheckStateRole).toInt(), Qt::Checked);
  // With nothing selected, the change can concern no row but the one addressed by the index.
  e.Grid->clearSelection();
  e.GridModel->setData(i, Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(e.GridModel->data(i, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  QStringList lChecked;
  e.GetCheckedFileList(lChecked, false);
  // Five pictures start out checked and one mark is removed, which leaves four; folders are not
  // counted.
  EXPECT_EQ(lChecked.size(), 4);
  EXPECT_FALSE(lChecked.contains(QStringLiteral("p002.jpg")));
}

TEST_F(ExplorerGrid, ShowingInfoTextsLeavesTheGridAndSelectingOneShowsIt)
{
  TFormImageExplorer &e = OpenGrid();
  // Starts from texts switched off and the grid on show, so the command has both to change.
  Settings.ShowThumbnailInfoText = false;
  e.ActionShowInfoText->trigger(); // Ctrl+T
  EXPECT_TRUE(Settings.ShowThumbnailInfoText);
  EXPECT_EQ(Settings.ImageViewType, ivtThumbs);
  EXPECT_TRUE(e.ActionShowInfoText->isChecked());

  ImageExplorerInfoTexts->Reset();
  ImageExplorerInfoTexts->AddInfoText(QStringLiteral("Mine"))->SetText(QStringLiteral("<FileIndex>|<filename>"));
  // The entries are built when the menu is about to show, so the signal is sent by hand in place
  // of opening the menu.
  emit e.MenuSelectInfoText->aboutToShow();
  // The number in the object name is the index of the text: the one just added comes after indexes
  // 0 and 1.
  QAction *lMine = e.MenuSelectInfoText->findChild<QAction *>(QStringLiteral("ThumbnailInfoMenuItem2"));
  ASSERT_NE(lMine, nullptr);
  EXPECT_EQ(lMine->text(), QStringLiteral("Mine"));
  EXPECT_FALSE(lMine->isChecked());
  lMine->trigger();
  EXPECT_EQ(ImageExplorerInfoTexts->SelectedIndex(), 2);
  ASSERT_TRUE(LoadDone());
  const TThumbItems &lItems = e.ThumbView->Items();
  QString lText;
  // Asks the view's handler for the text directly, without painting. A folder gets a fixed text
  // and not the chosen template.
  e.ThumbView->OnGetInfoText(e.ThumbView, lItems[0], lText);
  EXPECT_EQ(lText, QStringLiteral("Folder\nName: a"));
  e.ThumbView->OnGetInfoText(e.ThumbView, lItems[3], lText);
  // Item 3 is the first picture, so <FileIndex> gives 1 and not its position in the view.
  EXPECT_EQ(lText, QStringLiteral("1|p000.jpg"));

  int lEdits = 0;
  // Replaces the editor window and changes the selected template as a user would, which here
  // brings in an EXIF field not used before.
  e.RunInfoTextEditor = [&] {
    ++lEdits;
    ImageExplorerInfoTexts->GetSelected()->SetText(QStringLiteral("<exif field=Model>"));
  };
  e.ActionEditInfoText->trigger();
  EXPECT_EQ(lEdits, 1);
  QStringList lFields;
  // Asked after the edit, so the field can be in the list only if the command took the changed
  // template into account.
  DataModIE->GetEXIFFieldNames(lFields);
  EXPECT_TRUE(lFields.contains(QStringLiteral("Model"))) << "the template's fields become model columns";
}

} // namespace
