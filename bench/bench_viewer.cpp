// Stepping through camera-size pictures in the viewer at one step a second,
// as a person looks at them: the explorer window and the viewer on the
// offscreen platform, with the real image database in a scratch home. A
// step runs from the command to the new picture handed to the view (at once
// when read ahead, else when its decode arrives) and painted. Prints one line.
//
//   bench_viewer --make DIR COUNT     makes COUNT 6000 x 4000 test pictures
//   bench_viewer --run DIR SCRATCH    opens DIR, steps through it

#include "bench_pictures.h"
#include "core/FormOptions.h"
#include "core/Globals.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmFullScreen.h"
#include "explorer/FrmImageExplorer.h"
#include "imaging/twImageViewer/twImage.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void ServeEventsFor(int aMs)
{
  QElapsedTimer lClock;
  lClock.start();
  while (lClock.elapsed() < aMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool ServeEventsUntil(const std::function<bool()> &aDone, int aMs)
{
  QElapsedTimer lClock;
  lClock.start();
  while (!aDone() && lClock.elapsed() < aMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return aDone();
}

} // namespace

int main(int argc, char **argv)
{
  const QStringList lArgs = [&] {
    QStringList r;
    for (int i = 0; i < argc; ++i)
      r << QString::fromLocal8Bit(argv[i]);
    return r;
  }();
  if (lArgs.size() == 4 && lArgs[1] == QStringLiteral("--make")) {
    MakePictures(lArgs[2], lArgs[3].toInt(), 6000, 4000);
    return 0;
  }
  if (lArgs.size() != 4 || lArgs[1] != QStringLiteral("--run")) {
    std::fprintf(stderr, "usage: bench_viewer --make DIR COUNT | --run DIR SCRATCH\n");
    return 2;
  }
  const QString lFolder = QDir(lArgs[2]).absolutePath();
  const QString lScratch = QDir(lArgs[3]).absolutePath();
  QDir(lScratch).removeRecursively();
  SetUpBenchHome(lScratch);
  QApplication lApp(argc, argv);
  LoadFormOptions();
  FormSettings.FormViewerFullScreen = false;
  FormSettings.FormViewerLeft = FormSettings.FormViewerTop = 0;
  FormSettings.FormViewerWidth = 1600;
  FormSettings.FormViewerHeight = 1000;

  auto lExplorer = std::make_unique<TFormImageExplorer>();
  auto lDatabase = std::make_unique<TDataModule1>();
  auto lModel = std::make_unique<TDataModIE>();
  Settings.LastImageExplorerFolder = lFolder;
  lExplorer->show();
  // The folder shown and its thumbnails made, so they take no time from the steps.
  bool lLoaded = false;
  lExplorer->ThumbView->AfterLoadImages = [&](TTwThumbView *) { lLoaded = true; };
  ServeEventsUntil([&] { return lLoaded; }, 600000);
  const TThumbItems &lItems = lExplorer->ThumbView->Items();
  if (lItems.Count() < 2) {
    std::fprintf(stderr, "no pictures in %s\n", qPrintable(lFolder));
    return 1;
  }
  lExplorer->SelectGridItemByID(lItems[0]->ID);
  auto *lViewer = new TFormFullScreen(lExplorer.get());
  // The offscreen platform's screen is small; the pictures are read for a
  // common monitor.
  lViewer->Core().SetScreenSize(QSize(1920, 1080));
  lViewer->show();
  lViewer->activateWindow();
  ServeEventsUntil([&] { return lViewer->isActiveWindow(); }, 5000);
  lViewer->LoadSelectedFullImage(lItems[0]->ID);

  std::vector<qint64> lShown, lPainted;
  QElapsedTimer lClock;
  for (int i = 1; i < lItems.Count(); ++i) {
    ServeEventsFor(1000); // one step a second: the read-ahead works meanwhile
    lClock.start();
    lViewer->NextImage();
    // A picture the read-ahead had not decoded yet comes later.
    ServeEventsUntil([&] { return !lViewer->Core().Waiting(); }, 60000);
    const qint64 lHanded = lClock.elapsed();
    lViewer->twImage->repaint();
    lShown.push_back(lHanded);
    lPainted.push_back(lClock.elapsed());
    if (lViewer->Core().ImageInfo.Index != i) {
      std::fprintf(stderr, "step %d did not arrive\n", i);
      return 1;
    }
  }
  // One picture decoded as the read-ahead decodes it, for comparison.
  TBitmap32 lDecoded;
  lClock.start();
  ImageCacheDefaultLoader(lDecoded, lItems[0]->FullFileName(), 0, lViewer->Core().Cache().ScreenSize());
  const qint64 lDecodeMs = lClock.elapsed();
  for (size_t i = 0; i < lPainted.size(); ++i)
    std::fprintf(stderr, "step %zu: %lld ms\n", i + 1, lPainted[i]);
  const auto Median = [](std::vector<qint64> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("viewer: %d steps of %dx%d, shown median %lld ms max %lld ms, painted median %lld ms max %lld ms; one "
              "decode %lld ms\n",
              int(lShown.size()), lViewer->twImage->Bitmap().Width(), lViewer->twImage->Bitmap().Height(),
              Median(lShown), *std::max_element(lShown.begin(), lShown.end()), Median(lPainted),
              *std::max_element(lPainted.begin(), lPainted.end()), lDecodeMs);
  delete lViewer;
  lModel.reset();
  lDatabase.reset();
  return 0;
}
