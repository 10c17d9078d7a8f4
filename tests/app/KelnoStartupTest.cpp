#include "app/KelnoStartup.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>

// Without a theme that has it, the windows wear the icon the program ships,
// sharp from the title bar to the task switcher.
TEST(KelnoStartup, TheWindowsIconComesWithTheProgram)
{
  const QIcon lIcon = KelnoWindowIcon();
  ASSERT_FALSE(lIcon.isNull());
  for (const int lSize : {16, 32, 64, 256}) {
    const QPixmap lPixmap = lIcon.pixmap(lSize, lSize);
    EXPECT_EQ(lPixmap.size(), QSize(lSize, lSize)) << lSize;
  }
}
