#include "app/KelnoHooks.h"
#include "common/TestUtil.h"
#include "database/DataModuleHooks.h"
#include "imaging/html_image.h"

#include <gtest/gtest.h>

TEST(KelnoHooks, TheProgramRendersPagesAndAsksForBackupFiles)
{
  // The logic below the windows has neither on its own.
  HTMLImage_RendererFactory = nullptr;
  DataModuleHooks().AskFileName = nullptr;
  InstallHooks(nullptr);
  ASSERT_TRUE(HTMLImage_RendererFactory);
  EXPECT_NE(HTMLImage_RendererFactory(), nullptr);
  EXPECT_TRUE(DataModuleHooks().AskFileName);
  RemoveHooks();
}
