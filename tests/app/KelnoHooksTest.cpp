#include "app/KelnoHooks.h"
#include "common/TestUtil.h"
#include "database/DataModuleHooks.h"
#include "imaging/html_image.h"

#include <gtest/gtest.h>

TEST(KelnoHooks, TheDatabaseAsksTheFilesOrientation)
{
  TTempFolder lFolder;
  // SOI, an APP1 with IFD0 holding one entry: Orientation (SHORT) 6, EOI.
  const QByteArray lTiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
  const QByteArray lApp1 = QByteArray("Exif\0\0", 6) + lTiff;
  const QByteArray lJpeg =
      QByteArray("\xFF\xD8\xFF\xE1", 4) + char(0) + char(lApp1.size() + 2) + lApp1 + QByteArray("\xFF\xD9", 2);
  const QString lTagged = lFolder.Write(QStringLiteral("t.jpg"), lJpeg);
  const QString lPlain = lFolder.Write(QStringLiteral("p.jpg"), QByteArray("\xFF\xD8\xFF\xD9", 4));

  InstallHooks(nullptr);
  int32_t lRotation = -1;
  EXPECT_TRUE(DataModuleHooks().EXIFOrientationRotation(lTagged, lRotation));
  EXPECT_EQ(lRotation, 9000);
  EXPECT_FALSE(DataModuleHooks().EXIFOrientationRotation(lPlain, lRotation));
  RemoveHooks();
}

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
