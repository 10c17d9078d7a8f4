// The multi-folder window over a real folder tree: the tree it shows, check
// marks of several rows, and the settings panel following the target type.

#include "generator/FrmMultiFolders.h"
#include "MultiFoldersFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

TEST_F(MultiFoldersTest, TheWindowShowsTheTreeAndItsPanelFollowsTheTargetType)
{
  auto *w = new TFormMultiFolders;
  EXPECT_EQ(FormMultiFolders, &w->Folders());
  w->SetGUI();
  EXPECT_EQ(w->EditRootFolder->text(), fSource);
  w->FindImages();
  ASSERT_EQ(w->TreeFolders->topLevelItemCount(), 1);
  QTreeWidgetItem *lRoot = w->TreeFolders->topLevelItem(0);
  EXPECT_EQ(lRoot->text(0), fSource);
  EXPECT_EQ(lRoot->text(1), QStringLiteral("3/10"));
  EXPECT_EQ(lRoot->text(2), fWeb);
  ASSERT_EQ(lRoot->childCount(), 2);
  EXPECT_EQ(lRoot->child(1)->child(0)->text(2), fWeb + QStringLiteral("/2011/rome"));

  // Unchecking one of the selected rows unchecks them all, and stores it.
  lRoot->child(0)->setSelected(true);
  lRoot->child(1)->setSelected(true);
  lRoot->child(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(lRoot->child(1)->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(fModule->LoadFolderSelected(Path(QStringLiteral("2010"))));
  EXPECT_FALSE(fModule->LoadFolderSelected(Path(QStringLiteral("2011"))));
  EXPECT_TRUE(fModule->LoadFolderSelected(fSource));

  const struct {
    int Index;
    TTargetFolderType Type;
    const char *Label; // nullptr: no target box
    bool Browse;
  } kTypes[] = {{0, tftSubFolder, "Target subfolder:", false},
                {1, tftSourceFolder, nullptr, false},
                {2, tftOther, "Target folder:", true}};
  for (const auto &t : kTypes) {
    SCOPED_TRACE(t.Index);
    w->FindImages();
    ASSERT_GT(w->TreeFolders->topLevelItemCount(), 0);
    w->CBTargetFolderType->setCurrentIndex(t.Index);
    EXPECT_EQ(w->TreeFolders->topLevelItemCount(), 0);
    EXPECT_EQ(Settings.MFTargetFolderType, t.Type);
    EXPECT_EQ(w->EditTargetFolder->isHidden(), t.Label == nullptr);
    EXPECT_EQ(w->ButtonTargetFolder->isHidden(), !t.Browse);
    if (t.Label) {
      EXPECT_EQ(w->LabelTargetFolder->text(), QLatin1String(t.Label));
    }
  }
  EXPECT_EQ(w->EditTargetFolder->text(), fWeb);
  w->CBTargetFolderType->setCurrentIndex(0);
  EXPECT_EQ(w->EditTargetFolder->text(), QStringLiteral("kelno_gallery"));
  delete w;
  EXPECT_EQ(FormMultiFolders, nullptr);
  EXPECT_EQ(FormMultiFoldersWindow(), nullptr);
}

// Every button of the toolbar shows its picture at the toolbar's size, so
// their texts stand in one line.
TEST_F(MultiFoldersTest, TheToolbarsPicturesAreOfOneSize)
{
  TFormMultiFolders w;
  const QToolBar *t = w.findChild<QToolBar *>(QStringLiteral("MultiFolderToolbar"));
  ASSERT_NE(t, nullptr);
  for (const QAction *a : t->actions()) {
    if (!a->isSeparator()) {
      EXPECT_EQ(a->icon().actualSize(t->iconSize()), t->iconSize()) << a->text().toStdString();
    }
  }
}
