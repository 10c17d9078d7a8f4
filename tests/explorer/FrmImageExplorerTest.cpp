// The explorer window: showing folders, history, status bar, placement.

#include "ExplorerWindowFixture.h"
#include "core/FormOptions.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/commandline.h"
#include "core/twshared/FrmProgress.h"
#include "core/twshared/TwElidedLabelUI.h"
#include "core/twshared/TwUserInterfaceThread.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "database/ThumbnailCache.h"
#include "designer/FrmMain.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/JpegCodec.h"
#include "imaging/twImageViewer/twImageLoader.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

TEST_F(ExplorerWindow, OpensTheCommandLineFolderAndShowsItsPictures)
{
  CommandLineFolder = Folder(QStringLiteral("start"), 3);
  TFormImageExplorer &e = Open();
  Show();
  EXPECT_EQ(e.CurrentFolder().FullName, fTemp.File(QStringLiteral("start")));
  EXPECT_EQ(CommandLineFolder, e.CurrentFolder().FullName) << "kept to stand in for a folder that goes";
  ASSERT_EQ(e.ThumbView->Items().Count(), 3);
  EXPECT_EQ(e.ThumbView->Selected(), e.ThumbView->Items()[0]) << "the first item is selected";
  EXPECT_TRUE(e.StatusItems[TFormImageExplorer::siCount]->text().startsWith(QStringLiteral("3 items (")));
  EXPECT_EQ(e.StatusItems[TFormImageExplorer::siName]->text(), QStringLiteral("p000.jpg"));
  EXPECT_EQ(e.StatusItems[TFormImageExplorer::siImageInfo]->text().left(7), QStringLiteral("64 x 48"));
  EXPECT_EQ(e.FolderHistory(), QStringList{e.CurrentFolder().FullName});
  EXPECT_TRUE(e.windowTitle().endsWith(QStringLiteral(" - ") + e.CurrentFolder().FullName));
  EXPECT_TRUE(LoadDone());
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(e.ThumbView->Items()[i]->HasThumbnail());
}

// What a save cut off by a crash left beside the pictures goes when the
// folder is shown, named in the log; the folder's other hidden files stay,
// also those whose names look like ours.
TEST_F(ExplorerWindow, ShowingAFolderRemovesStaleSaveLeftovers)
{
  const QString lFolder = Folder(QStringLiteral("left"), 2);
  const QString lLeftover = WriteKilledSaveLeftover(lFolder + QStringLiteral("/p000.jpg"));
  const QString lOwn = fTemp.Write(QStringLiteral("left/.notes"), "mine");
  ASSERT_TRUE(AgeFile(lOwn));
  const QStringList lLookAlikes = WriteLookAlikeFiles(lFolder);
  TFormImageExplorer &e = Open();
  Show(lFolder);
  EXPECT_EQ(e.CurrentFolder().FullName, lFolder);
  EXPECT_EQ(QFileInfo::exists(lLeftover), !KeepsTemporaryMarks(lFolder));
  for (const QString &f : lLookAlikes + QStringList{lOwn})
    EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
  EXPECT_EQ(e.ThumbView->Items().Count(), 2);
}

TEST_F(ExplorerWindow, OneItemShowsNoSizeAndAnEmptyFolderNoItems)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("one"), 1));
  EXPECT_EQ(e.StatusItems[TFormImageExplorer::siCount]->text(),
            QStringLiteral("1 item, 1 selected (%1)").arg(FormatFileSize(e.ThumbView->Items()[0]->FileSize())));
  QDir().mkpath(fTemp.File(QStringLiteral("empty")));
  e.ChangeImageFolder(fTemp.File(QStringLiteral("empty")), false);
  EXPECT_EQ(e.StatusItems[TFormImageExplorer::siCount]->text(), QStringLiteral("No Items"));
  EXPECT_FALSE(e.StatusItems[TFormImageExplorer::siName]->isVisible());
}

// A file name is shown as it is, never read as markup.
TEST_F(ExplorerWindow, AFileNameThatLooksLikeMarkupStaysText)
{
  const QString lFolder = Folder(QStringLiteral("markup"), 1);
  ASSERT_TRUE(
      QFile::rename(lFolder + QStringLiteral("/p000.jpg"), lFolder + QStringLiteral("/Caf\u00e9 <b> terrace.jpg")));
  TFormImageExplorer &e = Open();
  Show(lFolder);
  const QLabel *lName = e.StatusItems[TFormImageExplorer::siName];
  EXPECT_TRUE(lName->text().contains(QStringLiteral("<b>")));
  EXPECT_EQ(lName->textFormat(), Qt::PlainText);
}

// In debug mode the name carries the folder model's keys of the focused
// item, its row and sort ids included, not its place in the list.
TEST_F(ExplorerWindow, TheDebugStatusShowsTheFocusedItemsModelKeys)
{
  const QString lFolder = Folder(QStringLiteral("debug"), 2);
  Folder(QStringLiteral("debug/sub"), 0);
  TFormImageExplorer &e = Open();
  Show(lFolder);
  e.SetShowSubFolders(true);
  struct TDebug {
    TDebug() { DebugMode = true; }
    ~TDebug() { DebugMode = false; }
  } lDebug;
  // Distinct sort ids that differ from the list positions.
  fModel->SQLiteDatabase->ExecSQL("UPDATE Files SET SortID = ID * 10 + 7;");
  fModel->SQLiteDatabase->ExecSQL("UPDATE Folders SET SortID = 42;");
  const TThumbItems &lItems = e.ThumbView->Items();
  ASSERT_EQ(lItems.Count(), 3);
  for (int i = 0; i < lItems.Count(); ++i) {
    TThumbItem *lItem = lItems[i];
    e.ThumbView->SetFocusedItem(lItem);
    e.UpdateStatusbar();
    const QString lName = QFileInfo(lItem->FullFileName()).fileName();
    const QString lExpected =
        lItem->IsFolder
            ? QStringLiteral("%1 (ID:%2;  SortID:42)").arg(lName).arg(lItem->ID)
            : QStringLiteral("%1 (ID: %2;  RowID: %2;  SortID: %3)").arg(lName).arg(lItem->ID).arg(lItem->ID * 10 + 7);
    EXPECT_EQ(e.StatusItems[TFormImageExplorer::siName]->text().toStdString(), lExpected.toStdString());
  }
}

TEST_F(ExplorerWindow, FoldersComeFirstAndTheFilterSparesThem)
{
  const QString lFolder = Folder(QStringLiteral("mixed"), 3);
  Folder(QStringLiteral("mixed/Zeta"), 0);
  Folder(QStringLiteral("mixed/alpha"), 0);
  TFormImageExplorer &e = Open();
  Show(lFolder);
  e.SetShowSubFolders(true);
  const auto lCaptions = [&] {
    QStringList l;
    for (int i = 0; i < e.ThumbView->Items().Count(); ++i)
      l << e.ThumbView->Items()[i]->Caption() + QLatin1Char(':') + QString::number(e.ThumbView->Items()[i]->ImageIndex);
    return l;
  };
  EXPECT_EQ(lCaptions(), QStringList({"alpha:-1", "Zeta:-1", "p000.jpg:1", "p001.jpg:2", "p002.jpg:3"}));
  EXPECT_EQ(e.StatusItems[TFormImageExplorer::siCount]->text().left(8), QStringLiteral("5 items "));
  e.EditSearch->setText(QStringLiteral("p002"));
  emit e.EditSearch->returnPressed();
  EXPECT_EQ(lCaptions(), QStringList({"alpha:-1", "Zeta:-1", "p002.jpg:1"}));
}

TEST_F(ExplorerWindow, ANinthFolderPushesTheOldestOutOfTheHistory)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("f0"), 0));
  for (int i = 1; i <= 8; ++i)
    e.ChangeImageFolder(Folder(QStringLiteral("f%1").arg(i), 0), false);
  const QStringList lHistory = e.FolderHistory();
  ASSERT_EQ(lHistory.size(), 8);
  EXPECT_EQ(lHistory.first(), fTemp.File(QStringLiteral("f8")));
  EXPECT_FALSE(lHistory.contains(fTemp.File(QStringLiteral("f0"))));
  e.ChangeImageFolder(fTemp.File(QStringLiteral("f4")), false);
  EXPECT_EQ(e.FolderHistory(), lHistory) << "a folder present keeps its place";
  EXPECT_EQ(Settings.LastImageExplorerFolder, fTemp.File(QStringLiteral("f4")));
}

TEST_F(ExplorerWindow, AFolderChangeClearsTheFilter)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("a"), 4));
  e.EditSearch->setText(QStringLiteral("p001"));
  emit e.EditSearch->returnPressed();
  EXPECT_EQ(e.ThumbView->Items().Count(), 1);
  e.ChangeImageFolder(Folder(QStringLiteral("b"), 2), false);
  EXPECT_TRUE(e.EditSearch->text().isEmpty());
  EXPECT_EQ(e.ThumbView->Items().Count(), 2);
}

TEST_F(ExplorerWindow, ASecondFolderChangeDuringARefreshStoresNoHistory)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("first"), 1));
  const QString lSecond = Folder(QStringLiteral("second"), 1), lThird = Folder(QStringLiteral("third"), 1);
  // What a nested event loop delivers while the second folder's items are built.
  auto lFindFiles = e.ThumbView->OnFindFiles;
  e.ThumbView->OnFindFiles = [&](TTwThumbView *aSender, TThumbItems &aItems) {
    lFindFiles(aSender, aItems);
    e.ChangeImageFolder(lThird, false);
  };
  e.ChangeImageFolder(lSecond, false);
  EXPECT_FALSE(e.FolderHistory().contains(lSecond));
  EXPECT_FALSE(e.FolderHistory().contains(lThird)) << "dropped while the refresh ran";
  EXPECT_EQ(Settings.LastImageExplorerFolder, fTemp.File(QStringLiteral("first")));
  EXPECT_FALSE(e.SettingGUI);
}

// A close or a view change that comes while a refresh runs (from a question
// the refresh asked) runs no events of its own: the refresh below it gives
// up once it is back, and nothing else runs in between.
TEST_F(ExplorerWindow, ACloseOrViewChangeDuringARefreshRunsNoEvents)
{
  const struct {
    const char *Name;
    std::function<void(TFormImageExplorer &)> Ask;
  } kCases[] = {
      {"closing", [](TFormImageExplorer &e) { e.close(); }},
      {"a view change", [](TFormImageExplorer &e) { e.KillAllProcesses(); }},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TFormImageExplorer &e = Open();
    Show(Folder(QStringLiteral("first"), 1));
    const QString lSecond = Folder(QStringLiteral("second"), 1);
    int lOtherEvents = 0;
    auto lFindFiles = e.ThumbView->OnFindFiles;
    e.ThumbView->OnFindFiles = [&](TTwThumbView *aSender, TThumbItems &aItems) {
      lFindFiles(aSender, aItems);
      QMetaObject::invokeMethod(
          &e, [&lOtherEvents] { ++lOtherEvents; }, Qt::QueuedConnection);
      c.Ask(e);
      EXPECT_EQ(lOtherEvents, 0) << "an event ran inside";
    };
    e.ChangeImageFolder(lSecond, false);
    e.ThumbView->OnFindFiles = lFindFiles;
    EXPECT_FALSE(e.FolderHistory().contains(lSecond)) << "the refresh went on to its end";
    EXPECT_FALSE(e.SettingGUI);
    QCoreApplication::processEvents();
    EXPECT_EQ(lOtherEvents, 1);
    Close();
  }
}

// "Test Progressbar" counts from the main loop: Escape on its window is its
// Cancel (shown once, the count goes on), the window goes when the count
// ends, and the explorer may go first.
TEST_F(ExplorerWindow, TheProgressBarTestCountsWithoutWaiting)
{
  for (const bool lExplorerGone : {false, true}) {
    SCOPED_TRACE(lExplorerGone ? "the explorer freed" : "Escape");
    TFormImageExplorer &e = Open();
    Show(Folder(QStringLiteral("shown"), 1));
    QAction *lTest = nullptr;
    for (QAction *a : e.findChildren<QAction *>())
      if (a->text() == QStringLiteral("Test Progressbar"))
        lTest = a;
    ASSERT_NE(lTest, nullptr);
    fDialogs.Asked.clear();
    fDialogs.Push(mrOk);
    lTest->trigger();
    const QPointer<TFormProgress> lProgress = e.findChild<TFormProgress *>(QStringLiteral("TestProgressBar"));
    ASSERT_TRUE(lProgress && lProgress->isVisible()) << "the command returned with its window up";
    ASSERT_TRUE(WaitFor([&] { return lProgress->Position() >= 3; }));
    if (lExplorerGone) {
      Close();
      EXPECT_FALSE(lProgress);
      continue;
    }
    QTest::keyClick(lProgress, Qt::Key_Escape);
    EXPECT_TRUE(lProgress->Canceled());
    EXPECT_TRUE(lProgress->isVisible());
    ASSERT_TRUE(WaitFor([&] { return !lProgress; })) << "the count did not end";
    ASSERT_EQ(fDialogs.Asked.size(), 1u);
    EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("Canceled"));
    Close();
  }
}

TEST_F(ExplorerWindow, CtrlWheelStepsTheThumbnailSize)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("w"), 1));
  e.TrackBarThumbSize->setValue(60);
  const auto lWheel = [&](int aDelta) {
    QWheelEvent lEvent(QPointF(10, 10), e.ThumbView->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, aDelta),
                       Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(e.ThumbView, &lEvent);
  };
  lWheel(120);
  EXPECT_EQ(e.TrackBarThumbSize->value(), 85);
  EXPECT_EQ(Settings.ImageExplorerThumbnailWidth, 85);
  EXPECT_EQ(e.ThumbView->ThumbnailMinHeight(), 85);
  e.TrackBarThumbSize->setValue(60);
  lWheel(-120);
  EXPECT_EQ(e.TrackBarThumbSize->value(), 50);
}

TEST_F(ExplorerWindow, NewLabelDaysOutsideTheMenuCheckCustom)
{
  TFormImageExplorer &e = Open();
  e.SetNewLabelDays(14);
  EXPECT_TRUE(e.ActionNewLabelCustom->isChecked());
  e.SetNewLabelDays(7);
  EXPECT_FALSE(e.ActionNewLabelCustom->isChecked());
  EXPECT_TRUE(e.MenuNewIfYounger->actions().at(1)->isChecked());
  EXPECT_EQ(e.ThumbView->NewLabel().Days, 7);
}

TEST_F(ExplorerWindow, SidePanelWidthAtFirstShowing)
{
  FormSettings.ImageExplorerSidepanelWidth = 90;
  Open();
  Show(Folder(QStringLiteral("s"), 0));
  EXPECT_EQ(FormSettings.ImageExplorerSidepanelWidth, 100);
  Close();
  FormSettings.ImageExplorerWidth = 600;
  FormSettings.ImageExplorerSidepanelWidth = 550;
  Open();
  Show();
  EXPECT_EQ(FormSettings.ImageExplorerSidepanelWidth, 150);
}

TEST_F(ExplorerWindow, ClosedInFullScreenOpensMaximized)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("fs"), 0));
  e.SetFullScreen(true);
  EXPECT_TRUE(e.IsFullScreen());
  Close();
  EXPECT_TRUE(FormSettings.ImageExplorerFullScreen);
  EXPECT_FALSE(FormSettings.ImageExplorerMaximized);
  TFormImageExplorer &e2 = Open();
  Show();
  EXPECT_FALSE(e2.IsFullScreen());
  EXPECT_TRUE(e2.windowState() & Qt::WindowMaximized);
}

// A first start has no stored place: the window stands centred on its screen
// at two thirds of it, frame and all on screen. With both information panels
// open the pictures keep a whole row (the test screen is small).
TEST_F(ExplorerWindow, FirstStartIsCentredOnTheScreen)
{
  LoadFormOptions(); // nothing stored: the defaults
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("first"), 3));
  e.SetImageInfoPanelVisible(true);
  e.SetFolderInfoPanelVisible(true);
  ASSERT_TRUE(WaitFor([&] { return e.PanelFolderInfo->isVisible() && e.PanelImageInfo->isVisible(); }));
  QCoreApplication::processEvents();
  EXPECT_GE(e.ThumbView->ClientRect().height(), e.ThumbView->ItemHeight());
  const QRect lArea = e.screen()->availableGeometry();
  EXPECT_TRUE(lArea.contains(e.frameGeometry())) << "frame on screen";
  EXPECT_GE(e.frameGeometry().width(), lArea.width() * 2 / 3 - 1);
  EXPECT_GE(e.frameGeometry().height(), lArea.height() * 2 / 3 - 1);
  EXPECT_LE(std::abs(e.frameGeometry().center().x() - lArea.center().x()), 1);
  EXPECT_LE(std::abs(e.frameGeometry().center().y() - lArea.center().y()), 1);
}

// Full screen and back: a maximized window is maximized again, a normal one
// takes its place and size again.
TEST_F(ExplorerWindow, LeavingFullScreenRestoresTheStateBefore)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("fs2"), 0));
  e.showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(e.isMaximized());
  e.SetFullScreen(true);
  QCoreApplication::processEvents();
  e.SetFullScreen(false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(e.IsFullScreen());
  EXPECT_TRUE(e.isMaximized());
  EXPECT_FALSE(e.isFullScreen());

  e.showNormal();
  e.setGeometry(60, 70, 640, 420);
  QCoreApplication::processEvents();
  const QRect lNormal = e.geometry();
  e.SetFullScreen(true);
  QCoreApplication::processEvents();
  e.SetFullScreen(false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(e.isMaximized());
  EXPECT_FALSE(e.isFullScreen());
  EXPECT_EQ(e.geometry(), lNormal);
  EXPECT_EQ(QPoint(FormSettings.ImageExplorerLeft, FormSettings.ImageExplorerTop), lNormal.topLeft())
      << "stored as before";
  EXPECT_FALSE(FormSettings.ImageExplorerFullScreen);
}

// A path typed into the folder box and confirmed with Enter: an existing
// folder opens, a missing one is reported and nothing changes.
TEST_F(ExplorerWindow, ATypedFolderOpensAndAMissingOneIsReported)
{
  const QString lFirst = Folder(QStringLiteral("one"), 1);
  const QString lTyped = Folder(QStringLiteral("typed"), 2);
  TFormImageExplorer &e = Open();
  Show(lFirst);
  const auto Type = [&](const QString &aText) {
    e.CBFolderHistory->setEditText(aText);
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent lKey(t, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(e.CBFolderHistory, &lKey); // the box has the focus for its edit
    }
  };
  Type(lTyped + QLatin1Char('/'));
  EXPECT_TRUE(WaitFor([&] { return e.CurrentFolder().FullName == lTyped; }));
  EXPECT_TRUE(fDialogs.Asked.empty());
  Type(QStringLiteral("../one"));
  EXPECT_TRUE(WaitFor([&] { return e.CurrentFolder().FullName == lFirst; })) << "relative to the folder shown";

  fDialogs.Push(mrOk);
  Type(fTemp.File(QStringLiteral("missing")));
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QStringLiteral("does not exist")));
  EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(fTemp.File(QStringLiteral("missing"))));
  EXPECT_EQ(e.CurrentFolder().FullName, lFirst);
}

// The designer opened from the explorer counts the folder's pictures at once,
// and the marks changed in the explorer.
TEST_F(ExplorerWindow, TheDesignerShowsTheFoldersPicturesAtOnce)
{
  SetSourceFolderImagesLoader(FindImageFiles);
  const QString lFolder = Folder(QStringLiteral("gallery"), 3);
  TFormImageExplorer &e = Open();
  Settings.OpenLastUsedFile = false;
  Settings.GalleryStylesPath = fTemp.File(QStringLiteral("styles")) + QLatin1Char('/');
  Show(lFolder);
  e.ShowWebPageCreatorWindow();
  TFormKelnoMain *d = FormKelnoMainWindow();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GalleryFileService().SourceFolder(), lFolder);
  ASSERT_TRUE(Images);
  EXPECT_EQ(Images->Count(), 3);
  QStringList lTexts;
  for (const QLabel *l : d->statusBar()->findChildren<QLabel *>())
    lTexts << l->text();
  EXPECT_TRUE(lTexts.contains(QStringLiteral("3 images"))) << lTexts.join(QLatin1Char('|')).toStdString();

  // A mark changed in the explorer is counted at once, not at the next F5.
  ASSERT_TRUE(LoadDone());
  Select({1});
  e.ActionUnmark->trigger();
  EXPECT_EQ(Images->SelCount, 2);
  lTexts.clear();
  for (const QLabel *l : d->statusBar()->findChildren<QLabel *>())
    lTexts << l->text();
  EXPECT_TRUE(lTexts.contains(QStringLiteral("3 images, 2 checked"))) << lTexts.join(QLatin1Char('|')).toStdString();
  SetSourceFolderImagesLoader(nullptr);
}

// The thumbnail rows reach the scroll bar at every width: the columns share
// what is left over, so no strip stands beside the last one. The status bar
// ends long texts in "…" with the whole text as tooltip.
TEST_F(ExplorerWindow, GridBackgroundAndStatusTexts)
{
  const QString lFolder = Folder(QStringLiteral("long"), 12);
  const QString lName = QStringLiteral("a picture with a very long name that no status bar can show whole.jpg");
  QFile::rename(lFolder + QStringLiteral("/p000.jpg"), lFolder + QLatin1Char('/') + lName);
  TFormImageExplorer &e = Open();
  Show(lFolder);
  ASSERT_TRUE(LoadDone());
  TTwThumbView &v = *e.ThumbView;
  EXPECT_EQ(v.BackgroundColor(), v.palette().color(QPalette::Base).rgba()) << "below the last row";
  for (const int lWidth : {v.ItemWidth() * 3 + v.ItemWidth() / 2, v.ItemWidth() * 4 - 1, v.ItemWidth() * 2}) {
    v.resize(lWidth, v.height());
    const QRect c = v.ClientRect();
    ASSERT_LE(v.ColCount(), 3);
    const QRect lFirst = v.ItemRect(0), lLast = v.ItemRect(v.ColCount() - 1);
    EXPECT_EQ(lFirst.left(), c.left());
    EXPECT_EQ(lLast.right(), c.right()) << lWidth;
    EXPECT_GE(lFirst.width(), v.ItemWidth());
    EXPECT_LE(lLast.width() - lFirst.width(), 1) << "the columns share alike";
    EXPECT_EQ(v.ItemAtPos(c.right(), c.top() + 1), v.ColCount() - 1);
    EXPECT_EQ(v.ItemAtPos(lLast.left(), c.top() + 1), v.ColCount() - 1);
    EXPECT_EQ(v.ItemAtPos(lLast.left() - 1, c.top() + 1), v.ColCount() - 2);
  }
  auto *lNameItem = dynamic_cast<TTwElidedLabel *>(e.StatusItems[TFormImageExplorer::siName]);
  ASSERT_NE(lNameItem, nullptr);
  EXPECT_EQ(lNameItem->text(), lName);
  lNameItem->resize(120, lNameItem->height());
  EXPECT_TRUE(lNameItem->ShownText().endsWith(QStringLiteral("…")));
  EXPECT_TRUE(lName.startsWith(lNameItem->ShownText().chopped(1)));
  // A narrow window squeezes the details, not the name to a letter or two;
  // a detail reads whole or gives way whole, with its separator.
  for (const int lWidth : {1600, e.minimumSizeHint().width()}) {
    e.resize(lWidth, e.height());
    QCoreApplication::processEvents();
    EXPECT_GE(lNameItem->ShownText().size(), 10) << lNameItem->ShownText().toStdString();
    for (const int i : {TFormImageExplorer::siFileInfo, TFormImageExplorer::siImageInfo}) {
      const QLabel *lDetail = e.StatusItems[i];
      EXPECT_TRUE(lDetail->isHidden() || lDetail->width() >= lDetail->sizeHint().width()) << lWidth;
      EXPECT_EQ(lDetail->isHidden(), lWidth != 1600) << lWidth;
    }
  }
  // The counts take the room of their text, also when it gets shorter (the
  // grid tells no selected size): no blank before the name.
  e.resize(1600, e.height());
  e.ChangeImageViewType(ivtGrid, dsClassic);
  QCoreApplication::processEvents();
  const QLabel *lCounts = e.StatusItems[TFormImageExplorer::siCount];
  EXPECT_LT(lCounts->width(), lCounts->fontMetrics().horizontalAdvance(lCounts->text() + QStringLiteral("  ")))
      << lCounts->text().toStdString();
}

TEST_F(ExplorerWindow, CtrlUAtTheRootStaysThere)
{
  TFormImageExplorer &e = Open();
  Show(QStringLiteral("/"));
  ASSERT_EQ(e.CurrentFolder().FullName, QStringLiteral("/"));
  e.MoveOneFolderUp();
  EXPECT_EQ(e.CurrentFolder().FullName, QStringLiteral("/"));
}

// The view has its size before it fills its first screen: the first row
// stands at the top, and the folder tree shows the folder with its icon.
TEST_F(ExplorerWindow, TheFirstScreenStartsAtTheTopBesideTheFolderTree)
{
  FormSettings.ImageExplorerLeft = FormSettings.ImageExplorerTop = 0;
  FormSettings.ImageExplorerWidth = 800;
  FormSettings.ImageExplorerHeight = 600;
  const QString lFolder = Folder(QStringLiteral("tall"), 40);
  TFormImageExplorer &e = Open();
  Show(lFolder);
  ASSERT_TRUE(LoadDone());
  EXPECT_GT(e.ThumbView->height(), e.ThumbView->ItemHeight());
  EXPECT_EQ(e.ThumbView->TopPixelVisible(), 0);
  EXPECT_EQ(e.ThumbView->Selected(), e.ThumbView->Items()[0]);
  const QModelIndex lNode = e.FolderTree->currentIndex();
  EXPECT_EQ(e.FolderTreeModel->filePath(lNode), lFolder);
  EXPECT_FALSE(e.FolderTreeModel->fileIcon(lNode).isNull());
}

TEST_F(ExplorerWindow, ClosingWhileManyPicturesLoadReturnsAtOnce)
{
  const QString lFolder = fTemp.File(QStringLiteral("many"));
  MakeJpegs(lFolder, 300, 1000, 750);
  TFormImageExplorer &e = Open();
  Show(lFolder);
  ASSERT_TRUE(e.ThumbView->ImageLoader().Active());
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(e.close());
  EXPECT_LT(t.elapsed(), 500);
  EXPECT_FALSE(e.ThumbView->ImageLoader().Active());
  Close(); // joins the workers; none may report into the dead view
  QCoreApplication::processEvents();
}

// The window is destroyed while its loader's workers are busy, each waiting
// for the user-interface thread as a web page's snapshot does, with the
// loading's resumption queued: the destructor joins them and runs no event,
// so nothing queued reaches the window half destroyed.
TEST_F(ExplorerWindow, DestroyedWhileItsWorkersWaitForItRunsNoEvent)
{
  const QString lFolder = Folder(QStringLiteral("busy"), 4);
  TFormImageExplorer &e = Open();
  std::atomic<bool> lAsk{false}, lServed{false};
  std::atomic<int> lStarted{0}, lAsking{0};
  e.ThumbView->ImageLoader().SetLoadBody([&](TThreadLoad &t) {
    ++lStarted;
    while (!lAsk && !t.Terminated())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++lAsking;
    RunOnUserInterfaceThread([&] { lServed = true; });
  });
  Show(lFolder);
  ASSERT_TRUE(WaitFor([&] { return lStarted > 0; }));
  lAsk = true;
  while (lAsking == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  e.FreeAndWaitForThreads(0);
  bool lReached = false;
  QMetaObject::invokeMethod(
      &e, [&] { lReached = true; }, Qt::QueuedConnection);
  Close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(lReached);
  EXPECT_FALSE(lServed);
}

class ExplorerCacheReset : public ExplorerWindow, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(ExplorerCacheReset, OldSettingsEmptyTheThumbnailCache)
{
  Open();
  Show(Folder(QStringLiteral("c"), 2));
  ASSERT_TRUE(LoadDone());
  Close();
  TSettingsStore lStore;
  lStore.WriteInteger(QStringLiteral("General"), QStringLiteral("KelnoVersionBuild"), GetParam().first);
  lStore.Flush();
  Open();
  EXPECT_EQ(fExplorer->ThumbnailCache()->RecordCount(), GetParam().second ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Builds, ExplorerCacheReset,
                         ::testing::Values(std::make_pair(2530, true), std::make_pair(2531, false)));

} // namespace

// Sizes the cache gives reach the folder model once the view is painted,
// into the rows of the folder they came from, even when another folder
// follows at once.
TEST_F(ExplorerWindow, SizesFromTheCacheReachTheModelOfTheirFolder)
{
  const QString lFirst = Folder(QStringLiteral("first"), 4);
  const QString lSecond = fTemp.File(QStringLiteral("second"));
  MakeJpegs(lSecond, 1, 30, 20);
  fTemp.Write(QStringLiteral("second/p001.jpg"), "no picture"); // never sized
  TFormImageExplorer &e = Open();
  const auto lSized = [&](int aWidth, int aHeight) {
    return DataModIE->GetIntegerFromMemTable(
        QStringLiteral("SELECT COUNT(*) FROM Files WHERE Width=%1 AND Height=%2").arg(aWidth).arg(aHeight));
  };
  Show(lFirst);
  ASSERT_TRUE(LoadDone());
  e.ChangeImageFolder(lSecond, false);
  ASSERT_TRUE(WaitFor([&] { return lSized(30, 20) == 1; }));
  // Both folders are in the cache now: the first one's sizes wait to be
  // saved when the second one is opened.
  e.ChangeImageFolder(lFirst, false);
  e.ChangeImageFolder(lSecond, false);
  EXPECT_TRUE(WaitFor([&] { return lSized(30, 20) == 1; }));
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(lSized(64, 48), 0);
  e.ChangeImageFolder(lFirst, false);
  EXPECT_TRUE(WaitFor([&] { return lSized(64, 48) == 4; }));
}
