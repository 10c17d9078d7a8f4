// The viewer worked by real keys on a real X server with a window manager,
// while the picture it waits for is held in its decode: keys that step or
// close the viewer must neither crash it nor leave it showing another picture
// than it names, and a decode given up writes nothing into the read-ahead.

#include "ExplorerWindowFixture.h"
#include "app/KelnoOnX.h"
#include "common/XServer.h"
#include "imaging/JpegCodec.h"
#include "probe/ViewerProbeColours.h"

#include <QMap>
#include <QProcess>

namespace {

// The probe program: commands on its input, answers on its output.
class TViewerProbe {
public:
  TViewerProbe(const TXServer &aX, const QString &aFolder, const QString &aHome)
  {
    QProcessEnvironment lEnv = aX.Environment();
    for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      lEnv.insert(QLatin1String(v), aHome);
    fProcess.setProcessEnvironment(lEnv);
    fProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fProcess.start(QStringLiteral(VIEWER_PROBE), {aFolder});
  }
  ~TViewerProbe()
  {
    if (fProcess.state() != QProcess::NotRunning) {
      fProcess.kill();
      fProcess.waitForFinished();
    }
  }
  QProcess &Process() { return fProcess; }
  void Say(const char *aCommand) { fProcess.write(QByteArray(aCommand) + '\n'); }
  // The lines up to and including the first that starts with aStart; empty
  // when the probe ended first or a minute went by.
  QStringList WaitFor(const QString &aStart)
  {
    QStringList lRead;
    for (int i = 0; i < 600; ++i) {
      while (fProcess.canReadLine()) {
        const QString lLine = QString::fromUtf8(fProcess.readLine()).trimmed();
        lRead << lLine;
        if (lLine.startsWith(aStart))
          return lRead;
      }
      if (fProcess.state() == QProcess::NotRunning)
        break;
      fProcess.waitForReadyRead(100);
    }
    return {};
  }
  // The facts of "report", by name.
  QMap<QString, QStringList> Report()
  {
    Say("report");
    QMap<QString, QStringList> r;
    for (const QString &l : WaitFor(QStringLiteral("end"))) {
      QStringList f = l.split(QLatin1Char(' '));
      const QString lName = f.takeFirst();
      r[lName] = f;
    }
    return r;
  }

private:
  QProcess fProcess;
};

constexpr const char *kExplorer = "Kelno Image Explorer";
constexpr const char *kViewer = "Kelno Image Viewer";
// Keys as a quick typist presses them.
const QString kQuick = QStringLiteral("--delay 40 ");

} // namespace

TEST(ViewerOnX, KeysDuringAHeldDecodeNeitherCrashNorShowAnotherPicture)
{
  const TXServer lServer(QStringLiteral("1600x1000x24"), true);
  if (const QString lWhy = CannotPressKeysOn(lServer); !lWhy.isEmpty())
    GTEST_SKIP() << lWhy.toStdString();
  TTempFolder lPictures;
  for (int i = 0; i < 12; ++i) {
    TBitmap32 b(1600, 1200);
    b.Clear(ProbeColour(i));
    EncodeJpeg(lPictures.File(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), b, 90, TJpegMarkers());
  }

  const struct {
    const char *Name;
    // Pressed in the viewer before the decode is held, each followed by
    // waiting for the viewer to settle; none: the held decode is the first
    // picture the viewer opens on.
    QStringList Before;
    const char *Start; // in the viewer: starts the decode that is held
    const char *Held;  // in the viewer while the decode is held
    bool Closes;       // the held keys close the viewer
  } kRows[] = {
      {"Escape as the viewer opens", {}, nullptr, "Escape", true},
      {"Ctrl+W as the viewer opens", {}, nullptr, "ctrl+w", true},
      {"a step and Escape as the viewer opens", {}, nullptr, "Right Escape", true},
      {"Escape after several steps", {"Right", "Right Right"}, "End", "Left Left Escape", true},
      {"Ctrl+W after several steps", {"Right Right Right"}, "End", "Home ctrl+w", true},
      {"steps away from the held picture", {"Right Right"}, "End", "Left Left Left", false},
  };
  for (const auto &r : kRows) {
    SCOPED_TRACE(r.Name);
    TTempFolder lHome;
    TViewerProbe lProbe(lServer, lPictures.Path(), lHome.Path());
    QProcess &p = lProbe.Process();
    ASSERT_TRUE(WaitForWindow(lServer, p, QLatin1String(kExplorer)));
    if (r.Before.isEmpty()) {
      lProbe.Say("arm");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("armed")).isEmpty());
      ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("F12")));
    } else {
      ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("F12")));
      lProbe.Say("settle");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("settled")).isEmpty());
      for (const QString &k : r.Before) {
        ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kViewer), kQuick + k));
        lProbe.Say("settle");
        ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("settled")).isEmpty()) << k.toStdString();
      }
      lProbe.Say("arm");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("armed")).isEmpty());
      ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kViewer), QLatin1String(r.Start)));
    }
    ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("held")).isEmpty()) << "no decode was held";
    ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kViewer), kQuick + QLatin1String(r.Held)));

    QMap<QString, QStringList> lFacts;
    if (r.Closes) {
      // Closed at once, with the decode still held.
      ASSERT_TRUE(WaitWhileRunning(p, [&] {
        lFacts = lProbe.Report();
        return lFacts.value("viewer") == QStringList{"0"};
      })) << "the viewer did not close";
    } else {
      lProbe.Say("settle");
      ASSERT_FALSE(lProbe.WaitFor(QStringLiteral("settled")).isEmpty());
      lFacts = lProbe.Report();
      ASSERT_EQ(lFacts.value("named").size(), 2);
      EXPECT_EQ(lFacts["shown"], QStringList{lFacts["named"][0]}) << "the view shows another picture than it names";
      EXPECT_EQ(lFacts["named"][1], QStringLiteral("p%1.jpg").arg(lFacts["named"][0].toInt(), 3, 10, QLatin1Char('0')));
      EXPECT_EQ(lFacts.value("cache").value(1), QStringLiteral("0")) << "a read-ahead entry holds another picture";
    }
    // The held decode was given up at its next row.
    ASSERT_TRUE(WaitWhileRunning(p, [&] {
      lFacts = lProbe.Report();
      return lFacts.value("stopped").value(0) == QLatin1String("1");
    }));
    EXPECT_EQ(lFacts["stopped"].value(1), QStringLiteral("0"));

    // Quitting ends the program at once.
    ASSERT_TRUE(PressIn(lServer, p, QLatin1String(kExplorer), QStringLiteral("ctrl+q")));
    ASSERT_TRUE(p.waitForFinished(20000)) << "still running after Ctrl+Q";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
  }
}
