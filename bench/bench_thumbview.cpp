// A folder of pictures opened in the thumbnail grid on the offscreen
// platform, wired to the thumbnail cache as the explorer wires it: cold
// (empty cache) and warm (the cache of the cold run, opened anew). Prints
// one line.
//
//   bench_thumbview --make DIR COUNT    makes COUNT 4000 x 3000 test pictures
//   bench_thumbview --run DIR CACHEDIR  opens DIR cold, then warm
//   bench_thumbview --warm DIR CACHEDIR opens DIR warm on the cache as it is

#include "bench_pictures.h"
#include "database/ThumbnailCache.h"
#include "imaging/JpegCodec.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "metadata/MetaFormat.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

// The grid that notes when its first screen is painted with every
// thumbnail in place.
class TBenchView : public TTwThumbView {
public:
  QElapsedTimer Clock;
  qint64 FirstScreenMs = -1;

protected:
  void paintEvent(QPaintEvent *aEvent) override
  {
    TTwThumbView::paintEvent(aEvent);
    if (FirstScreenMs >= 0 || Items().Count() == 0)
      return;
    const int lVisible = std::min(Items().Count(), (ClientRect().height() / ItemHeight()) * ColCount());
    for (int i = 0; i < lVisible; ++i)
      if (!Items()[i]->HasThumbnail())
        return;
    FirstScreenMs = Clock.elapsed();
  }
};

struct TResult {
  qint64 FirstScreenMs = -1, AllMs = -1, QueuedMs = -1;
  int Hits = 0, Loaded = 0;
};

TResult OpenFolder(const QString &aFolder, const QString &aCacheFolder)
{
  TThumbnailCache lCache(aCacheFolder + QStringLiteral("/CacheDB.SQLite"),
                         aCacheFolder + QStringLiteral("/Thumbnail Cache"), 5000);
  TBenchView lView;
  lView.resize(1280, 900);
  lView.show();
  QCoreApplication::processEvents();
  lView.repaint(); // the grid is up before a folder is opened in it
  TResult r;
  bool lDone = false;
  // The owner's list of the folder (the explorer keeps it in its folder
  // model), made before the clock runs.
  struct TFile {
    QString Name, FullName;
    qint64 Size;
    double Modified;
  };
  std::vector<TFile> lFiles;
  for (const QFileInfo &f : QDir(aFolder).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
    lFiles.push_back({f.fileName(), f.absoluteFilePath(), f.size(), DateTimeToDouble(f.lastModified())});
  lView.OnFindFiles = [&](TTwThumbView *aSender, TThumbItems &aItems) {
    int lID = 0;
    for (const TFile &f : lFiles) {
      TThumbItem *lItem = aSender->CreateThumbItem();
      lItem->ID = ++lID;
      lItem->SetFullFileName(f.FullName);
      lItem->SetCaption(f.Name);
      lItem->SetFileSize(f.Size);
      lItem->SetModified(f.Modified);
      aItems.Add(lItem);
    }
  };
  lView.OnImageLoading = [&](TTwThumbView *, TThumbItem *&aItem, bool &aDoLoad) {
    lCache.LoadThumbnailFromCache(*aItem);
    // A hit's bitmap file is read by the grid's workers.
    aDoLoad = aItem->Bitmap().Empty();
    r.Hits += !aDoLoad || !aItem->CacheBitmapFile().isEmpty();
  };
  lView.OnImageLoaded = [&](TTwThumbView *, TThumbItem *aItem) {
    lCache.SaveThumbnailToCache(*aItem);
    ++r.Loaded;
  };
  lView.AfterLoadImages = [&](TTwThumbView *) {
    lCache.EndUpdate();
    lDone = true;
  };
  lView.Clock.start();
  lCache.BeginUpdate(); // one transaction for the run's lookups and saves
  lView.RefreshView();
  r.QueuedMs = lView.Clock.elapsed();
  if (r.Loaded == 0 && !lView.ImageLoader().Active())
    lDone = true;
  while (!lDone)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  r.AllMs = lView.Clock.elapsed();
  QCoreApplication::processEvents();
  lView.repaint();
  r.FirstScreenMs = lView.FirstScreenMs;
  return r;
}

} // namespace

int main(int argc, char **argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication lApp(argc, argv);
  const QStringList lArgs = lApp.arguments();
  if (lArgs.size() == 4 && lArgs[1] == QLatin1String("--make")) {
    MakePictures(lArgs[2], lArgs[3].toInt(), 4000, 3000);
    return 0;
  }
  if (lArgs.size() == 4 && lArgs[1] == QLatin1String("--warm")) {
    // The first open readies the process, as --run's cold one does; the
    // second is the figure.
    OpenFolder(lArgs[2], lArgs[3]);
    const TResult lWarm = OpenFolder(lArgs[2], lArgs[3]);
    TImageLoader::JoinAllThreads();
    std::printf("thumbview: warm first screen %lld ms (queued after %lld ms, all %lld ms, %d cache hits)\n",
                lWarm.FirstScreenMs, lWarm.QueuedMs, lWarm.AllMs, lWarm.Hits);
    return 0;
  }
  if (lArgs.size() != 4 || lArgs[1] != QLatin1String("--run")) {
    std::fprintf(stderr, "usage: bench_thumbview --make DIR COUNT | --run DIR CACHEDIR | --warm DIR CACHEDIR\n");
    return 2;
  }
  QDir(lArgs[3]).removeRecursively();
  const TResult lCold = OpenFolder(lArgs[2], lArgs[3]);
  const TResult lWarm = OpenFolder(lArgs[2], lArgs[3]);
  TImageLoader::JoinAllThreads();
  std::printf("thumbview: cold all %lld ms (first screen %lld ms, %d decoded), warm first screen %lld ms "
              "(queued after %lld ms, all %lld ms, %d cache hits)\n",
              lCold.AllMs, lCold.FirstScreenMs, lCold.Loaded, lWarm.FirstScreenMs, lWarm.QueuedMs, lWarm.AllMs,
              lWarm.Hits);
  return 0;
}
