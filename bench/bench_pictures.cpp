/*
 * Fills folders with test pictures and prepares the environment a benchmark runs in. MakePictures
 * computes and encodes each file on a pool of threads, while LinkPictures multiplies such files
 * cheaply by hard links, relying on the four-digit names MakePictures gives. SetUpBenchHome works
 * only through environment variables and files in the scratch folder.
 */
#include "bench_pictures.h"

#include "imaging/Bitmap32.h"
#include "imaging/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

void MakePictures(const QString &aFolder, int aCount, int aWidth, int aHeight)
{
  QDir().mkpath(aFolder);
  std::atomic<int> lNext{0};
  const auto lWork = [&] {
    // Each thread takes the next number from the shared counter, so no picture is made twice and a
    // slow one holds up no other.
    for (int i; (i = lNext++) < aCount;) {
      // Seeded by the picture's number, so its noise does not depend on which thread makes it.
      std::mt19937 lRandom{unsigned(i) * 7919u};
      std::normal_distribution<float> lNoise(0, 6);
      TBitmap32 b(aWidth, aHeight);
      const double fx = 0.002 + 0.0001 * (i % 17), fy = 0.003 + 0.0001 * (i % 11);
      for (int y = 0; y < b.Height(); ++y) {
        TColor32 *lRow = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x) {
          const double lTexture = 60 * std::sin(x * fx * 9) * std::cos(y * fy * 7) + 40 * std::sin((x + y) * 0.05);
          // Blocks of 300 x 250 step through 0, 50 and 100: in picture 0, the one at x = 300, y =
          // 250 gets (1 + 1) % 3 = 2, so 100.
          const int lEdge = ((x / 300 + y / 250 + i) % 3) * 50;
          // Red can reach 90 + 100 + 100 = 290 before noise; converting a value outside 0 to 255
          // to uint8_t would be undefined.
          const auto c = [&](double v) { return uint8_t(std::clamp(v + lNoise(lRandom), 0.0, 255.0)); };
          lRow[x] = Color32(c(90 + lTexture + lEdge), c(110 + lTexture * 0.7 + y / 40), c(80 + lEdge + x / 50));
        }
      }
      EncodeJpeg(QStringLiteral("%1/p%2.jpg").arg(aFolder).arg(i, 4, 10, QLatin1Char('0')), b, 88, TJpegMarkers());
    }
  };
  std::vector<std::thread> lThreads;
  // hardware_concurrency may return 0, hence at least one thread.
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
    lThreads.emplace_back(lWork);
  for (auto &t : lThreads)
    t.join();
}

void SetUpBenchHome(const QString &aScratch)
{
  for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const QString lPath = aScratch + QLatin1Char('/') + QLatin1String(v);
    QDir().mkpath(lPath);
    qputenv(v, lPath.toLocal8Bit());
  }
  // Qt expects a runtime folder that only its owner can enter.
  QFile::setPermissions(aScratch + QStringLiteral("/XDG_RUNTIME_DIR"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The offscreen platform's own screen (800 x 600) would shrink the window
  // to fit; a screen that holds it.
  const QByteArray lPlatform = qgetenv("QT_QPA_PLATFORM");
  // Another platform chosen by the user is left as it is.
  if (lPlatform.isEmpty() || lPlatform == "offscreen") {
    const QString lConfig = aScratch + QStringLiteral("/offscreen.json");
    QFile lFile(lConfig);
    if (lFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
      lFile.write(
          R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96}]})");
    lFile.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + lConfig.toLocal8Bit());
  }
}

bool LinkPictures(const QString &aFrom, int aFromCount, const QString &aTo, int aCount, const QString &aPrefix,
                  int aDigits)
{
  QDir().mkpath(aTo);
  for (int i = 0; i < aCount; ++i) {
    const QByteArray lFrom =
        QStringLiteral("%1/%2%3.jpg").arg(aFrom, aPrefix).arg(i % aFromCount, 4, 10, QLatin1Char('0')).toLocal8Bit();
    const QByteArray lTo =
        QStringLiteral("%1/%2%3.jpg").arg(aTo, aPrefix).arg(i, aDigits, 10, QLatin1Char('0')).toLocal8Bit();
    // Fails when the name exists or the folders are on different file systems; links already made
    // stay.
    if (::link(lFrom.constData(), lTo.constData()) != 0)
      return false;
  }
  return true;
}
