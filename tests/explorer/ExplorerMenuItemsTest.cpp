// The explorer's menus and toolbars as a user reaches them: every item
// named there exists and works or is disabled, the item pop-up leaves the
// shared commands alone, and the folder box, full screen, rename and filter
// behave as typed.

#include "ExplorerWindowFixture.h"
#include "common/RecordingProgram.h"
#include "core/CommandStandIn.h"
#include "core/FormOptions.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwFormToolbarCustomizer.h"
#include "explorer/ExplorerRules.h"
#include "explorer/FrmImageExif.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The entry captioned aCaption (without its key text) of aMenu, or null.
QAction *Entry(const QMenu *aMenu, const QString &aCaption)
{
  if (!aMenu)
    return nullptr;
  for (QAction *a : aMenu->actions())
    if (a->text().section(QLatin1Char('\t'), 0, 0) == aCaption)
      return a;
  return nullptr;
}

// The entry at a path of captions from the menu bar ("&View", "Layout", "Grid").
QAction *MenuPath(TFormImageExplorer &e, const std::vector<const char *> &aPath)
{
  QMenu *lMenu = MenuNamed(e.menuBar(), QLatin1String(aPath.front()));
  QAction *a = nullptr;
  for (size_t i = 1; i < aPath.size(); ++i) {
    a = Entry(lMenu, QLatin1String(aPath[i]));
    lMenu = a ? a->menu() : nullptr;
    if (!a || (!lMenu && i + 1 < aPath.size()))
      return nullptr;
  }
  return a;
}

// Closes the modal window that opens next, keeping its caption.
void CloseNextModal(QString &aCaption)
{
  QTimer::singleShot(0, [&aCaption] {
    QWidget *w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    aCaption = w->windowTitle();
    w->close();
  });
}

TEST_F(ExplorerWindow, EveryMenuItemTheWindowNamesIsThereAndWorks)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("menus"), 2));
  ASSERT_TRUE(LoadDone());

  // View: the layouts and the "NEW" badge in submenus of their own.
  const std::vector<std::vector<const char *>> kPaths = {{"&View", "Layout", "Thumbnails"},
                                                         {"&View", "Layout", "Thumbnails (images only)"},
                                                         {"&View", "Layout", "Grid"},
                                                         {"&View", "New Images", "Show \"New\" Label"},
                                                         {"&View", "New Images", "New if younger than...", "1 Week"},
                                                         {"&View", "Thumbnail Info", "Show"},
                                                         {"&File", "Bookmark Current Folder"},
                                                         {"&Help", "About..."},
                                                         {"&Help", "Kelno Support Forum..."}};
  for (const auto &p : kPaths)
    EXPECT_NE(MenuPath(e, p), nullptr) << p.back();
  MenuPath(e, {"&View", "Layout", "Grid"})->trigger();
  EXPECT_EQ(Settings.ImageViewType, ivtGrid);
  MenuPath(e, {"&View", "Layout", "Thumbnails"})->trigger();
  EXPECT_EQ(Settings.ImageViewType, ivtThumbs);
  MenuPath(e, {"&View", "New Images", "New if younger than...", "1 Week"})->trigger();
  EXPECT_EQ(Settings.NewLabelDays, 7);
  // The forum opens only an address the program has.
  EXPECT_EQ(MenuPath(e, {"&Help", "Kelno Support Forum..."})->isEnabled(),
            !QString::fromLatin1(kKelnoSupportForumPage).trimmed().isEmpty());

  // Ctrl+D from the File menu bookmarks the folder shown.
  QAction *lBookmark = MenuPath(e, {"&File", "Bookmark Current Folder"});
  EXPECT_EQ(lBookmark->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  EXPECT_EQ(lBookmark->toolTip(), QStringLiteral("Bookmark current folder"));

  QString lCaption;
  CloseNextModal(lCaption);
  MenuPath(e, {"&Help", "About..."})->trigger();
  EXPECT_TRUE(lCaption.startsWith(QStringLiteral("About Kelno Image Explorer "))) << lCaption.toStdString();
  EXPECT_FALSE(lCaption.contains(e.CurrentFolder().FullName)) << "the caption without the folder";
}

// Cut and Copy take what the focused view has selected: with nothing
// there they are disabled, also for their keys.
TEST_F(ExplorerWindow, CutAndCopyAreEnabledOnlyForWhatTheFocusedViewHasSelected)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("clip"), 2));
  ASSERT_TRUE(LoadDone());
  QMenu *lEdit = MenuNamed(e.menuBar(), QStringLiteral("&Edit"));
  QAction *lCut = Entry(lEdit, QStringLiteral("Cut")), *lCopy = Entry(lEdit, QStringLiteral("Copy"));
  ASSERT_TRUE(lCut && lCopy);
  QApplication::setActiveWindow(&e);
  const auto lFocus = [&](QWidget *w) {
    w->setFocus();
    return WaitFor([&] { return w->hasFocus(); });
  };
  const auto lEnabled = [&] {
    emit lEdit->aboutToShow();
    EXPECT_EQ(lCut->isEnabled(), lCopy->isEnabled());
    return lCopy->isEnabled();
  };
  ASSERT_TRUE(lFocus(e.ThumbView));
  e.ThumbView->UnSelectAll();
  EXPECT_FALSE(lEnabled());
  e.ThumbView->SelectThumbs(0, Qt::NoModifier);
  EXPECT_TRUE(lEnabled());
  ASSERT_TRUE(lFocus(e.EditSearch));
  EXPECT_FALSE(lCopy->isEnabled()) << "the focus moved into a text box";
  EXPECT_FALSE(lEnabled());
  ASSERT_TRUE(lFocus(e.ThumbView));
  EXPECT_TRUE(lCopy->isEnabled()) << "back in the view, its keys work again";
}

TEST_F(ExplorerWindow, TheToolbarAndPopupLayoutMenusCarryTheirEntries)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("bars"), 2));
  ASSERT_TRUE(LoadDone());

  // "Email" on the general toolbar, after the viewer, enabled with a selection.
  QAction *lEmail = nullptr;
  for (QAction *a : e.ToolbarGeneral->actions())
    if (a->text() == QLatin1String("Email"))
      lEmail = a;
  ASSERT_NE(lEmail, nullptr);
  EXPECT_EQ(lEmail->toolTip(), QStringLiteral("Email image"));
  e.ThumbView->UnSelectAll();
  e.UpdatePanelsAndWindows();
  EXPECT_FALSE(lEmail->isEnabled());
  Select({0});
  e.UpdatePanelsAndWindows();
  EXPECT_TRUE(lEmail->isEnabled());

  // The item menu's "Layout": the layouts, the size presets, info texts and the badge.
  QMenu *lLayout = Entry(e.PopupItems, QStringLiteral("Layout"))->menu();
  ASSERT_NE(lLayout, nullptr);
  for (const char *c :
       {"Thumbnails", "Thumbnails (images only)", "Grid", "Thumbnail Size", "Thumbnail Info", "New Images"})
    EXPECT_NE(Entry(lLayout, QLatin1String(c)), nullptr) << c;
  QMenu *lSizes = Entry(lLayout, QStringLiteral("Thumbnail Size"))->menu();
  int n;
  const TThumbSizePreset *p = ThumbSizePresets(n);
  for (int i = 0; i < n; ++i) {
    Entry(lSizes, QLatin1String(p[i].Caption))->trigger();
    EXPECT_EQ(e.TrackBarThumbSize->value(), p[i].Size) << p[i].Caption;
    EXPECT_EQ(Settings.ImageExplorerThumbnailHeight, p[i].Size);
  }
  e.TrackBarThumbSize->setValue(p[1].Size + 1);
  emit lSizes->aboutToShow();
  EXPECT_TRUE(Entry(lSizes, QStringLiteral("Custom..."))->isChecked()) << "no preset matches";
  EXPECT_FALSE(Entry(lSizes, QStringLiteral("Custom..."))->isEnabled());
  e.TrackBarThumbSize->setValue(p[2].Size);
  emit lSizes->aboutToShow();
  EXPECT_TRUE(Entry(lSizes, QLatin1String(p[2].Caption))->isChecked());

  // The customizer, from the toolbar's own menu, lists the toolbar's buttons
  // ticked and extras such as "Rename" unticked; each switched off and on
  // again is shown once.
  const auto lButtons = [&e] {
    QStringList l;
    for (QAction *a : e.ToolbarGeneral->actions())
      if (!a->isSeparator() && e.ToolbarGeneral->widgetForAction(a))
        l << a->iconText();
    return l;
  };
  QStringList lShown = lButtons(), lListed, lTicked;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      auto *lDialog = dynamic_cast<TtwFormToolbarCustomizer *>(QApplication::activeModalWidget());
      ASSERT_NE(lDialog, nullptr);
      QListWidget *lList = lDialog->CommandList();
      for (int i = 0; i < lList->count(); ++i) {
        lListed << lList->item(i)->text();
        if (lList->item(i)->checkState() == Qt::Checked)
          lTicked << lList->item(i)->text();
      }
      for (int i = 0; i < lList->count(); ++i) {
        lList->item(i)->setCheckState(Qt::Unchecked);
        lList->item(i)->setCheckState(Qt::Checked);
      }
      lDialog->close();
    });
    auto *lMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(lMenu, nullptr);
    lMenu->actions().value(0)->trigger();
    lMenu->close();
  });
  emit e.ToolbarGeneral->customContextMenuRequested(QPoint(1, 1));
  EXPECT_TRUE(lListed.contains(QStringLiteral("Rename")));
  lShown.sort();
  lTicked.sort();
  EXPECT_EQ(lTicked, lShown);
  EXPECT_EQ(lButtons(), lListed);
}

// The item pop-up hides what does not fit the item under it, in itself only:
// the Tools and View menus and the keys stay as they are.
TEST_F(ExplorerWindow, TheItemPopupLeavesTheSharedCommandsAlone)
{
  const QString lFolder = Folder(QStringLiteral("popup"), 2);
  QDir().mkpath(lFolder + QStringLiteral("/sub"));
  TFormImageExplorer &e = Open();
  Settings.ShowSubFolders = true;
  Show(lFolder);
  ASSERT_TRUE(LoadDone());
  QMenu *lSortFolders = nullptr;
  for (QAction *a : MenuNamed(e.menuBar(), QStringLiteral("&View"))->actions())
    if (a->menu() && a->text() == QLatin1String("Sort Folders"))
      lSortFolders = a->menu();
  ASSERT_NE(lSortFolders, nullptr);
  QList<QAction *> lShared{e.ActionViewer, e.ActionEdit, e.ActionDefineCrop, lSortFolders->menuAction()};
  for (QAction *a : MenuNamed(e.menuBar(), QStringLiteral("&Tools"))->actions())
    if (a->text() == QLatin1String("Email Images..."))
      lShared << a;
  ASSERT_EQ(lShared.size(), 5);

  // On a folder, on a picture, on nothing: open and close the pop-up.
  const int lFolderIndex = [&] {
    for (int i = 0; i < e.ThumbView->Items().Count(); ++i)
      if (e.ThumbView->Items()[i]->IsFolder)
        return i;
    return -1;
  }();
  ASSERT_GE(lFolderIndex, 0);
  for (int lIndex : {lFolderIndex, lFolderIndex == 0 ? 1 : 0, -1}) {
    SCOPED_TRACE(lIndex);
    e.ThumbView->UnSelectAll();
    if (lIndex >= 0)
      Select({lIndex});
    e.PopupItems->popup(e.ThumbView->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::processEvents();
    for (QAction *a : lShared)
      EXPECT_TRUE(a->isVisible()) << a->text().toStdString() << " while the pop-up is open";
    e.PopupItems->hide();
    QCoreApplication::processEvents();
    for (QAction *a : lShared)
      EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
  }
  // What the pop-up shows on a folder: its own entries, hidden there.
  e.ThumbView->UnSelectAll();
  Select({lFolderIndex});
  emit e.PopupItems->aboutToShow();
  EXPECT_FALSE(PopupStandIn(e.PopupItems, e.ActionViewer)->isVisible());
  EXPECT_TRUE(Entry(e.PopupItems, QStringLiteral("Sort Folders"))->isVisible());

  // F8 is still there for a picture after all that.
  Select({lFolderIndex == 0 ? 1 : 0});
  e.UpdatePanelsAndWindows();
  QAction *lEmail = lShared.last();
  EXPECT_TRUE(lEmail->isEnabled());
  EXPECT_TRUE(lEmail->isVisible());
  EXPECT_EQ(lEmail->shortcut(), QKeySequence(Qt::Key_F8));
}

// The folder box offers what it remembers but never puts it in place of
// what was typed: Enter opens the typed folder.
TEST_F(ExplorerWindow, EnterInTheFolderBoxOpensWhatWasTyped)
{
  const QString lTrip = Folder(QStringLiteral("Trip"), 1);
  const QString lPicks = Folder(QStringLiteral("Trip/Picks"), 1);
  const QString lOther = Folder(QStringLiteral("other"), 1);
  TFormImageExplorer &e = Open();
  Show(lPicks);
  e.ChangeImageFolder(lOther, false);
  ASSERT_TRUE(WaitFor([&] { return e.CurrentFolder().FullName == lOther; }));
  ASSERT_TRUE(e.FolderHistory().contains(lPicks));

  QLineEdit *lEdit = e.CBFolderHistory->lineEdit();
  lEdit->clear();
  for (const QChar c : lTrip) {
    QKeyEvent lKey(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(lEdit, &lKey);
  }
  EXPECT_EQ(lEdit->text(), lTrip) << "nothing completed into the text";
  for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent lKey(t, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(lEdit, &lKey);
  }
  EXPECT_TRUE(WaitFor([&] { return e.CurrentFolder().FullName == lTrip; }));
  EXPECT_TRUE(fDialogs.Asked.empty());
}

// In and out of full screen, again and again: the window comes back where
// and as large as it was, and that is what is stored.
TEST_F(ExplorerWindow, FullScreenAndBackKeepsTheNormalPlace)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("fsround"), 0));
  e.setGeometry(80, 90, 700, 450);
  QCoreApplication::processEvents();
  const QRect lNormal = e.geometry();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    e.SetFullScreen(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(e.isFullScreen());
    e.SetFullScreen(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.geometry(), lNormal);
    EXPECT_FALSE(e.ToolbarFullScreen->isVisible()) << "its toolbar goes with full screen";
    EXPECT_TRUE(e.ToolbarGeneral->isVisible());
    EXPECT_EQ(QSize(FormSettings.ImageExplorerWidth, FormSettings.ImageExplorerHeight), lNormal.size())
        << "the normal size is what is stored";
  }
}

// After a rename in place the status bar names the new file, with its date;
// F2 starts with the name selected, not its extension.
TEST_F(ExplorerWindow, RenameInPlaceSelectsTheNameAndTheStatusBarFollows)
{
  const QString lFolder = Folder(QStringLiteral("rename"), 2);
  TFormImageExplorer &e = Open();
  Show(lFolder);
  ASSERT_TRUE(LoadDone());
  Select({0});
  e.ThumbView->setFocus();
  e.ThumbView->EditCaption();
  auto *lEdit = e.ThumbView->findChild<QLineEdit *>();
  ASSERT_NE(lEdit, nullptr);
  EXPECT_EQ(lEdit->selectedText(), QStringLiteral("p000"));
  lEdit->setText(QStringLiteral("beach.jpg"));
  e.ThumbView->SaveCaptionEdit();
  ASSERT_TRUE(WaitFor([&] { return e.StatusItems[TFormImageExplorer::siName]->text() == QLatin1String("beach.jpg"); }));
  EXPECT_TRUE(QFileInfo::exists(lFolder + QStringLiteral("/beach.jpg")));
  const QString lInfo = e.StatusItems[TFormImageExplorer::siFileInfo]->text();
  EXPECT_TRUE(lInfo.contains(QStringLiteral(", ")) && !lInfo.endsWith(QStringLiteral(", ")))
      << "size and date: " << lInfo.toStdString();
}

// The filter's clear button shows every file again without Enter.
TEST_F(ExplorerWindow, ClearingTheFilterShowsAllFilesAtOnce)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("filter"), 3));
  ASSERT_TRUE(LoadDone());
  e.EditSearch->setText(QStringLiteral("p001"));
  e.FilterFiles();
  ASSERT_EQ(e.GetItemsCount(), 1);
  // What the clear button does: the text goes, as an edit of the user's.
  e.EditSearch->clear();
  Q_EMIT e.EditSearch->textEdited(QString());
  EXPECT_TRUE(e.EditSearch->text().isEmpty());
  EXPECT_EQ(e.GetItemsCount(), 3);
}

// Help, the web site, the folder's file manager and the pictures' own
// programs are handed off to the desktop; when nothing answers one box says
// what could not be opened, once every opener has looked: with two pictures
// selected, one box names both.
TEST_F(ExplorerWindow, HandOffsThatNobodyAnswersAreTold)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("handoff"), 2));
  ASSERT_TRUE(LoadDone());
  const TWatchedOpenerStandIn lOpener(fTemp, 3);
  Settings.KelnoHelpFile = fTemp.Write(QStringLiteral("help/index.html"), "<html></html>");
  const QString lFirst = fTemp.File(QStringLiteral("handoff/p000.jpg"));
  const QString lSecond = fTemp.File(QStringLiteral("handoff/p001.jpg"));
  const char *kNoProgram = "no program for this kind of file answered";
  const struct {
    std::vector<const char *> Path;
    QString Said;
    const char *Answered = "no web browser answered";
    bool BothPictures = false; // else the first alone is selected
  } kCases[] = {
      {{"&Help", "Kelno &Web Site..."}, "Unable to open the Kelno web site"},
      {{"&Help", "Kelno Support Forum..."}, "Unable to open the Kelno support forum"},
      {{"&Help", "Kelno &Help..."}, "Unable to open the help page"},
      {{"&File", "Open"}, "Unable to open the file \"" + lFirst + "\":", kNoProgram},
      {{"&File", "Open"}, "Unable to open the files \"" + lFirst + "\", \"" + lSecond + "\":", kNoProgram, true},
  };
  size_t lRuns = 0;
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Said.toStdString());
    if (c.BothPictures)
      Select({0, 1});
    else
      Select({0});
    fDialogs.Asked.clear();
    fDialogs.Push(mrOk);
    QAction *a = MenuPath(e, c.Path);
    ASSERT_NE(a, nullptr);
    a->trigger();
    lRuns += c.BothPictures ? 2 : 1;
    ASSERT_TRUE(WaitFor([&] { return lOpener.Settled(lRuns); }));
    ASSERT_EQ(fDialogs.Asked.size(), 1u);
    EXPECT_TRUE(fDialogs.Asked[0].Msg.startsWith(c.Said)) << fDialogs.Asked[0].Msg.toStdString();
    EXPECT_TRUE(fDialogs.Asked[0].Msg.contains(QLatin1String(c.Answered))) << fDialogs.Asked[0].Msg.toStdString();
  }
  QStringList lBoth = lOpener.Handed().mid(qsizetype(lRuns) - 2);
  lBoth.sort(); // each opener writes when it runs
  EXPECT_EQ(lBoth, QStringList({lFirst, lSecond}));
}

// The EXIF window opens, the first time, wide enough for its values: both
// columns at a readable width, at any font size.
TEST_F(ExplorerWindow, TheFirstExifWindowFitsItsValues)
{
  LoadFormOptions(); // nothing stored
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("exif"), 1));
  ASSERT_TRUE(LoadDone());
  Select({0});
  e.ShowEXIFInfo();
  ASSERT_TRUE(WaitFor([] { return FormImageExif && FormImageExif->isVisible(); }));
  const int lChar = FormImageExif->fontMetrics().averageCharWidth();
  EXPECT_GE(FormImageExif->width(), lChar * 60);
  EXPECT_GT(FormImageExif->width(), FormSettings.ImageExifWidth) << "not the stored default";
  EXPECT_TRUE(FormImageExif->screen()->availableGeometry().contains(FormImageExif->frameGeometry()));
  FormImageExif->close();
}

} // namespace
