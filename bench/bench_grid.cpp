// The explorer's details grid with three EXIF columns on a folder of 20,000
// photographs against the same on 200, offscreen with the real image
// database: after the folder model is built, the grid opened (the window's
// refresh without a new model) and drawn, then scrolled to the end and
// drawn. The larger folder's pictures are hard links to the smaller one's,
// so the disk holds 200 photographs. Prints one line.
//
//   bench_grid [SCRATCH] [samples folder]

#include "bench_explorer_window.h"
#include "bench_folder_model.h"
#include "bench_pictures.h"
#include "core/FormOptions.h"
#include "core/Globals.h"
#include "core/ListInfoText.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmImageExplorer.h"
#include "explorer/GridColumns.h"
#include "explorer/GridModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kSmall = 200, kLarge = 20000, kRounds = 15;

// The window thread's processor time: the machine's other load moves it
// less than the wall clock, and the folder tree's own reading of the folder,
// on a thread of its own, stays out.
double CpuMs()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void ServeEvents()
{
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct TGridRun {
  int Rows = 0, Columns = 0;
  double BuildMs = 0;
  bool ShowedEnd = false;
  QList<double> Ms, CpuMs;
};

// The window in the grid view on aFolder; its model is built as the window
// first shows the folder, then the grid is opened and scrolled kRounds times.
TGridRun RunGrid(const QString &aFolder, int aCount)
{
  TGridRun r;
  TBenchExplorer w;
  TFormImageExplorer &e = *w.Explorer;
  Settings.ImageViewType = ivtGrid;
  Settings.ShowSubFolders = false;
  Settings.LastImageExplorerFolder = aFolder;
  // "Title 1 only": the columns are the three chosen ones.
  ImageExplorerInfoTexts->Reset();
  ImageExplorerInfoTexts->SetSelectedIndex(1);
  WriteColumnListFile(ColumnListFileName(dbftExif),
                      {QStringLiteral("Model"), QStringLiteral("DateTime"), QStringLiteral("FNumber")});
  QFile::remove(ColumnListFileName(dbftIPTC));
  DataModIE->RecreateMemTables();
  QElapsedTimer lClock;
  lClock.start();
  e.show();
  while (e.GridModel->rowCount() < aCount && lClock.elapsed() < 600000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  r.BuildMs = double(lClock.elapsed());
  // The window's delayed panel updates run before the rounds.
  QElapsedTimer lIdle;
  lIdle.start();
  while (lIdle.elapsed() < 1000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  QTreeView &g = *e.Grid;
  for (int i = 0; i < kRounds; ++i) {
    g.scrollToTop();
    ServeEvents();
    QElapsedTimer t;
    t.start();
    const double lCpu = CpuMs();
    e.SetGUI(aFolder, rtGUIOnly);
    g.viewport()->repaint();
    g.scrollToBottom();
    g.viewport()->repaint();
    ServeEvents();
    r.Ms << t.nsecsElapsed() / 1e6;
    r.CpuMs << CpuMs() - lCpu;
  }
  // The figures count only when the grid was drawn down to its last row.
  const QModelIndex lLast = e.GridModel->index(e.GridModel->rowCount() - 1, 0);
  r.ShowedEnd = g.isVisible() && g.viewport()->rect().contains(g.visualRect(lLast));
  r.Rows = e.GridModel->rowCount();
  r.Columns = e.GridModel->MetadataColumnCount();
  return r;
}

double Best(const QList<double> &aMs)
{
  return *std::min_element(aMs.cbegin(), aMs.cend());
}

// The best, the median and the worst.
QString Spread(const QList<double> &aMs)
{
  QList<double> s = aMs;
  std::sort(s.begin(), s.end());
  return QStringLiteral("%1/%2/%3").arg(s.first(), 0, 'f', 1).arg(s[s.size() / 2], 0, 'f', 1).arg(s.last(), 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
  QTemporaryDir lTemp;
  const QString lScratch = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : lTemp.path();
  const QString lSamples = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QStringLiteral("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples");
  QDir(lScratch).removeRecursively();
  SetUpBenchHome(lScratch);
  QApplication lApp(argc, argv);
  LoadFormOptions();
  const QString lSmall = lScratch + QStringLiteral("/small"), lLarge = lScratch + QStringLiteral("/large");
  QDir().mkpath(lSmall);
  if (!MakeCameraPhotos(lSmall, kSmall, lSamples)
      || !LinkPictures(lSmall, kSmall, lLarge, kLarge, QStringLiteral("photo"), 5)) {
    std::printf("bench_grid: no camera EXIF samples in %s, or no room\n", qPrintable(lSamples));
    return 1;
  }
  const TGridRun s = RunGrid(lSmall, kSmall);
  const TGridRun l = RunGrid(lLarge, kLarge);
  QDir(lScratch).removeRecursively();
  if (!s.ShowedEnd || !l.ShowedEnd) {
    std::printf("bench_grid: the grid did not show its last row\n");
    return 1;
  }
  std::printf(
      "bench_grid: grid opened and scrolled to the end, %d EXIF columns, after the model build (%.0f ms and "
      "%.0f ms); best of %d, processor time: %d rows %.1f ms, %d rows %.1f ms, ratio %.2f (bar 1.5); wall clock: "
      "%.1f ms, %.1f ms, ratio %.2f; best/median/worst processor %s and %s ms, wall %s and %s ms\n",
      l.Columns, s.BuildMs, l.BuildMs, kRounds, s.Rows, Best(s.CpuMs), l.Rows, Best(l.CpuMs),
      Best(l.CpuMs) / Best(s.CpuMs), Best(s.Ms), Best(l.Ms), Best(l.Ms) / Best(s.Ms), qPrintable(Spread(s.CpuMs)),
      qPrintable(Spread(l.CpuMs)), qPrintable(Spread(s.Ms)), qPrintable(Spread(l.Ms)));
  return 0;
}
