// What JPEG files cost to decode as the explorer does (thumbnail size, on a
// worker): broken or hostile files that declare far more than they hold
// beside sound pictures of every coding. Each file is decoded in a process of
// its own, which reports its time; the peak memory is the process's. Then
// four workers decoding hostile files of ordinary size and a sound picture at
// once, and the time a decode under way takes to give up when stopped; then
// the explorer's case (bench_jpeg_limits_explorer.h). Prints one line a case.
//
//   bench_jpeg_limits            makes the files in a temporary folder
//   bench_jpeg_limits DIR        makes them in DIR, which is kept

#include "bench_jpeg_limits_explorer.h"
#include "common/TestJpegs.h"
#include "imaging/JpegCodings.h"

#include "core/WorkerThread.h"
#include "imaging/ImgUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <future>
#include <iterator>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace {

constexpr int kThumbnailMinimum = 350; // the explorer loader's

const TJpegCoding &kHuffman = kJpegCodings[0], &kProgressive = kJpegCodings[1], &kArithmetic = kJpegCodings[2],
                  &kProgressiveArithmetic = kJpegCodings[3];

QByteArray Noise32()
{
  return SkyJpeg(32, 32, skNoise, kHuffman, false, 95);
}

QByteArray Noise480()
{
  return SkyJpeg(480, 480, skNoise, kProgressive, false, 95);
}

// Progressive noise in 100 scans, with about 900 KB of picture data.
QByteArray HundredScans()
{
  return WithLastScanRepeated(SkyJpeg(256, 256, skNoise, kProgressive, false, 95), 90);
}

struct TCase {
  const char *Name;
  QByteArray (*Make)();
};

const TCase kCases[] = {
    {"a small picture: the process alone", [] { return SkyJpeg(64, 64, skGradient, kHuffman); }},
    {"sound photo-like 6000x4000", [] { return SkyJpeg(6000, 4000, skNoise, kHuffman); }},
    {"sound flat sky 6000x4000 arithmetic", [] { return SkyJpeg(6000, 4000, skFlat, kArithmetic); }},
    {"sound flat sky 6000x4000 progressive arithmetic",
     [] { return SkyJpeg(6000, 4000, skFlat, kProgressiveArithmetic); }},
    {"sound gradient sky 6000x4000 progressive", [] { return SkyJpeg(6000, 4000, skGradient, kProgressive); }},
    {"sound grey scan 24000x24000", [] { return UniformGreyJpeg(24000, 24000); }},
    {"arithmetic noise claiming 60000x60000",
     [] { return WithClaimedJpegSize(Recoded(Noise32(), kArithmetic), 60000, 60000); }},
    {"grey progressive arithmetic claiming 22000x22000",
     [] { return WithClaimedJpegSize(SkyJpeg(16, 16, skFlat, kProgressiveArithmetic, true), 22000, 22000); }},
    {"progressive noise claiming 21000x21000", [] { return WithClaimedJpegSize(Noise480(), 21000, 21000); }},
    {"progressive, last scan x3000, claiming 15800x15800",
     [] {
       return WithClaimedJpegSize(WithLastScanRepeated(SkyJpeg(64, 64, skNoise, kProgressive), 3000), 15800, 15800);
     }},
    {"progressive noise in 100 scans claiming 15800x15800",
     [] { return WithClaimedJpegSize(HundredScans(), 15800, 15800); }},
    // Data for a corner of the picture, which pays for the whole of it; the
    // decoder must not go on from nothing.
    {"arithmetic noise 4100x4100 claiming 65500x65500",
     [] { return WithClaimedJpegSize(SkyJpeg(4100, 4100, skNoise, kArithmetic, false, 74), 65500, 65500); }},
    {"noise 4100x4100 claiming 65500x65500",
     [] { return WithClaimedJpegSize(SkyJpeg(4100, 4100, skNoise, kHuffman, false, 66), 65500, 65500); }},
    {"noise ending in a restart marker, claiming 65500x65500",
     [] {
       QByteArray lData = WithClaimedJpegSize(SkyJpeg(4100, 4100, skNoise, kHuffman, false, 66), 65500, 65500);
       return lData.insert(lData.size() - 2, "\xFF\xD0", 2);
     }},
    {"grey 65500x65500, empty restart intervals", [] { return UniformGreyJpeg(65500, 65500, 16, 1); }},
    // Arithmetic data for the start of each row, the rest decoded from nothing.
    {"arithmetic grey rows cut to 1100 bytes, 65500x65500",
     [] { return IntervalsCutShort(65500, 65500, 1100, kArithmetic, true); }},
    {"arithmetic rows cut to 2600 bytes, 65500x16000",
     [] { return IntervalsCutShort(65500, 16000, 2600, kArithmetic, false); }},
    {"arithmetic noise, then stuffed noise, claiming 65500x65500",
     [] {
       return WithNoiseAfterItsData(WithClaimedJpegSize(SkyJpeg(512, 512, skNoise, kArithmetic), 65500, 65500),
                                    8600000);
     }},
    {"sound 9000x6500 arithmetic, rows ending flat",
     [] { return SkyJpeg(9000, 6500, skNoiseBesideFlat, kArithmetic, false, 75, {1}); }},
    {"sound photo-like 6000x4000 recoded arithmetic, restart 1",
     [] { return Recoded(SkyJpeg(6000, 4000, skNoise, kHuffman), kArithmetic, {1}); }},
    {"sound photo 8200x6200 arithmetic, intervals of an MCU",
     [] {
       return Recoded(PhotoJpeg(8200, 6200, sm420), kArithmetic, {0, 1});
     }},
    {"sound photo above a flat band 8200x6600 arithmetic",
     [] { return Recoded(PhotoJpeg(8200, 6600, sm420, 400), kArithmetic); }},
    // A byte of noise in each interval: as many bytes a pixel as a flat sky.
    {"arithmetic noise, a byte an MCU interval, 24000x33000",
     [] { return IntervalsCutShort(24000, 33000, 1, kArithmetic, false, 1); }},
    // The last three are of ordinary size, which their bytes need not pay for.
    {"ordinary size: arithmetic noise claiming 7000x7000",
     [] { return WithClaimedJpegSize(Recoded(Noise32(), kArithmetic), 7000, 7000); }},
    {"ordinary size: progressive noise claiming 7000x7000", [] { return WithClaimedJpegSize(Noise480(), 7000, 7000); }},
    {"ordinary size: 100 scans claiming 7000x7000", [] { return WithClaimedJpegSize(HundredScans(), 7000, 7000); }},
};
constexpr size_t kCaseCount = std::size(kCases);

QString CaseFile(const QString &aDir, size_t aIndex)
{
  return QDir(aDir).filePath(QStringLiteral("case%1.jpg").arg(aIndex));
}

int MakeFiles(const QString &aDir)
{
  for (size_t i = 0; i < kCaseCount; ++i) {
    const QByteArray lData = kCases[i].Make();
    QFile f(CaseFile(aDir, i));
    if (!f.open(QIODevice::WriteOnly) || f.write(lData) != lData.size())
      return 1;
  }
  std::printf("%zu files", kCaseCount);
  std::fflush(stdout);
  return 0;
}

// Decodes one file on a worker thread; prints the outcome and the time.
int DecodeOne(const QString &aFile)
{
  QElapsedTimer lTimer;
  lTimer.start();
  QString lOutcome;
  std::thread([&] {
    const std::atomic<bool> lNeverStopped{false};
    const TWorkStopScope lScope(lNeverStopped);
    try {
      TBitmap32 lBitmap;
      LoadImage32(lBitmap, aFile, 0, kThumbnailMinimum, kThumbnailMinimum);
      lOutcome = QStringLiteral("loaded %1x%2").arg(lBitmap.Width()).arg(lBitmap.Height());
    } catch (const std::exception &e) {
      lOutcome = QStringLiteral("refused (%1)").arg(QString::fromUtf8(e.what()).section(QLatin1String(": "), -1));
    }
  }).join();
  std::printf("%s, %lld ms", qPrintable(lOutcome), lTimer.elapsed());
  std::fflush(stdout);
  return 0;
}

// Runs this program on aArguments, whose line goes after aName, and adds
// its peak memory.
void RunChild(const char *aName, const QStringList &aArguments)
{
  std::printf("%-52s ", aName);
  std::fflush(stdout);
  std::vector<QByteArray> lArgs{QCoreApplication::applicationFilePath().toLocal8Bit()};
  for (const QString &a : aArguments)
    lArgs.push_back(a.toLocal8Bit());
  std::vector<char *> lArgv;
  for (QByteArray &a : lArgs)
    lArgv.push_back(a.data());
  lArgv.push_back(nullptr);
  pid_t lPid = 0;
  if (posix_spawn(&lPid, lArgv[0], nullptr, nullptr, lArgv.data(), environ) != 0) {
    std::printf("could not start\n");
    return;
  }
  int lStatus = 0;
  rusage lUsage{};
  wait4(lPid, &lStatus, 0, &lUsage);
  std::printf(", peak %ld MB\n", lUsage.ru_maxrss / 1024);
  std::fflush(stdout);
}

// Four workers decode the files at once, as the explorer's loader does.
int DecodeTogether(const QStringList &aFiles)
{
  QElapsedTimer lTimer;
  lTimer.start();
  std::vector<std::future<void>> lWorkers;
  for (const QString &f : aFiles)
    lWorkers.push_back(std::async(std::launch::async, [f] {
      const std::atomic<bool> lNeverStopped{false};
      const TWorkStopScope lScope(lNeverStopped);
      TBitmap32 lBitmap;
      try {
        LoadImage32(lBitmap, f, 0, kThumbnailMinimum, kThumbnailMinimum);
      } catch (const std::exception &) {
      }
    }));
  for (auto &w : lWorkers)
    w.get();
  std::printf("%lld ms", lTimer.elapsed());
  std::fflush(stdout);
  return 0;
}

// The time from a stop to the decode giving up, 200 ms into the decode.
int StopOne(const QString &aFile)
{
  std::atomic<bool> lStop{false};
  QElapsedTimer lTimer;
  auto lWorker = std::async(std::launch::async, [&] {
    const TWorkStopScope lScope(lStop);
    TBitmap32 lBitmap;
    try {
      LoadImage32(lBitmap, aFile, 0, kThumbnailMinimum, kThumbnailMinimum);
      return false;
    } catch (const EWorkStopped &) {
      return true;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  lTimer.start();
  lStop = true;
  const bool lStopped = lWorker.get();
  std::printf("%s %lld ms after the stop", lStopped ? "gave up" : "finished", lTimer.elapsed());
  std::fflush(stdout);
  return 0;
}

} // namespace

int main(int argc, char **argv)
{
  if (argc > 1 && std::strcmp(argv[1], "--explorer") == 0)
    return LoadAsExplorer(argc, argv);
  QCoreApplication lApp(argc, argv);
  const QStringList lArgs = lApp.arguments();
  if (lArgs.size() == 3 && lArgs[1] == QLatin1String("--decode"))
    return DecodeOne(lArgs[2]);
  if (lArgs.size() == 3 && lArgs[1] == QLatin1String("--stop"))
    return StopOne(lArgs[2]);
  if (lArgs.size() > 2 && lArgs[1] == QLatin1String("--together"))
    return DecodeTogether(lArgs.mid(2));
  if (lArgs.size() == 3 && lArgs[1] == QLatin1String("--make"))
    return MakeFiles(lArgs[2]);
  if (lArgs.size() == 3 && lArgs[1] == QLatin1String("--make-explorer"))
    return MakeExplorerFiles(lArgs[2]);
  QTemporaryDir lTemp;
  const QString lDir = lArgs.size() > 1 ? lArgs[1] : lTemp.path();
  QDir().mkpath(lDir);
  // Made by a process of its own: a child's peak counts the memory of the
  // process it started as, which would hold every file.
  RunChild("making the files", {QStringLiteral("--make"), lDir});
  QStringList lFiles;
  for (size_t i = 0; i < kCaseCount; ++i)
    lFiles << CaseFile(lDir, i);
  for (size_t i = 0; i < kCaseCount; ++i)
    RunChild(kCases[i].Name, {QStringLiteral("--decode"), lFiles[int(i)]});
  // The sound photo and the last three, the ordinary-size bombs.
  const QStringList lTogether = {lFiles[1], lFiles[int(kCaseCount) - 3], lFiles[int(kCaseCount) - 2],
                                 lFiles[int(kCaseCount) - 1]};
  RunChild("four workers at once: the photo, the three bombs", QStringList{QStringLiteral("--together")} + lTogether);
  // The noise in intervals of an MCU, the slowest of all: an arithmetic
  // bomb of ordinary size stops where its data ends.
  RunChild("stopping the noise in intervals 200 ms into its decode",
           {QStringLiteral("--stop"), lFiles[int(kCaseCount) - 4]});
  RunExplorerRows(lDir, RunChild);
  return 0;
}
