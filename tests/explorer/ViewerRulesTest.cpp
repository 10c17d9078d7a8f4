// The viewer's movie times and the crop window's status line and aspect rules.

#include "explorer/ViewerRules.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(ViewerRules, MovieTimes)
{
  // Milliseconds are cut, not rounded: 65999 ms still reads 1:05. 3723000 ms is 3723 s, so an hour
  // field appears and the minutes gain a leading zero.
  const std::pair<int64_t, const char *> kCases[] = {{0, "0:00"},     {5000, "0:05"},    {65000, "1:05"},
                                                     {65999, "1:05"}, {754000, "12:34"}, {3723000, "1:02:03"}};
  for (const auto &[lMs, lText] : kCases)
    EXPECT_EQ(MovieTimeText(lMs), QLatin1String(lText)) << lMs;
}

TEST(ViewerRules, APauseWithinTheDoubleClickTimeIsIgnored)
{
  // The limit itself still counts as a double click: 400 of 400 is refused, 401 passes.
  EXPECT_FALSE(MoviePauseAllowed(300, 400));
  EXPECT_FALSE(MoviePauseAllowed(400, 400));
  EXPECT_TRUE(MoviePauseAllowed(401, 400));
}

TEST(ViewerRules, CropStatusInTheUsersNumberFormat)
{
  const QLocale lSaved;
  // 100 / 75 gives 1.333, with the locale's decimal sign; a whole ratio has no decimals. A crop of
  // zero width has no ratio, but the space before it stays.
  const struct {
    const char *Locale;
    TRect Rect;
    bool Visible;
    const char *Text;
  } kCases[] = {
      {"C", {10, 20, 110, 95}, true, "Crop area: (10, 20) -> (110, 95) = (100 x 75) [1.333]"},
      {"de_DE", {10, 20, 110, 95}, true, "Crop area: (10, 20) -> (110, 95) = (100 x 75) [1,333]"},
      {"C", {0, 0, 400, 200}, true, "Crop area: (0, 0) -> (400, 200) = (400 x 200) [2]"},
      {"C", {5, 5, 5, 40}, true, "Crop area: (5, 5) -> (5, 40) = (0 x 35) "},
      {"C", {10, 20, 110, 95}, false, "No crop specified"},
  };
  for (const auto &c : kCases) {
    QLocale::setDefault(QLocale(QLatin1String(c.Locale)));
    EXPECT_EQ(CropStatusText(c.Rect, c.Visible), QString::fromUtf8(c.Text)) << c.Locale;
  }
  // The default locale is process-wide, so later tests would inherit de_DE or C without this.
  QLocale::setDefault(lSaved);
}

TEST(ViewerRules, CropAspectFollowsTheStoredCrop)
{
  const double lPicture = 1600.0 / 1200.0;
  // Against the picture's 4:3, 400 x 300 matches and 300 x 400 is its inverse. 200 x 100 equals
  // the given value 2.0; 123 x 77, about 1.6, fits none.
  const struct {
    TRect Rect;
    double Value;
    TCropAspect Aspect;
  } kCases[] = {
      {{0, 0, 400, 300}, 1.0, caSameAsImage},
      {{100, 100, 400, 500}, 1.0, caInverted},
      {{0, 0, 200, 100}, 2.0, caValue},
      {{0, 0, 123, 77}, 2.0, caFree},
      {{0, 0, 0, 0}, 1.0, caFree},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(CropAspect(c.Rect, lPicture, c.Value), c.Aspect) << c.Rect.Right << "x" << c.Rect.Bottom;
  // Right and bottom may equal the picture's size.
  EXPECT_TRUE(CropRectValidInImage({0, 0, 1600, 1200}, 1600, 1200));
  EXPECT_FALSE(CropRectValidInImage({1500, 0, 1900, 300}, 1600, 1200)) << "partly outside";
}
