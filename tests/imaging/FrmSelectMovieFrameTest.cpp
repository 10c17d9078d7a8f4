// The poster-frame picker: OK gives the position in seconds, Cancel -1.0;
// the keys move within the movie and stop at its ends.

#include "ImagingTestUtil.h"
#include "common/TestUtil.h"

#include "core/KelnoErrors.h"
#include "imaging/FrmSelectMovieFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void Wait(int aMs)
{
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < aMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Press(QWidget &aForm, int aKey)
{
  QKeyEvent lEvent(QEvent::KeyPress, aKey, Qt::NoModifier);
  QCoreApplication::sendEvent(&aForm, &lEvent);
}

QPushButton *Button(QWidget &aForm, const QString &aText)
{
  for (QPushButton *b : aForm.findChildren<QPushButton *>())
    if (b->text() == aText)
      return b;
  return nullptr;
}

class FrmSelectMovieFrameTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    QByteArray lRaw;
    for (int i = 0; i < 50; ++i)
      lRaw += QByteArray(64 * 48, char(5 * i));
    const QString lRawFile = fTemp.Write(QStringLiteral("f.gray"), lRaw);
    fMovie = fTemp.File(QStringLiteral("five.avi"));
    // Five seconds at 10 frames a second.
    ASSERT_EQ(RunTool(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "gray", "-s",
                                                 "64x48", "-r", "10", "-i", lRawFile, "-c:v", "mpeg4", fMovie})
                  .ExitCode,
              0);
  }
  TTempFolder fTemp;
  QString fMovie;
};

// Also after End: some media backends take no seek once the movie ended.
TEST_F(FrmSelectMovieFrameTest, KeysMoveWithinTheMovieAndOKGivesThePosition)
{
  TFormSelectMovieFrame lForm;
  lForm.MovieName = fMovie;
  lForm.show();
  Wait(1500);
  Press(lForm, Qt::Key_Space); // pauses
  Press(lForm, Qt::Key_Home);
  Press(lForm, Qt::Key_Left); // at the start it stays there
  Wait(300);
  EXPECT_EQ(lForm.Position(), 0);
  Press(lForm, Qt::Key_PageDown);
  Press(lForm, Qt::Key_PageDown);
  Wait(300);
  EXPECT_EQ(lForm.Position(), 2000);
  Press(lForm, Qt::Key_End);
  Press(lForm, Qt::Key_PageDown); // at the end it stays there
  Wait(300);
  const qint64 lEnd = lForm.Position();
  EXPECT_NEAR(double(lEnd), 5000.0, 150.0);
  Press(lForm, Qt::Key_PageUp);
  Press(lForm, Qt::Key_PageUp);
  Press(lForm, Qt::Key_Right);
  Wait(300);
  EXPECT_EQ(lForm.Position(), lEnd - 2000 + 100);
  Button(lForm, QStringLiteral("OK"))->click();
  EXPECT_TRUE(lForm.OKClicked);
  EXPECT_DOUBLE_EQ(lForm.MovieSecondsPosition, (lEnd - 1900) / 1000.0);
}

TEST_F(FrmSelectMovieFrameTest, CancelGivesNoTimeAndAMissingMovieFails)
{
  double lTime = 3;
  QTimer::singleShot(500, [] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *f = qobject_cast<TFormSelectMovieFrame *>(w))
        Button(*f, QStringLiteral("Cancel"))->click();
  });
  EXPECT_FALSE(SelectMoviePosterFrame(fMovie, lTime));
  EXPECT_EQ(lTime, -1.0);
  EXPECT_THROW(SelectMoviePosterFrame(fTemp.File(QStringLiteral("gone.avi")), lTime), EKelnoException);
}

// A movie the player cannot read (cut short, or no movie at all) says so in
// the window, and OK is not to be had; Help opens the window's page. The
// buttons are those of the window: OK, Cancel and Help.
TEST_F(FrmSelectMovieFrameTest, AnUnreadableMovieSaysSoAndOffersNoFrame)
{
  QFile lWhole(fMovie);
  ASSERT_TRUE(lWhole.open(QIODevice::ReadOnly));
  const QByteArray lBytes = lWhole.readAll();
  const struct {
    const char *What;
    QByteArray Content;
  } kCases[] = {{"cut.avi", lBytes.left(lBytes.size() / 8)}, {"text.avi", "no movie in here\n"}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    TFormSelectMovieFrame lForm;
    lForm.MovieName = fTemp.Write(QLatin1String(c.What), c.Content);
    lForm.show();
    QElapsedTimer t;
    t.start();
    while (lForm.Unreadable().isEmpty() && t.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(lForm.Unreadable().startsWith(QStringLiteral("The movie \"%1\" could not be read.").arg(c.What)))
        << lForm.Unreadable().toStdString();
    QStringList lShown;
    for (const QLabel *l : lForm.findChildren<QLabel *>())
      if (l->isVisible())
        lShown << l->text();
    EXPECT_TRUE(lShown.contains(lForm.Unreadable())) << lShown.join(QLatin1Char('|')).toStdString();
    QPushButton *lOK = Button(lForm, QStringLiteral("OK"));
    ASSERT_NE(lOK, nullptr);
    EXPECT_FALSE(lOK->isEnabled());
    lOK->click();
    EXPECT_FALSE(lForm.OKClicked);
    EXPECT_EQ(lForm.MovieSecondsPosition, -1.0);
    EXPECT_NE(Button(lForm, QStringLiteral("Cancel")), nullptr);
    EXPECT_NE(Button(lForm, QStringLiteral("Help")), nullptr);
    // Nothing to play or step through either.
    for (const char *lText : {"Play", "Pause", "Stop", "|<", ">|", "<<", ">>"})
      EXPECT_FALSE(Button(lForm, QLatin1String(lText))->isEnabled()) << lText;
    EXPECT_FALSE(lForm.findChild<QSlider *>()->isEnabled());
  }
}

} // namespace
