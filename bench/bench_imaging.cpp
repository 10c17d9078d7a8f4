// The gallery build's hot path on a folder of JPEGs: header, load at reduced
// scale, Lanczos resample, JPEG save, at a thumbnail size and an image size,
// one worker per core. Prints one line.
//
//   bench_imaging                      makes 8 test pictures and runs on them
//   bench_imaging --make DIR COUNT     makes COUNT 6000 x 4000 test pictures
//   bench_imaging --run DIR OUT [N]    runs on DIR's JPEGs with N workers
//   bench_imaging --gallery DIR OUT [N] [effects]
//                                      the gallery's own build steps with a
//                                      new gallery's settings (thumbnails 100,
//                                      images 500), optionally with effects

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "imaging/ImgUtils.h"
#include "imaging/ThumbNail.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/ImagingServices.h"
#include "imaging/twImageborders/imageborders.h"
#include "imaging/JpegCodec.h"
#include "imaging/Parallel.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

const int kSizes[] = {160, 1024};

// Smooth shapes and some noise, so the files compress like photographs.
void MakePictures(const QString &aFolder, int aCount) {
  QDir().mkpath(aFolder);
  SetImagingThreads(1);
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next++) < aCount;) {
      std::mt19937 random{unsigned(i)};
      TBitmap32 b(6000, 4000);
      int cx = int(random() % 6000), cy = int(random() % 4000);
      for (int y = 0; y < b.Height(); ++y) {
        TColor32 *row = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x) {
          int d = (std::abs(x - cx) + std::abs(y - cy)) / 24;
          int n = int(random() & 15);
          row[x] = Color32(uint8_t(d + n), uint8_t((x / 25 + i * 40) + n), uint8_t(y / 16 + n));
        }
      }
      EncodeJpeg(QString("%1/test%2.jpg").arg(aFolder).arg(i, 2, 10, QChar('0')), b, 90, TJpegMarkers());
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::thread::hardware_concurrency(); ++t)
    pool.emplace_back(work);
  for (auto &t : pool)
    t.join();
}

void Build(const QString &aFile, const QString &aOutFolder, int aSize) {
  int h = 0, w = 0, th = 0, tw = 0;
  GetImageSize(aFile, 0, h, w);
  ScaleHeightWidth(h, w, aSize, aSize, 0, 0, th, tw, true, false, true);
  TBitmap32 b;
  LoadImage32(b, aFile, 0, 2 * th, 2 * tw);
  ResizeImage(b, aSize, aSize, false, true);
  QString base = QFileInfo(aFile).completeBaseName();
  SaveImage(QString("%1/%2_%3.jpg").arg(aOutFolder, base).arg(aSize), b, 85, ogtJPEG, false, 0xFFFFFFFF, false,
            false, "");
}

int Run(const QString &aFolder, const QString &aOutFolder, int aWorkers) {
  QStringList files = QDir(aFolder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
  QDir().mkpath(aOutFolder);
  SetImagingThreads(1); // the workers already fill the cores
  std::atomic<int> next{0}, failures{0};
  const int jobs = int(files.size()) * int(std::size(kSizes));
  QElapsedTimer timer;
  timer.start();
  auto work = [&] {
    for (int j; (j = next++) < jobs;) {
      try {
        Build(aFolder + "/" + files[j / int(std::size(kSizes))], aOutFolder, kSizes[j % std::size(kSizes)]);
      } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        ++failures;
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < aWorkers; ++t)
    pool.emplace_back(work);
  for (auto &t : pool)
    t.join();
  double seconds = timer.elapsed() / 1000.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("bench_imaging: %d pictures x sizes 160,1024, %d workers: %.2f s, peak memory %ld MB%s\n",
              int(files.size()), aWorkers, seconds, usage.ru_maxrss / 1024, failures ? ", FAILURES" : "");
  return failures ? 1 : 0;
}

// A style's usual chains: a shadow under thumbnails; a border, a shadow
// and a caption with the title on images.
void AddStyleEffects()
{
  ImageEffectChain(Settings.ThumbnailEffects)->Add(CreateImageEffect(ietDropShadow));
  TImageEffect_Multi &lImages = *ImageEffectChain(Settings.ImageEffects);
  auto lBorder = CreateImageEffect(ietSolidBorder);
  lBorder->Width = 4;
  lImages.Add(std::move(lBorder));
  lImages.Add(CreateImageEffect(ietDropShadow));
  auto lCaption = CreateImageEffect(ietText);
  static_cast<TImageEffect_Text &>(*lCaption).ImageText.Text = "<FileName>";
  lImages.Add(std::move(lCaption));
}

int RunGallery(const QString &aFolder, const QString &aOutFolder, int aWorkers, bool aEffects)
{
  RegisterImageEffectChains();
  InstallImagingServices();
  CreateImageLists();
  ResetAllGallerySettings();
  Settings.TargetFolder = aOutFolder;
  Settings.ImageCreationType = icOverwriteAll;
  if (aEffects)
    AddStyleEffects();
  SetImagingThreads(1);
  QElapsedTimer timer;
  timer.start();
  FindImagesAndLoadImagesInfo(aFolder);
  const bool lThumbs = Create_Thumbnails_Initialize(), lImages = Modify_Images_Initialize();
  TThumbNailRun lRun;
  // The before-steps on this thread; each action builds from its own copy.
  std::vector<std::pair<std::unique_ptr<TKelnoImageInfo>, bool>> lActions;
  for (int i = 0; i < SelectedImages->Count(); ++i) {
    TKelnoImageInfo &r = *SelectedImages->Items(i);
    for (bool lImage : {false, true}) {
      if (!(lImage ? lImages && Modify_Image_Before(lRun, r) : lThumbs && Create_ThumbNailBefore(lRun, r)))
        continue;
      auto lCopy = std::make_unique<TKelnoImageInfo>();
      lCopy->Assign(r);
      lActions.emplace_back(std::move(lCopy), lImage);
    }
  }
  std::atomic<int> next{0}, done{0}, failures{0};
  auto work = [&] {
    for (int j; (j = next++) < int(lActions.size());) {
      try {
        TKelnoImageInfo &r = *lActions[size_t(j)].first;
        TBitmap32 b;
        if (lActions[size_t(j)].second) {
          LoadImageSource(lRun, r, b);
          Modify_Image_ThreadSafe(lRun, r, b);
        } else {
          LoadThumbnailSource(lRun, r, b);
          Create_ThumbNail_ThreadSafe(lRun, r, b);
        }
      } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        ++failures;
      }
    }
    ++done;
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < aWorkers; ++t)
    pool.emplace_back(work);
  for (auto &t : pool)  // workers never wait for this thread
    t.join();
  double seconds = timer.elapsed() / 1000.0;
  QCoreApplication::processEvents();  // the log lines they handed over
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("bench_imaging gallery: %d pictures, thumbnails %d and images %d, %s, %d workers: %.2f s, peak memory "
              "%ld MB%s\n",
              SelectedImages->Count(), Settings.ThumbMaxWidth, Settings.ImageResizeWidth,
              aEffects ? "with effects" : "no effects", aWorkers, seconds, usage.ru_maxrss / 1024,
              failures ? ", FAILURES" : "");
  return failures ? 1 : 0;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");  // captions need fonts, not a display
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments();
  int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  if (args.size() >= 4 && args[1] == "--make") {
    MakePictures(args[2], args[3].toInt());
    return 0;
  }
  if (args.size() >= 4 && args[1] == "--gallery")
    return RunGallery(args[2], args[3], args.size() >= 5 ? args[4].toInt() : cores,
                      args.size() >= 6 && args[5] == "effects");
  if (args.size() >= 4 && args[1] == "--run")
    return Run(args[2], args[3], args.size() >= 5 ? args[4].toInt() : cores);
  // The pictures are made by a second process, so the peak memory is the run's own.
  QTemporaryDir tmp;
  if (QProcess::execute(app.applicationFilePath(), {"--make", tmp.filePath("in"), "8"}) != 0)
    return 1;
  return Run(tmp.filePath("in"), tmp.filePath("out"), cores);
}
