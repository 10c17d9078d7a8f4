// The picture loader's queue order and thumbnail sizes.

#include "imaging/twImageViewer/twLoadActions.h"
#include "imaging/twImageViewer/twThumbnailReduce.h"

#include <gtest/gtest.h>

namespace {

QString Take(TLoadActions &aQueue)
{
  TLoadAction a;
  return aQueue.GetNextAction(a) ? a.Filename : QStringLiteral("-");
}

} // namespace

TEST(LoadActions, OneMovieAtATimeAndMoviesFirst)
{
  TLoadActions q;
  int lID = 0;
  for (const char *s : {"/p/P1.jpg", "/p/P2.jpg", "/p/M1.avi", "/p/P3.jpg", "/p/M2.mp4"})
    q.Add(++lID, false, QString::fromLatin1(s), -1, -1, 0, ltThumbnail);
  TLoadAction lMovie;
  ASSERT_TRUE(q.GetNextAction(lMovie));
  EXPECT_EQ(lMovie.Filename, QStringLiteral("/p/M1.avi"));
  EXPECT_TRUE(lMovie.SingleThread);
  EXPECT_EQ(lMovie.ID, 3);
  EXPECT_EQ(Take(q), QStringLiteral("/p/P1.jpg"));
  EXPECT_EQ(Take(q), QStringLiteral("/p/P2.jpg"));
  EXPECT_EQ(Take(q), QStringLiteral("/p/P3.jpg"));
  EXPECT_EQ(Take(q), QStringLiteral("-")); // M2 waits for M1
  q.ActionCompleted(lMovie);
  EXPECT_EQ(Take(q), QStringLiteral("/p/M2.mp4"));
  EXPECT_EQ(q.Count(), 0);
}

// Pictures above 50 megapixels come after the ordinary ones, one lane each;
// one whose size is read only once taken goes back when the lanes are full.
TEST(LoadActions, CostlyPicturesComeLastAndKeepToTheirLanes)
{
  TLoadActions q;
  q.SetCostlyLanes(1);
  int lID = 0;
  for (const auto &[lName, lSide] :
       {std::pair{"/p/C1.jpg", 8000}, std::pair{"/p/P1.jpg", 400}, std::pair{"/p/C2.jpg", 8000},
        std::pair{"/p/U.jpg", -1}, std::pair{"/p/P2.jpg", 400}})
    q.Add(++lID, false, QString::fromLatin1(lName), lSide, lSide, 0, ltThumbnail);
  EXPECT_EQ(Take(q), QStringLiteral("/p/P1.jpg"));
  TLoadAction lUnknown;
  ASSERT_TRUE(q.GetNextAction(lUnknown));
  EXPECT_EQ(lUnknown.Filename, QStringLiteral("/p/U.jpg"));
  EXPECT_EQ(Take(q), QStringLiteral("/p/P2.jpg"));
  TLoadAction lCostly;
  ASSERT_TRUE(q.GetNextAction(lCostly));
  EXPECT_EQ(lCostly.Filename, QStringLiteral("/p/C1.jpg"));
  EXPECT_EQ(Take(q), QStringLiteral("-")); // C2 waits for the lane
  lUnknown.Width = lUnknown.Height = 9000;
  EXPECT_FALSE(q.Measured(lUnknown));
  EXPECT_EQ(lUnknown.LoadType, ltWaiting);
  q.ActionCompleted(lCostly);
  EXPECT_EQ(Take(q), QStringLiteral("/p/U.jpg")); // back at the front
  EXPECT_EQ(Take(q), QStringLiteral("-"));
  q.WorkersStopped(); // what stopped workers held is free again
  EXPECT_EQ(Take(q), QStringLiteral("/p/C2.jpg"));
  EXPECT_EQ(q.Count(), 0);
}

TEST(LoadActions, ClearForgetsMoviesAndAnIdleRequestIsWaiting)
{
  TLoadActions q;
  q.Add(1, false, QStringLiteral("/p/M1.avi"), -1, -1, 0, ltThumbnail);
  TLoadAction a;
  ASSERT_TRUE(q.GetNextAction(a));
  q.Clear(); // a new folder: the movie still loading no longer blocks
  q.Add(2, false, QStringLiteral("/p/M2.avi"), -1, -1, 0, ltThumbnail);
  EXPECT_EQ(Take(q), QStringLiteral("/p/M2.avi"));
  EXPECT_FALSE(q.GetNextAction(a));
  EXPECT_EQ(a.LoadType, ltWaiting);
  EXPECT_EQ(a.ID, -1);
}

TEST(LoaderThumbnail, SizesOnSilver)
{
  struct {
    int W, H, NewW, NewH;
    bool OnSilver;
  } const lCases[] = {
      {4000, 3000, 467, 350, true},  {1000, 800, 438, 350, true}, {800, 1000, 350, 438, true},
      {300, 2000, 300, 2000, false}, {200, 200, 200, 200, false},
  };
  for (const auto &c : lCases) {
    TBitmap32 b(c.W, c.H);
    b.Clear(0x00FF0000); // fully transparent red
    ReduceToLoaderThumbnail(b);
    EXPECT_EQ(b.Width(), c.NewW) << c.W << "x" << c.H;
    EXPECT_EQ(b.Height(), c.NewH) << c.W << "x" << c.H;
    EXPECT_EQ(b.Pixel(b.Width() / 2, b.Height() / 2), c.OnSilver ? 0xFFC0C0C0u : 0x00FF0000u) << c.W;
  }
}
