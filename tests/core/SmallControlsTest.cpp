/*
 * Checks two small widgets by driving them directly and reading back their state. The size grip
 * panel is asked what lies under given points, before and after a resize. The toolbar customizer
 * is worked through its list and toolbar choice, and the toolbars' own actions show the result at
 * once, with no confirming step.
 */
#include "core/twshared/TwFormToolbarCustomizer.h"
#include "core/twshared/TwSizeGripPanel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <QToolBar>
#include <memory>
#include <vector>

namespace {

TEST(TSizeGripPanel, OnlyTheBottomRightGripIsTheSizingBorder)
{
  TSizeGripPanel lPanel;
  lPanel.setFrameStyle(QFrame::Panel | QFrame::Raised);
  lPanel.setLineWidth(2);
  lPanel.resize(200, 100);
  lPanel.show();
  const QRect g = lPanel.SizeGripRect();
  ASSERT_FALSE(g.isEmpty());
  // QRect::right() is the last pixel inside the rectangle, hence the 1: with a frame of 2 the grip
  // ends at 200 - 1 - 2 = 197, and at 97 downwards.
  EXPECT_EQ(g.right(), 200 - 1 - lPanel.frameWidth()) << "inside the frame";
  EXPECT_EQ(g.bottom(), 100 - 1 - lPanel.frameWidth());
  EXPECT_EQ(lPanel.HitTest(g.bottomRight()), TSizeGripPanel::HTBOTTOMRIGHT);
  EXPECT_EQ(lPanel.HitTest(g.topLeft()), TSizeGripPanel::HTBOTTOMRIGHT);
  EXPECT_EQ(lPanel.HitTest(g.topLeft() - QPoint(0, 1)), TSizeGripPanel::HTCLIENT) << "one pixel above the grip";

  lPanel.resize(300, 150); // the grip follows the corner
  EXPECT_EQ(lPanel.HitTest(QPoint(300 - 1 - lPanel.frameWidth(), 150 - 1 - lPanel.frameWidth())),
            TSizeGripPanel::HTBOTTOMRIGHT);
  // g still holds the grip's place in the smaller panel, which is now ordinary client area.
  EXPECT_EQ(lPanel.HitTest(g.bottomRight()), TSizeGripPanel::HTCLIENT);
}

TEST(TtwFormToolbarCustomizer, SwitchingACommandPutsItOnOrTakesItOffTheChosenToolbar)
{
  QToolBar lMain, lView;
  lMain.setWindowTitle(QStringLiteral("Main"));
  lView.setWindowTitle(QStringLiteral("View"));
  QAction lOpen(QStringLiteral("Open")), lSave(QStringLiteral("Save"));
  lMain.addAction(&lOpen);

  TtwFormToolbarCustomizer lCustomizer({&lMain, &lView}, {&lOpen, &lSave});
  QListWidget *lList = lCustomizer.CommandList();
  ASSERT_EQ(lList->count(), 2);
  EXPECT_EQ(lList->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(lList->item(1)->checkState(), Qt::Unchecked);

  lList->item(1)->setCheckState(Qt::Checked);
  lList->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(lMain.actions(), QList<QAction *>{&lSave});

  // Changing the toolbar resets the check marks. That refresh must not count as switching
  // commands, or Save would be taken off a toolbar; the last check below confirms Main still has
  // it.
  lCustomizer.ToolbarChoice()->setCurrentIndex(1);
  EXPECT_EQ(lList->item(1)->checkState(), Qt::Unchecked) << "the list shows the chosen toolbar";
  lList->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(lView.actions(), QList<QAction *>{&lOpen});
  EXPECT_EQ(lMain.actions(), QList<QAction *>{&lSave});
}

TEST(TtwFormToolbarCustomizer, ShowsEveryCommandWithoutScrolling)
{
  QToolBar lMain;
  QPixmap lIcon(24, 24);
  lIcon.fill(Qt::blue);
  // Owns the actions, while lCommands only points to them. Declared before the customizer, it is
  // destroyed after it.
  std::vector<std::unique_ptr<QAction>> lActions;
  QList<QAction *> lCommands;
  for (int i = 0; i < 12; ++i) {
    lActions.push_back(std::make_unique<QAction>(QIcon(lIcon), QStringLiteral("Command %1").arg(i)));
    lCommands << lActions.back().get();
  }
  TtwFormToolbarCustomizer lCustomizer({&lMain}, lCommands);
  lCustomizer.show();
  QApplication::processEvents();
  // A maximum of 0 means that no row lies outside the visible part of the list.
  EXPECT_EQ(lCustomizer.CommandList()->verticalScrollBar()->maximum(), 0);
}

} // namespace
