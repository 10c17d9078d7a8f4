/*
 * Pins down how versions compare, where folders sort by default and which bits stand for the
 * command-line options.
 */
#include "core/UserDefs.h"
#include "core/commandline.h"

#include <gtest/gtest.h>

TEST(UserDefs, CompareFileVersionInfoGoesFieldByField)
{
  struct {
    TFileVersionInfo A, B;
    int Expected;
  } const kCases[] = {
      {{8, 0, 0, 2600}, {8, 0, 0, 2600}, 0}, {{8, 0, 0, 2601}, {8, 0, 0, 2600}, 1}, {{7, 9, 9, 9999}, {8, 0, 0, 0}, -1},
      {{8, 1, 0, 0}, {8, 0, 5, 9999}, 1},    {{-1, 0, 0, 0}, {0, 0, 0, 0}, -1},
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(CompareFileVersionInfo(c.A, c.B), c.Expected);
    // Exchanging the operands must flip the sign, which catches a comparison that is right in one
    // direction only.
    EXPECT_EQ(CompareFileVersionInfo(c.B, c.A), -c.Expected);
  }
}

TEST(UserDefs, FolderWithoutCustomPlaceSortsLast)
{
  TFolderInfo lInfo;
  // The largest 32-bit value, so any smaller custom place comes first.
  EXPECT_EQ(lInfo.SortInteger, 2147483647);
}

TEST(UserDefs, CommandLineBitsAreTheStoredMask)
{
  const TCommandLineOptions lAll =
      CommandLineBit(coThumbnails) | CommandLineBit(coImages) | CommandLineBit(coMultiFolder) | CommandLineBit(coHTML)
      | CommandLineBit(coPublish) | CommandLineBit(coNoClose) | CommandLineBit(coShowLog)
      | CommandLineBit(coSourceFolder) | CommandLineBit(coTargetFolder) | CommandLineBit(coNoGUI);
  // Ten options fill exactly the ten low bits, so none may share or skip one.
  EXPECT_EQ(lAll, 0x3FF);
  EXPECT_TRUE(HasOption(0x180, coSourceFolder));
  EXPECT_FALSE(HasOption(0x180, coNoGUI));
}
