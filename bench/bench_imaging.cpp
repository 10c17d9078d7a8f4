// The gallery build's hot path on a folder of JPEGs: header, load at reduced
// scale, Lanczos resample, JPEG save, at a thumbnail size and an image size,
// one worker per core. Prints one line.
//
//   bench_imaging                      makes 8 test pictures and runs on them
//   bench_imaging --make DIR COUNT     makes COUNT 6000 x 4000 test pictures
//   bench_imaging --run DIR OUT [N]    runs on DIR's JPEGs with N workers
//   bench_imaging --gallery DIR OUT [N] [effects] [decode-twice]
//                                      the gallery's own build steps with a
//                                      new gallery's settings (thumbnails 100,
//                                      images 500), optionally with effects;
//                                      decode-twice: each step decodes on its
//                                      own instead of once per picture

#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "generator/HTMLPagePass.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/ImgUtils.h"
#include "imaging/JpegCodec.h"
#include "imaging/Parallel.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/ImagingServices.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

const int kSizes[] = {160, 1024};

// Photographs are costly to decode because of their detail and sensor noise:
// smooth pictures decode and encode far faster and would hide that cost. So
// the luminance is fractal value noise (detail at every scale), with sharp
// edged shapes, colour that drifts slowly, and per-pixel noise on top.
class TPhotoLike {
public:
  explicit TPhotoLike(unsigned aSeed) : fRandom(aSeed)
  {
    for (int lCell = 1024; lCell >= 2; lCell /= 2)
      fOctaves.push_back(Octave(lCell, 40.0f * std::pow(float(lCell) / 1024.0f, 0.2f)));
    for (int c = 0; c < 2; ++c)
      fChroma[c] = Octave(700, 40.0f);
    for (int i = 0; i < 60; ++i) {
      int w = int(fRandom() % 900) + 40, h = int(fRandom() % 700) + 40;
      fShapes.push_back(
          {int(fRandom() % 6000) - w / 2, int(fRandom() % 4000) - h / 2, w, h, float(int(fRandom() % 120) - 60)});
    }
  }

  void Row(int y, TColor32 *aRow, int aWidth, uint64_t &aNoise) const
  {
    std::vector<float> lLum(size_t(aWidth), 110.0f), lCb(size_t(aWidth), 0.0f), lCr(size_t(aWidth), 0.0f);
    for (const TOctave &o : fOctaves)
      o.AddRow(y, lLum.data(), aWidth);
    fChroma[0].AddRow(y, lCb.data(), aWidth);
    fChroma[1].AddRow(y, lCr.data(), aWidth);
    for (const TShape &s : fShapes)
      if (y >= s.Top && y < s.Top + s.Height)
        for (int x = std::max(0, s.Left); x < std::min(aWidth, s.Left + s.Width); ++x)
          lLum[size_t(x)] += s.Offset;
    for (int x = 0; x < aWidth; ++x) {
      const float l = lLum[size_t(x)], cb = lCb[size_t(x)], cr = lCr[size_t(x)];
      aRow[x] = Color32(Noisy(l + 1.4f * cr, aNoise), Noisy(l - 0.34f * cb - 0.71f * cr, aNoise),
                        Noisy(l + 1.77f * cb, aNoise));
    }
  }

private:
  // Random values on a grid of aCell pixels, interpolated bilinearly.
  struct TOctave {
    int Cell = 1, Columns = 0;
    float Amplitude = 0;
    std::vector<float> Grid;
    void AddRow(int y, float *aRow, int aWidth) const
    {
      const int gy = y / Cell;
      const float fy = float(y % Cell) / float(Cell);
      const float *r0 = &Grid[size_t(gy) * size_t(Columns)], *r1 = r0 + Columns;
      for (int x = 0; x < aWidth; ++x) {
        const int gx = x / Cell;
        const float fx = float(x % Cell) / float(Cell);
        const float top = r0[gx] + (r0[gx + 1] - r0[gx]) * fx, bottom = r1[gx] + (r1[gx + 1] - r1[gx]) * fx;
        aRow[x] += Amplitude * (top + (bottom - top) * fy);
      }
    }
  };
  struct TShape {
    int Left, Top, Width, Height;
    float Offset;
  };

  TOctave Octave(int aCell, float aAmplitude)
  {
    TOctave o;
    o.Cell = aCell;
    o.Amplitude = aAmplitude;
    o.Columns = 6000 / aCell + 2;
    o.Grid.resize(size_t(o.Columns) * size_t(4000 / aCell + 2));
    for (float &v : o.Grid)
      v = float(fRandom() % 2001) / 1000.0f - 1.0f;
    return o;
  }

  // Sensor noise of a few levels, from a fast generator of its own.
  static uint8_t Noisy(float aValue, uint64_t &aState)
  {
    aState ^= aState << 13;
    aState ^= aState >> 7;
    aState ^= aState << 17;
    const float n = float(int(aState & 15) + int((aState >> 4) & 15)) - 15.0f;
    return uint8_t(std::clamp(aValue + 0.9f * n, 0.0f, 255.0f));
  }

  std::mt19937 fRandom;
  std::vector<TOctave> fOctaves;
  TOctave fChroma[2];
  std::vector<TShape> fShapes;
};

void MakePictures(const QString &aFolder, int aCount)
{
  QDir().mkpath(aFolder);
  SetImagingThreads(1);
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next++) < aCount;) {
      const TPhotoLike lPicture(unsigned(i) + 1);
      uint64_t lNoise = 0x9E3779B97F4A7C15ull * unsigned(i + 1);
      TBitmap32 b(6000, 4000);
      for (int y = 0; y < b.Height(); ++y)
        lPicture.Row(y, b.ScanLine(y), b.Width(), lNoise);
      EncodeJpeg(QString("%1/test%2.jpg").arg(aFolder).arg(i, 3, 10, QChar('0')), b, 90, TJpegMarkers());
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::thread::hardware_concurrency(); ++t)
    pool.emplace_back(work);
  for (auto &t : pool)
    t.join();
}

void Build(const QString &aFile, const QString &aOutFolder, int aSize)
{
  int h = 0, w = 0, th = 0, tw = 0;
  GetImageSize(aFile, 0, h, w);
  ScaleHeightWidth(h, w, aSize, aSize, 0, 0, th, tw, true, false, true);
  TBitmap32 b;
  LoadImage32(b, aFile, 0, 2 * th, 2 * tw);
  ResizeImage(b, aSize, aSize, false, true);
  QString base = QFileInfo(aFile).completeBaseName();
  SaveImage(QString("%1/%2_%3.jpg").arg(aOutFolder, base).arg(aSize), b, 85, ogtJPEG, false, 0xFFFFFFFF, false, false,
            "");
}

int Run(const QString &aFolder, const QString &aOutFolder, int aWorkers)
{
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

// Each worker takes one picture and builds its thumbnail and its image, as
// the run engine's workers do; the picture is decoded once for both unless
// aShare is off (each step then decodes at its own scale).
int RunGallery(const QString &aFolder, const QString &aOutFolder, int aWorkers, bool aEffects, bool aShare)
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
  TRunFolders lFolders;
  FindImagesAndLoadImagesInfo(lFolders, aFolder);
  THTMLPagePass lPass;
  const bool lThumbs = Create_Thumbnails_Initialize(lFolders, lPass), lImages = Modify_Images_Initialize(lFolders);
  TThumbNailRun lRun;
  // The before-steps on this thread; each step builds from its own copy.
  struct TStep {
    std::unique_ptr<TKelnoImageInfo> Picture;
    bool Image;
  };
  std::vector<std::vector<TStep>> lPictures;
  for (int i = 0; i < SelectedImages->Count(); ++i) {
    TKelnoImageInfo &r = *SelectedImages->Items(i);
    std::vector<TStep> lSteps;
    for (bool lImage : {false, true}) {
      if (!(lImage ? lImages && Modify_Image_Before(lRun, r) : lThumbs && Create_ThumbNailBefore(lRun, r)))
        continue;
      auto lCopy = std::make_unique<TKelnoImageInfo>();
      lCopy->Assign(r);
      lSteps.push_back({std::move(lCopy), lImage});
    }
    lPictures.push_back(std::move(lSteps));
  }
  std::atomic<int> next{0}, failures{0};
  auto work = [&] {
    for (int j; (j = next++) < int(lPictures.size());) {
      std::vector<TStep> &lSteps = lPictures[size_t(j)];
      for (const TStep &lStep : lSteps)
        if (aShare && lSteps.size() > 1)
          ShareSource(lRun, *lStep.Picture, !lStep.Image);
      for (TStep &lStep : lSteps) {
        try {
          TKelnoImageInfo &r = *lStep.Picture;
          TBitmap32 b;
          if (lStep.Image) {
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
      if (!lSteps.empty())
        EndSharedSource(lRun, *lSteps.front().Picture);
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < aWorkers; ++t)
    pool.emplace_back(work);
  for (auto &t : pool) // workers never wait for this thread
    t.join();
  double seconds = timer.elapsed() / 1000.0;
  QCoreApplication::processEvents(); // the log lines they handed over
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("bench_imaging gallery: %d pictures, thumbnails %d and images %d, %s, %s, %d workers: %.2f s, peak "
              "memory %ld MB%s\n",
              SelectedImages->Count(), Settings.ThumbMaxWidth, Settings.ImageResizeWidth,
              aEffects ? "with effects" : "no effects", aShare ? "decoded once" : "decoded per step", aWorkers, seconds,
              usage.ru_maxrss / 1024, failures ? ", FAILURES" : "");
  return failures ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen"); // captions need fonts, not a display
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments();
  int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  if (args.size() >= 4 && args[1] == "--make") {
    MakePictures(args[2], args[3].toInt());
    return 0;
  }
  if (args.size() >= 4 && args[1] == "--gallery")
    return RunGallery(args[2], args[3], args.size() >= 5 ? args[4].toInt() : cores, args.contains("effects"),
                      !args.contains("decode-twice"));
  if (args.size() >= 4 && args[1] == "--run")
    return Run(args[2], args[3], args.size() >= 5 ? args[4].toInt() : cores);
  // The pictures are made by a second process, so the peak memory is the run's own.
  QTemporaryDir tmp;
  if (QProcess::execute(app.applicationFilePath(), {"--make", tmp.filePath("in"), "8"}) != 0)
    return 1;
  return Run(tmp.filePath("in"), tmp.filePath("out"), cores);
}
