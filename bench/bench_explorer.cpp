// A folder of pictures in the explorer window on the offscreen platform,
// with the real image database and thumbnail cache in a scratch home: shown
// as the window starts, cold (empty cache) and warm (a new window on the
// cache of the cold run); then opened in a window that is already up, warm.
// The figures run to the first screen of the view painted with every
// thumbnail in place. Prints one line.
//
//   bench_explorer DIR SCRATCH          (make DIR with bench_thumbview --make)
//   bench_explorer DIR SCRATCH --warm   only the warm open, on SCRATCH as a
//                                       cold run left it (for profiling)
// KELNO_BENCH_STOP_AT_FIRST_SCREEN=1 ends the program at the first screen,
// so a profile holds only the way there.

#include "bench_explorer_window.h"
#include "bench_pictures.h"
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
#include <QPlainTextEdit>
#include <cstdio>
#include <memory>

namespace {

// Notes the first paint of the view that shows every visible thumbnail.
class TFirstScreen : public QObject {
public:
  TFirstScreen(TTwThumbView &aView, QElapsedTimer &aClock) : fView(aView), fClock(aClock)
  {
    aView.installEventFilter(this);
  }
  qint64 Ms = -1;

protected:
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override
  {
    if (aEvent->type() != QEvent::Paint || Ms >= 0)
      return false;
    // Paint now, then note the time: the figure includes the paint.
    const qint64 lAt = fClock.elapsed();
    const bool lComplete = Complete();
    fView.removeEventFilter(this);
    aWatched->event(aEvent);
    const qint64 lEnd = fClock.elapsed();
    if (lComplete)
      Ms = lEnd;
    else
      fView.installEventFilter(this);
    if (qEnvironmentVariableIsSet("KELNO_BENCH_DEBUG"))
      std::fprintf(stderr, "paint at %lld ms, complete %d, took %lld ms\n", lAt, int(lComplete), lEnd - lAt);
    return true;
  }

private:
  bool Complete() const
  {
    const TThumbItems &lItems = fView.Items();
    if (lItems.Count() == 0 || fView.ItemHeight() <= 0)
      return false;
    const int lVisible =
        std::min(lItems.Count(), (fView.ClientRect().height() / fView.ItemHeight()) * fView.ColCount());
    for (int i = 0; i < lVisible; ++i)
      if (!lItems[i]->HasThumbnail())
        return false;
    return true;
  }
  TTwThumbView &fView;
  QElapsedTimer &fClock;
};

constexpr int kGridThumbnailSize = 100;
constexpr int kCacheSizeMB = 5000;

struct TRun {
  qint64 FirstScreenMs = -1, AllMs = -1;
  int Items = 0, Empty = 0;
};

// Serves events until the grid has every thumbnail and the probe has seen
// the first screen painted.
void WaitForTheGrid(TFormImageExplorer &aExplorer, TFirstScreen &aProbe, QElapsedTimer &aClock)
{
  // The run ends when the grid says so: its last thumbnails may still be
  // on their way when the workers have stopped.
  bool lLoaded = false;
  auto lAfterLoad = aExplorer.ThumbView->AfterLoadImages;
  aExplorer.ThumbView->AfterLoadImages = [&](TTwThumbView *aView) {
    if (lAfterLoad)
      lAfterLoad(aView);
    lLoaded = true;
  };
  while ((!lLoaded || aProbe.Ms < 0) && aClock.elapsed() < 600000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  aExplorer.ThumbView->AfterLoadImages = lAfterLoad;
}

void ServeEventsFor(int aMs)
{
  QElapsedTimer lClock;
  lClock.start();
  while (lClock.elapsed() < aMs)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The window started on aStartFolder; aFolder is shown at start when they
// are the same, else opened in the window once it is up and idle.
TRun OpenWindow(const QString &aStartFolder, const QString &aFolder)
{
  TRun r;
  QElapsedTimer lClock;
  {
    TBenchExplorer w;
    TFormImageExplorer *lExplorer = w.Explorer.get();
    // The options are loaded when the window is created. The thumbnails take
    // the grid's own default size, so the figure compares with the grid alone.
    Settings.LastImageExplorerFolder = aStartFolder;
    lExplorer->SetThumbnailSize(kGridThumbnailSize);
    DebugMode = qEnvironmentVariableIsSet("KELNO_BENCH_DEBUG");
    const bool lAtStart = aStartFolder == aFolder;
    if (!lAtStart) {
      lExplorer->show();
      ServeEventsFor(1000); // up, its start folder shown, its timers run
    }
    TFirstScreen lProbe(*lExplorer->ThumbView, lClock);
    lClock.start();
    if (lAtStart)
      lExplorer->show();
    else
      lExplorer->ChangeImageFolder(aFolder, false);
    if (qEnvironmentVariableIsSet("KELNO_BENCH_STOP_AT_FIRST_SCREEN")) {
      while (lProbe.Ms < 0 && lClock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      std::_Exit(0);
    }
    WaitForTheGrid(*lExplorer, lProbe, lClock);
    r.AllMs = lClock.elapsed();
    r.FirstScreenMs = lProbe.Ms;
    r.Items = lExplorer->ThumbView->Items().Count();
    for (int i = 0; i < r.Items; ++i)
      r.Empty += !lExplorer->ThumbView->Items()[i]->HasThumbnail();
    if (qEnvironmentVariableIsSet("KELNO_BENCH_DEBUG"))
      std::fprintf(stderr, "%s\n%d of %d thumbnails not loaded\n", qPrintable(lExplorer->MemoDebug->toPlainText()),
                   r.Empty, r.Items);
  }
  return r;
}

} // namespace

int main(int argc, char **argv)
{
  const bool lWarmOnly = argc == 4 && qstrcmp(argv[3], "--warm") == 0;
  if (argc != 3 && !lWarmOnly) {
    std::fprintf(stderr, "usage: bench_explorer DIR SCRATCH [--warm]\n");
    return 2;
  }
  const QString lScratch = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  if (!lWarmOnly)
    QDir(lScratch).removeRecursively();
  SetUpBenchHome(lScratch);
  QApplication lApp(argc, argv);
  LoadFormOptions(); // the program loads them before its first window
  // Room for the whole folder, as the grid alone has: a warm run then finds
  // every thumbnail in the cache. Stored, as the window reads it on creation.
  LoadImageDBOptions();
  Settings.MaxCacheSizeMB = kCacheSizeMB;
  SaveImageDBOptions();
  const QString lFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString lEmpty = lScratch + QStringLiteral("/empty");
  QDir().mkpath(lEmpty);
  const TRun lCold = lWarmOnly ? TRun() : OpenWindow(lFolder, lFolder);
  const TRun lWarm = OpenWindow(lFolder, lFolder);
  const TRun lOpened = OpenWindow(lEmpty, lFolder);
  TImageLoader::JoinAllThreads();
  std::printf("explorer: %d pictures (thumbnails %d), at start: cold first screen %lld ms (all %lld ms), warm first "
              "screen %lld ms (all %lld ms); opened in the window, warm: first screen %lld ms (all %lld ms)\n",
              lWarm.Items, kGridThumbnailSize, lCold.FirstScreenMs, lCold.AllMs, lWarm.FirstScreenMs, lWarm.AllMs,
              lOpened.FirstScreenMs, lOpened.AllMs);
  return 0;
}
