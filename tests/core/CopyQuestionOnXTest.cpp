// A copy into a folder that holds files of the same names, as a paste makes
// it, on a real X server with a window manager: each question about a file is
// answered by real keys once the probe says every moment at which a progress
// window could have come up over it has passed; none does, and the answer is
// taken. Enter answers for that one file.

#include "app/KelnoOnX.h"
#include "common/TestUtil.h"
#include "common/XServer.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr int kFiles = 30;

QString Name(int i)
{
  return QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
}

} // namespace

TEST(CopyQuestionOnX, NoProgressWindowCoversTheQuestionAndItsAnswerIsTaken)
{
  const TXServer lServer(QStringLiteral("1600x1000x24"), true);
  if (const QString lMissing = CannotPressKeysOn(lServer); !lMissing.isEmpty())
    GTEST_SKIP() << lMissing.toStdString();
  ASSERT_FALSE(lServer.Display().isEmpty()) << "no X server with a window manager";
  const struct {
    const char *Answer;
    QStringList Keys; // one answer a question
    int Replaced;     // how many of the files asked about, from the first, are the copies
  } kAnswers[] = {
      {"No to All", {"alt+o"}, 0},
      {"Cancel", {"Escape"}, 0},
      {"Yes to All", {"alt+a"}, kFiles},
      // The progress window shows after the first answer: the second
      // question comes above it.
      {"No, then No to All", {"alt+n", "alt+o"}, 0},
      {"Enter, then No to All", {"Return", "alt+o"}, 1},
  };
  for (const auto &a : kAnswers) {
    SCOPED_TRACE(a.Answer);
    TTempFolder lHome, lFolders;
    // Every file is there already: the first question comes before the
    // copy's first step, so the progress window's own moment to show falls
    // while it is up, however slow the machine. A step that came first could
    // show the progress window before the question, below it.
    for (int i = 0; i < kFiles; ++i) {
      lFolders.Write(QStringLiteral("from/") + Name(i), QByteArray(64 * 1024, 'n'));
      lFolders.Write(QStringLiteral("to/") + Name(i), QByteArray("kept"));
    }
    QProcessEnvironment lEnv = lServer.Environment();
    for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      lEnv.insert(QLatin1String(v), lHome.Path());
    QProcess lProbe;
    lProbe.setProcessEnvironment(lEnv);
    lProbe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lProbe.start(QStringLiteral(PASTE_PROBE),
                 {lFolders.File(QStringLiteral("from")), lFolders.File(QStringLiteral("to"))});
    QString lOut;
    for (qsizetype q = 0; q < a.Keys.size(); ++q) {
      ASSERT_TRUE(WaitWhileRunning(lProbe,
                                   [&] {
                                     lOut += QString::fromUtf8(lProbe.readAllStandardOutput());
                                     return lOut.count(QLatin1String("ready")) > q;
                                   }))
          << "no question came, or no progress window had its moment to show: " << lOut.toStdString();
      EXPECT_TRUE(PressIn(lServer, lProbe, QStringLiteral("^Confirm$"), a.Keys[q]));
    }
    const bool lFinished = lProbe.waitForFinished(20000);
    if (!lFinished)
      lProbe.kill();
    lProbe.waitForFinished();
    lOut += QString::fromUtf8(lProbe.readAllStandardOutput());
    EXPECT_TRUE(lFinished) << "the answer was not taken: " << lOut.toStdString();
    EXPECT_EQ(lOut.count(QLatin1String("asked")), a.Keys.size()) << lOut.toStdString();
    EXPECT_FALSE(lOut.contains(QLatin1String("covered"))) << lOut.toStdString();
    EXPECT_TRUE(lOut.contains(a.Replaced == kFiles ? QLatin1String("result 1") : QLatin1String("result 0")))
        << lOut.toStdString();
    for (int i = 0; i < kFiles; ++i)
      EXPECT_EQ(TTempFolder::Read(lFolders.File(QStringLiteral("to/") + Name(i))).size(),
                i < a.Replaced ? 64 * 1024 : 4)
          << Name(i).toStdString();
  }
}
