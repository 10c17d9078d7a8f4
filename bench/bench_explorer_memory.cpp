// Resident memory of the explorer window showing a folder of 1200 x 800
// photograph-like pictures once its thumbnails are made, on a real X server
// (Xvfb with openbox): a folder of 200 and one of 1,000, each in a process
// of its own with a fresh home (an empty thumbnail cache), and the growth a
// picture between them; then the same after the view was scrolled to its
// end and back. Each figure is the median of three processes. The larger
// folder's pictures are hard links to the smaller one's. Prints one line.
//
//   bench_explorer_memory [SCRATCH]
//   bench_explorer_memory --show DIR HOME   one window (run by the above)

#include "bench_explorer_window.h"
#include "bench_pictures.h"
#include "common/XServer.h"
#include "core/FormOptions.h"
#include "core/Globals.h"
#include "core/ProgramOptions.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmImageExplorer.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSmall = 200, kLarge = 1000;
constexpr int kPictureWidth = 1200, kPictureHeight = 800;
constexpr int kGridThumbnailSize = 100;
constexpr int kCacheSizeMB = 5000;
constexpr int kTimeoutMs = 600000;
constexpr int kRuns = 3;

// VmRSS and VmHWM of this process, in KB.
struct TMemory {
  qint64 ResidentKB = -1, PeakKB = -1;
};

TMemory ReadMemory()
{
  TMemory m;
  QFile lStatus(QStringLiteral("/proc/self/status"));
  if (!lStatus.open(QIODevice::ReadOnly))
    return m;
  for (const QByteArray &lLine : lStatus.readAll().split('\n')) {
    const QList<QByteArray> lWords = lLine.simplified().split(' ');
    if (lWords.size() >= 2 && lWords[0] == "VmRSS:")
      m.ResidentKB = lWords[1].toLongLong();
    else if (lWords.size() >= 2 && lWords[0] == "VmHWM:")
      m.PeakKB = lWords[1].toLongLong();
  }
  return m;
}

void ServeEventsWhile(const std::function<bool()> &aBusy)
{
  QElapsedTimer lClock;
  lClock.start();
  while (aBusy() && lClock.elapsed() < kTimeoutMs)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void ServeEventsFor(int aMs)
{
  QElapsedTimer lClock;
  lClock.start();
  ServeEventsWhile([&] { return lClock.elapsed() < aMs; });
}

// Every cell on the screen has its thumbnail in memory.
bool ScreenComplete(const TTwThumbView &aView)
{
  const TThumbItems &lItems = aView.Items();
  if (lItems.Count() == 0 || aView.ItemHeight() <= 0)
    return false;
  for (int i = aView.TopPixelVisible() / aView.ItemHeight() * aView.ColCount(); i < lItems.Count(); ++i) {
    if (!aView.ItemRect(i).intersects(aView.ClientRect()))
      break;
    if (lItems[i]->HeldBytes() == 0)
      return false;
  }
  return true;
}

// The window shows aFolder as it starts, with its thumbnails made into an
// empty cache; prints the memory then and after a scroll to the end and back.
int ShowFolder(const QString &aFolder, const QString &aHome)
{
  SetUpBenchHome(aHome);
  int lArgc = 1;
  char lName[] = "bench_explorer_memory";
  char *lArgv[] = {lName, nullptr};
  QApplication lApp(lArgc, lArgv);
  LoadFormOptions();
  LoadImageDBOptions();
  Settings.MaxCacheSizeMB = kCacheSizeMB;
  SaveImageDBOptions();
  TBenchExplorer w;
  TFormImageExplorer *lExplorer = w.Explorer.get();
  Settings.LastImageExplorerFolder = aFolder;
  lExplorer->SetThumbnailSize(kGridThumbnailSize);
  TTwThumbView &lView = *lExplorer->ThumbView;
  bool lLoaded = false;
  auto lAfterLoad = lView.AfterLoadImages;
  lView.AfterLoadImages = [&](TTwThumbView *aView) {
    if (lAfterLoad)
      lAfterLoad(aView);
    lLoaded = true;
  };
  lExplorer->show();
  ServeEventsWhile([&] { return !lLoaded; });
  // The window's delayed panel updates and the last deliveries.
  ServeEventsFor(1000);
  const TMemory lShown = ReadMemory();
  int lEmpty = 0;
  for (int i = 0; i < lView.Items().Count(); ++i)
    lEmpty += !lView.Items()[i]->HasThumbnail();
  // To the end and back, a screen at a time, each drawn complete.
  const int lScreen = std::max(1, lView.ClientRect().height() / lView.ItemHeight()) * lView.ColCount();
  for (int i = 0; i < lView.Items().Count(); i += lScreen) {
    lView.ScrollInView(i, false, false);
    ServeEventsWhile([&] { return !ScreenComplete(lView); });
    lView.repaint();
  }
  lView.ScrollInView(0, false, false);
  ServeEventsWhile([&] { return !ScreenComplete(lView); });
  lView.repaint();
  ServeEventsFor(500);
  const TMemory lScrolled = ReadMemory();
  std::printf("items=%d empty=%d rss=%lld hwm=%lld scrolled=%lld\n", lView.Items().Count(), lEmpty, lShown.ResidentKB,
              lShown.PeakKB, lScrolled.ResidentKB);
  std::fflush(stdout);
  // Leaves at once: the figures are out, and tearing down is not measured.
  std::_Exit(0);
}

struct TFolderRun {
  int Items = 0, Empty = 0;
  qint64 ResidentKB = -1, PeakKB = -1, ScrolledKB = -1;
};

// One window in a process of its own on the X server, with a fresh home.
TFolderRun RunFolder(const TXServer &aServer, const QString &aFolder, const QString &aHome)
{
  TFolderRun r;
  QDir(aHome).removeRecursively();
  QProcess lChild;
  lChild.setProcessEnvironment(aServer.Environment());
  lChild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  lChild.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show"), aFolder, aHome});
  if (!lChild.waitForFinished(kTimeoutMs))
    lChild.kill();
  const QString lOut = QString::fromLocal8Bit(lChild.readAllStandardOutput());
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("items=(\\d+) empty=(\\d+) rss=(\\d+) hwm=(\\d+) scrolled=(\\d+)")).match(lOut);
  if (!m.hasMatch())
    return r;
  r.Items = m.captured(1).toInt();
  r.Empty = m.captured(2).toInt();
  r.ResidentKB = m.captured(3).toLongLong();
  r.PeakKB = m.captured(4).toLongLong();
  r.ScrolledKB = m.captured(5).toLongLong();
  return r;
}

// kRuns windows on aFolder: the median figures, the highest peak; the
// first run that did not show every thumbnail, if one did not.
TFolderRun RunFolders(const TXServer &aServer, const QString &aFolder, const QString &aHome, int aCount)
{
  std::vector<TFolderRun> lRuns;
  for (int i = 0; i < kRuns; ++i) {
    lRuns.push_back(RunFolder(aServer, aFolder, aHome));
    if (lRuns.back().Items != aCount || lRuns.back().Empty)
      return lRuns.back();
  }
  const auto lMedian = [&](qint64 TFolderRun::*aField) {
    std::vector<qint64> v;
    for (const TFolderRun &r : lRuns)
      v.push_back(r.*aField);
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  TFolderRun r = lRuns.front();
  r.ResidentKB = lMedian(&TFolderRun::ResidentKB);
  r.ScrolledKB = lMedian(&TFolderRun::ScrolledKB);
  for (const TFolderRun &lRun : lRuns)
    r.PeakKB = std::max(r.PeakKB, lRun.PeakKB);
  return r;
}

} // namespace

int main(int argc, char **argv)
{
  if (argc == 4 && qstrcmp(argv[1], "--show") == 0)
    return ShowFolder(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  QCoreApplication lApp(argc, argv);
  QTemporaryDir lTemp;
  const QString lScratch = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : lTemp.path();
  const QString lSmall = lScratch + QStringLiteral("/small"), lLarge = lScratch + QStringLiteral("/large");
  QDir(lScratch).removeRecursively();
  MakePictures(lSmall, kSmall, kPictureWidth, kPictureHeight);
  if (!LinkPictures(lSmall, kSmall, lLarge, kLarge)) {
    std::printf("bench_explorer_memory: no room for the pictures in %s\n", qPrintable(lScratch));
    return 1;
  }
  const TXServer lServer(QStringLiteral("1920x1200x24"), true);
  if (!lServer.Missing().isEmpty() || lServer.Display().isEmpty()) {
    std::printf("bench_explorer_memory: no X server (%s)\n", qPrintable(lServer.Missing()));
    return 1;
  }
  const TFolderRun s = RunFolders(lServer, lSmall, lScratch + QStringLiteral("/home-small"), kSmall);
  const TFolderRun l = RunFolders(lServer, lLarge, lScratch + QStringLiteral("/home-large"), kLarge);
  QDir(lScratch).removeRecursively();
  if (s.Items != kSmall || l.Items != kLarge || s.Empty || l.Empty) {
    std::printf("bench_explorer_memory: the window showed %d and %d pictures (%d and %d without a thumbnail)\n",
                s.Items, l.Items, s.Empty, l.Empty);
    return 1;
  }
  const auto lPerPicture = [&](qint64 aSmall, qint64 aLarge) { return double(aLarge - aSmall) / (kLarge - kSmall); };
  std::printf("explorer memory: %dx%d pictures, thumbnails made, on Xvfb, median of %d: %d pictures %.0f MB "
              "resident (peak %.0f MB), %d pictures %.0f MB (peak %.0f MB): %.0f KB more a picture (bar 300); after "
              "scrolling to the end and back %.0f MB and %.0f MB: %.0f KB a picture\n",
              kPictureWidth, kPictureHeight, kRuns, kSmall, s.ResidentKB / 1024.0, s.PeakKB / 1024.0, kLarge,
              l.ResidentKB / 1024.0, l.PeakKB / 1024.0, lPerPicture(s.ResidentKB, l.ResidentKB), s.ScrolledKB / 1024.0,
              l.ScrolledKB / 1024.0, lPerPicture(s.ScrolledKB, l.ScrolledKB));
  return 0;
}
