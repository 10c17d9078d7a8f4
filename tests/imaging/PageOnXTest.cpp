// A web page drawn into a picture on a real X server: the browser that draws
// it never shows a window there, and the picture still holds the page.

#include "common/TestUtil.h"
#include "common/XServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Every window mapped on the server while it runs: xev watching the root
// window's children.
class TMapWatch {
public:
  explicit TMapWatch(const TXServer &aX)
  {
    fXev.setProcessEnvironment(aX.Environment());
    fXev.start(QStringLiteral("xev"), {"-root", "-event", "substructure"});
    fXev.waitForStarted();
    // xev selects the events before it prints anything.
    fXev.waitForReadyRead(5000);
  }
  ~TMapWatch() { Stop(); }
  QString Stop()
  {
    if (fXev.state() != QProcess::NotRunning) {
      fXev.terminate();
      fXev.waitForFinished(5000);
    }
    fSeen += QString::fromUtf8(fXev.readAllStandardOutput());
    return fSeen;
  }

private:
  QProcess fXev;
  QString fSeen;
};

} // namespace

TEST(PageOnX, TheSnapshotsBrowserMapsNoWindowAndDrawsThePage)
{
  if (QStandardPaths::findExecutable(QStringLiteral("xev")).isEmpty())
    GTEST_SKIP() << "xev is not installed";
  const TXServer lServer(QStringLiteral("1600x1000x24"));
  if (!lServer.Missing().isEmpty())
    GTEST_SKIP() << lServer.Missing().toStdString();
  ASSERT_FALSE(lServer.Display().isEmpty()) << "Xvfb named no display";
  TTempFolder lFolder;
  const QString lPage =
      lFolder.Write(QStringLiteral("page.html"), "<!DOCTYPE html><html><body style=\"margin:0;background:#3060c0\">"
                                                 "<div style=\"height:800px\">Kelno</div></body></html>");
  TMapWatch lWatch(lServer);
  QProcess lProbe;
  lProbe.setProcessEnvironment(lServer.Environment());
  lProbe.start(QStringLiteral(PAGE_PROBE), {lPage});
  const bool lFinished = lProbe.waitForFinished(90000);
  if (!lFinished)
    lProbe.kill();
  ASSERT_TRUE(lFinished);
  const QString lMapped = lWatch.Stop();
  const QString lOut = QString::fromUtf8(lProbe.readAllStandardOutput()).trimmed();
  EXPECT_EQ(lOut, QStringLiteral("page 1000x800 #3060c0")) << lProbe.readAllStandardError().toStdString();
  EXPECT_FALSE(lMapped.contains(QStringLiteral("MapNotify"))) << lMapped.toStdString();
  EXPECT_TRUE(lMapped.contains(QStringLiteral("CreateNotify"))) << "xev saw nothing at all";
}
