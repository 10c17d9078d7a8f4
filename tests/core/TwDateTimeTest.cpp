#include "core/twshared/TwDateTime.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Names and separators of the tests' fixed locale.
class TwDateTimeTest : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(fSaved); }

  static double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
  {
    return DateTimeToDouble(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
  }

private:
  QLocale fSaved;
};

TEST_F(TwDateTimeTest, DayCountsStartAtTheEpoch)
{
  EXPECT_EQ(DateToDouble(QDate(1899, 12, 30)), 0.0);
  EXPECT_EQ(At(1900, 1, 1, 18), 2.75);
  EXPECT_EQ(DoubleToDateTime(-1.25), QDateTime(QDate(1899, 12, 28), QTime(18, 0), Qt::UTC));
  // A fraction that rounds up to the next midnight moves to the next day.
  EXPECT_EQ(DoubleToDateTime(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
}

TEST_F(TwDateTimeTest, FormatsTheSpecifiers)
{
  const struct {
    const char *Format;
    double When;
    const char *Expected;
  } kCases[] = {
      // The ISO 8601 week date: 3 January 2021 is a Sunday of the last week of 2020.
      {"'Week' ww iiii - 'Day of week' e", At(2021, 1, 3), "Week 53 2020 - Day of week 7"},
      {"ww iiii e", At(2021, 1, 4), "01 2021 1"},
      {"ww iiii", At(2024, 12, 30), "01 2025"},
      {"h-nn am/pm", At(2021, 5, 1, 0, 30), "12-30 am"},
      {"h-nn am/pm", At(2021, 5, 1, 12, 30), "12-30 pm"},
      {"hh-nn-ss AM/PM", At(2021, 5, 1, 23, 5, 9), "11-05-09 PM"},
      {"h a/p", At(2021, 5, 1, 9), "9 a"},
      {"H-nn", At(2021, 5, 1, 9, 5), "9-05"},
      {"HH-nn-ss", At(2021, 5, 1, 9, 5, 7), "09-05-07"},
      {"H'h' nn'm' ss's'", At(2021, 5, 1, 9, 5, 7), "9h 05m 07s"},
      {"H \"hours\" nn", At(2021, 5, 1, 14, 5), "14 hours 05"},
      // "m" right after an hour is the minute, elsewhere the month.
      {"d-m-yy H-mm", At(2009, 3, 4, 17, 8), "4-3-09 17-08"},
      {"dd-mm-yy HH-nn-ss", At(2009, 3, 4, 17, 8, 1), "04-03-09 17-08-01"},
      {"yyyymmddHHnnss", At(2009, 3, 4, 17, 8, 1), "20090304170801"},
      {"dddd d MMMM yyyy", At(2009, 3, 4), "Wednesday 4 March 2009"},
      {"ddd d-mmm-yy", At(2009, 3, 4), "Wed 4-Mar-09"},
      {"yyyy/mm/dd hh:nn:ss.zzz", At(2009, 3, 4, 1, 2, 3, 45), "2009/03/04 01:02:03.045"},
      {"dd mmmm yyyy - HH'h' nn'm' ss's'", At(2009, 3, 4, 1, 2, 3), "04 March 2009 - 01h 02m 03s"},
      // An unclosed quote runs to the end; other characters are copied.
      {"yyyy 'to the end", At(2009, 3, 4), "2009 to the end"},
      {"[yyyy] #x", At(2009, 3, 4), "[2009] #x"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.Format), c.When), QString::fromUtf8(c.Expected)) << c.Format;
}

TEST_F(TwDateTimeTest, EmptyFormatIsTheShortDateAndLongTime)
{
  const QLocale lLocale;
  const QDate lDate(2009, 3, 4);
  EXPECT_EQ(FormatDateTime(QString(), At(2009, 3, 4)), lLocale.toString(lDate, QLocale::ShortFormat));
  EXPECT_EQ(FormatDateTime(QString(), At(2009, 3, 4, 17, 8, 1)),
            lLocale.toString(lDate, QLocale::ShortFormat) + ' '
                + lLocale.toString(QTime(17, 8, 1), LocaleLongTimeFormat()));
}

} // namespace
