/*
 * Checks that the explorer window opens at the size held in FormSettings and writes its changed
 * geometry back there.
 */
#include "explorer/FrmImageExplorer.h"
#include "core/UserDefs.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(FrmImageExplorer, TakesItsRememberedPlaceAndGivesItBack)
{
  FormSettings.ImageExplorerLeft = 40;
  FormSettings.ImageExplorerTop = 30;
  FormSettings.ImageExplorerWidth = 640;
  FormSettings.ImageExplorerHeight = 480;
  FormSettings.ImageExplorerMaximized = false;
  {
    TFormImageExplorer lExplorer;
    EXPECT_EQ(lExplorer.size(), QSize(640, 480));
    lExplorer.setGeometry(50, 60, 700, 500);
    QCoreApplication::processEvents();
  }
  // Read after the inner scope, as the window may write its place as late as its destruction.
  EXPECT_EQ(FormSettings.ImageExplorerLeft, 50);
  EXPECT_EQ(FormSettings.ImageExplorerTop, 60);
  EXPECT_EQ(FormSettings.ImageExplorerWidth, 700);
  EXPECT_EQ(FormSettings.ImageExplorerHeight, 500);
}
