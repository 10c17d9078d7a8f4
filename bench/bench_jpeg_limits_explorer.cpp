/*
 * The parent side, RunExplorerRows, has a first child make the JPEG files, then links them into
 * one ordered list per row and starts a child on it. The child side, LoadAsExplorer, feeds that
 * list to the thumbnail loader and pumps events until the viewer hears the end or time runs out.
 * IDs follow the order of the arguments, so the viewer tells a photo by its number alone.
 */
#include "bench_jpeg_limits_explorer.h"

#include "common/TestJpegs.h"
#include "imaging/JpegCodings.h"

#include "imaging/ImgUtils.h"
#include "imaging/twImageViewer/twImageLoader.h"
#include "imaging/twImageViewer/twImageViewerBase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <iterator>

namespace {

// A grey progressive picture of noise, some 800 KB, claiming 20480 x 19530:
// within what its data pays for, while its coefficients alone would take
// some 800 MB, more than the whole decode memory.
QByteArray OverTheBudget()
{
  return WithClaimedJpegSize(SkyJpeg(1100, 1000, skNoise, kJpegCodings[1], true, 92), 20480, 19530);
}

struct TFile {
  const char *Name;
  QByteArray (*Make)();
};

// The rows and RunExplorerRows pick a file by these names, so a rename must be made there too. A
// picture is built only when its Make is called.
const TFile kFiles[] = {
    {"over.jpg", OverTheBudget},
    {"scan.jpg", [] { return UniformGreyJpeg(24000, 24000); }},
    {"progressive.jpg", [] { return SkyJpeg(8000, 7000, skGradient, kJpegCodings[1]); }},
    {"photo.jpg", [] { return SkyJpeg(4000, 3000, skNoise, kJpegCodings[0]); }},
};

struct TRow {
  const char *Name;
  const char *Costly; // the file before the photos
  int CostlyCount, PhotoCount;
  int Processors = 0; // 0: this machine's
};

const TRow kRows[] = {
    {"explorer: 2 over the budget, then 3 photos", "over.jpg", 2, 3},
    {"explorer: 11 over the budget and a photo", "over.jpg", 11, 1},
    {"explorer: 2 grey scans 24000x24000, 3 photos", "scan.jpg", 2, 3},
    {"explorer: 2 progressive 8000x7000, 3 photos", "progressive.jpg", 2, 3},
    {"the same on two processors", "progressive.jpg", 2, 3, 2},
};

constexpr qint64 kGiveUpMs = 120000;

class TTimingViewer : public TtwImageViewerBase {
public:
  explicit TTimingViewer(int aFirstPhoto) : fFirstPhoto(aFirstPhoto) { fTimer.start(); }
  void ThumbnailAvailable(int32_t aID, const QString &aError, TBitmap32 &, int32_t, int32_t) override
  {
    ++Arrived;
    if (!aError.isEmpty())
      ++Refused;
    // Refused photos count too. Only photo IDs reach the increment, and the equality holds once,
    // at the last photo to arrive.
    if (aID >= fFirstPhoto && ++Photos == PhotoCount)
      PhotosMs = fTimer.elapsed();
  }
  void FullImageAvailable(int32_t, TBitmap32 &) override {}
  void LoadingCompleted() override
  {
    Done = true;
    AllMs = fTimer.elapsed();
  }
  qint64 Elapsed() const { return fTimer.elapsed(); }

  int PhotoCount = 0, Photos = 0, Arrived = 0, Refused = 0;
  // -1 stands for a moment that never came and is printed as a dash.
  qint64 PhotosMs = -1, AllMs = -1;
  bool Done = false;

private:
  const int fFirstPhoto;
  QElapsedTimer fTimer;
};

QString FileOf(const QString &aDir, const char *aName)
{
  return QDir(aDir).filePath(QString::fromLatin1(aName));
}

} // namespace

int LoadAsExplorer(int argc, char **argv)
{
  // Qt picks its platform while the application is constructed, so this must come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication lApp(argc, argv);
  const QStringList lArgs = lApp.arguments();
  const int lProcessors = lArgs.value(2).toInt();
  const int lPhotos = lArgs.value(3).toInt();
  const QStringList lFiles = lArgs.mid(4);
  // IDs start at 1: five files with three photos give 5 - 3 + 1 = 3, so IDs 3 to 5 are the photos.
  const int lFirstPhoto = int(lFiles.size()) - lPhotos + 1;
  TTimingViewer lViewer(lFirstPhoto);
  lViewer.PhotoCount = lPhotos;
  TImageLoader lLoader(lViewer);
  if (lProcessors > 0)
    lLoader.ProcessorCount = lProcessors;
  int lID = 0;
  for (const QString &f : lFiles) {
    // As the explorer knows them from its database.
    int lHeight = -1, lWidth = -1;
    // Height goes before width here, but after it in Add.
    GetImageSize(f, 0, lHeight, lWidth);
    lLoader.Add(++lID, false, f, lWidth, lHeight, 0, ltThumbnail);
  }
  lLoader.Execute();
  // No exec() runs, so events are handled only here, up to 20 ms a turn; a load that never
  // completes ends after two minutes.
  while (!lViewer.Done && lViewer.Elapsed() < kGiveUpMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const auto lMs = [](qint64 aMs) { return aMs < 0 ? QStringLiteral("-") : QString::number(aMs); };
  std::printf("%d workers, photos after %s ms, all after %s ms, %d of %d refused", lLoader.CreatedThreadCount(),
              qPrintable(lMs(lViewer.PhotosMs)), qPrintable(lMs(lViewer.AllMs)), lViewer.Refused, int(lFiles.size()));
  std::fflush(stdout);
  // The threads are ended and joined while the loader and the viewer still exist.
  lLoader.TerminateAllThreads();
  TImageLoader::JoinAllThreads();
  return 0;
}

int MakeExplorerFiles(const QString &aDir)
{
  for (const TFile &f : kFiles) {
    const QByteArray lData = f.Make();
    QFile lFile(FileOf(aDir, f.Name));
    if (!lFile.open(QIODevice::WriteOnly) || lFile.write(lData) != lData.size())
      return 1;
  }
  std::printf("%zu files", std::size(kFiles));
  std::fflush(stdout);
  return 0;
}

void RunExplorerRows(const QString &aDir, void (*aRunChild)(const char *, const QStringList &))
{
  aRunChild("making the explorer's files", {QStringLiteral("--make-explorer"), aDir});
  for (const TRow &r : kRows) {
    QStringList lArgs{QStringLiteral("--explorer"), QString::number(r.Processors), QString::number(r.PhotoCount)};
    // Copies under names of their own, costly ones first by name.
    for (int i = 0; i < r.CostlyCount + r.PhotoCount; ++i) {
      const bool lCostly = i < r.CostlyCount;
      // Two digits keep the order by name: in row 1 the costly files are row1_00 to row1_10 and
      // the photo is row1_11. Unpadded, row1_2 would sort after it.
      const QString lCopy =
          QDir(aDir).filePath(QStringLiteral("row%1_%2.jpg").arg(&r - kRows).arg(i, 2, 10, QChar('0')));
      // QFile::link does not replace an existing name, so a link left by an earlier run has to go
      // first.
      QFile::remove(lCopy);
      QFile::link(FileOf(aDir, lCostly ? r.Costly : "photo.jpg"), lCopy);
      lArgs << lCopy;
    }
    aRunChild(r.Name, lArgs);
  }
}
