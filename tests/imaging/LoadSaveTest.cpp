#include "ImagingTestUtil.h"
#include "JpegCodings.h"
#include "common/DecodeSteps.h"
#include "common/TestJpegs.h"
#include "common/TestUtil.h"

#include "imaging/ImagingError.h"
#include "imaging/ImgUtils.h"
#include "imaging/JpegCodec.h"

#include <QColorSpace>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

#include <jpeglib.h>

namespace {

// A camera-sized JPEG, made once for the tests that need one.
const QString &BigJpeg()
{
  static TTempFolder folder;
  static const QString name = SavePicture(folder.File("big.jpg"), PatternImage(4000, 3000), "JPG", 85);
  return name;
}

// The bytes this process has read through read() so far; -1 where the
// kernel does not count them.
qint64 BytesReadSoFar()
{
  QFile io("/proc/self/io");
  if (io.open(QIODevice::ReadOnly))
    for (const QByteArray &line : io.readAll().split('\n'))
      if (line.startsWith("rchar:"))
        return line.mid(6).trimmed().toLongLong();
  return -1;
}

QJsonObject ExifToolJson(const QString &aFileName)
{
  TToolOutput r = RunTool("exiftool", {"-j", "-n", "-G1", aFileName});
  return QJsonDocument::fromJson(r.Out).array().at(0).toObject();
}

} // namespace

TEST(LoadImage, ChoosesTheStrongestDctReductionThatKeepsTheMinimum)
{
  struct TCase {
    int MinHeight, MinWidth, Rotation;
    int Width, Height;
  } cases[] = {
      {350, 350, 0, 500, 375},
      {0, 0, 0, 4000, 3000},
      {400, 600, 0, 1000, 750},
      {1000, 1000, 0, 2000, 1500},
      {100, 2500, 0, 4000, 3000},
      {350, 0, 0, 4000, 3000},
      // The minimum holds for the turned picture: 450 wide needs 750 unturned height.
      {100, 450, 9000, 750, 1000},
      {450, 300, 27000, 375, 500},
  };
  for (const auto &c : cases) {
    TBitmap32 b;
    LoadImage32(b, BigJpeg(), c.Rotation, c.MinHeight, c.MinWidth);
    EXPECT_EQ(std::pair(b.Width(), b.Height()), std::pair(c.Width, c.Height))
        << "minimum " << c.MinWidth << "x" << c.MinHeight << " rotation " << c.Rotation;
  }
}

TEST(LoadImage, ReducedPixelsEqualDjpeg)
{
  TBitmap32 b;
  LoadImage32(b, BigJpeg(), 0, 350, 350);
  const QImage reference = DjpegImage(BigJpeg(), 8);
  ASSERT_EQ(reference.size(), QSize(500, 375));
  EXPECT_EQ(b.Image().convertToFormat(QImage::Format_RGB32), reference);
}

// Sound pictures of every coding decode as djpeg decodes them, whole and
// reduced; flat skies too, whose arithmetic-coded data ends long before
// their last row.
TEST(LoadImage, SoundPicturesOfEveryCodingDecodeAsDjpeg)
{
  TTempFolder folder;
  for (const TJpegCoding &coding : kJpegCodings)
    for (const TSky sky : {skFlat, skGradient, skNoise}) {
      const QString file = folder.Write("sky.jpg", SkyJpeg(640, 480, sky, coding));
      for (const int denom : {1, 8}) {
        SCOPED_TRACE(std::string(coding.Name) + ", sky " + std::to_string(sky) + ", 1/" + std::to_string(denom));
        TBitmap32 b;
        LoadImage32(b, file, 0, 480 / denom, 640 / denom);
        const QImage reference = DjpegImage(file, denom);
        ASSERT_EQ(reference.size(), QSize(640 / denom, 480 / denom));
        EXPECT_EQ(b.Image().convertToFormat(QImage::Format_RGB32), reference);
      }
    }
}

TEST(LoadImage, RotationTable)
{
  TTempFolder folder;
  const QImage source = PatternImage(400, 300);
  const QString png = SavePicture(folder.File("p.png"), source, "PNG");
  struct TCase {
    int Rotation, Width, Height;
    QPoint Of00; // where the former top-left pixel goes
    QPoint OfTopRight;
  } cases[] = {
      {0, 400, 300, {0, 0}, {399, 0}},         {9000, 300, 400, {299, 0}, {299, 399}},
      {18000, 400, 300, {399, 299}, {0, 299}}, {27000, 300, 400, {0, 399}, {0, 0}},
      {4500, 400, 300, {0, 0}, {399, 0}},
  };
  for (const auto &c : cases) {
    TBitmap32 b;
    LoadImage32(b, png, c.Rotation, 0, 0);
    ASSERT_EQ(std::pair(b.Width(), b.Height()), std::pair(c.Width, c.Height)) << c.Rotation;
    EXPECT_EQ(b.Pixel(c.Of00.x(), c.Of00.y()), source.pixel(0, 0)) << c.Rotation;
    EXPECT_EQ(b.Pixel(c.OfTopRight.x(), c.OfTopRight.y()), source.pixel(399, 0)) << c.Rotation;
  }
}

TEST(LoadImage, MetadataOrientationIsNotApplied)
{
  // The stored rotation is the only one; a turn written in the file is left to the user.
  TTempFolder folder;
  for (const char *format : {"JPG", "TIFF"}) {
    const QString name = SavePicture(folder.File(QString("turned.") + format), PatternImage(40, 20), format);
    ASSERT_EQ(RunTool("exiftool", {"-q", "-overwrite_original", "-Orientation#=6", name}).ExitCode, 0);
    TBitmap32 b;
    LoadImage32(b, name, 0, 0, 0);
    EXPECT_EQ(std::pair(b.Width(), b.Height()), std::pair(40, 20)) << format;
    int h = 0, w = 0;
    GetImageSize(name, 0, h, w);
    EXPECT_EQ(std::pair(w, h), std::pair(40, 20)) << format;
  }
}

TEST(LoadImage, RefusalsAndBrokenFiles)
{
  TTempFolder folder;
  TBitmap32 b = FlatBitmap(3, 3, 0xFF010203);
  // No supported kind: an error, and the bitmap stays as it was.
  EXPECT_THROW(LoadImage32(b, folder.Write("notes.txt", "just some words"), 0, 0, 0), EImagingError);
  EXPECT_THROW(LoadImage32(b, folder.Write("garbage.jpg", QByteArray(4096, 'g')), 0, 0, 0), EImagingError);
  EXPECT_EQ(b.Width(), 3);
  // A shortcut without an address and a movie that is none fail.
  for (const char *name : {"link.url", "clip.mp4"})
    EXPECT_THROW(LoadImage32(b, folder.Write(name, "x"), 0, 0, 0), EImagingError) << name;
  QByteArray jpeg = TTempFolder::Read(SavePicture(folder.File("ok.jpg"), PatternImage(64, 64), "JPG"));
  EXPECT_THROW(LoadImage32(b, folder.Write("broken.jpg", jpeg.left(200)), 0, 0, 0), EImagingError);
  EXPECT_THROW(LoadImage32(b, folder.File("missing.jpg"), 0, 0, 0), EImagingError);
  // Camera raw goes to libraw by its extension, whatever the content looks like.
  const QString raw = folder.Write("camera.nef", QByteArray("II*\0\x08\0\0\0", 8) + QByteArray(64, '\0'));
  EXPECT_THROW(LoadImage32(b, raw, 0, 0, 0), EImagingError);
  int h = 0, w = 0;
  GetImageSize(raw, 0, h, w);
  EXPECT_EQ(std::pair(w, h), std::pair(-1, -1));
  EXPECT_EQ(b.Pixel(0, 0), 0xFF010203u);
}

TEST(LoadImage, AFileCutInTheScanKeepsWhatItHolds)
{
  TTempFolder folder;
  const QString whole = SavePicture(folder.File("whole.jpg"), PatternImage(64, 256), "JPG");
  QByteArray data = TTempFolder::Read(whole);
  const QString cut = folder.Write("cut.jpg", data.left(data.size() * 6 / 10));
  TBitmap32 full, partial;
  LoadImage32(full, whole, 0, 0, 0);
  LoadImage32(partial, cut, 0, 0, 0);
  ASSERT_EQ(std::pair(partial.Width(), partial.Height()), std::pair(64, 256));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(partial.Pixel(x, y), full.Pixel(x, y)) << x << "," << y;
}

// A header declaring far more pixels than the picture data can hold is
// refused at once, in every coding, also when comment segments pad the file
// to megabytes, before the picture, between its scans or after its end; the
// same padding around a sound picture keeps it loading. A file that goes on
// scanning the same picture is refused at its hundred-and-first scan.
TEST(LoadImage, AHugeDeclaredSizeFailsFastWithLittleMemory)
{
  TTempFolder folder;
  const QByteArray small =
      TTempFolder::Read(SavePicture(folder.File("small.jpg"), FlatBitmap(16, 16, 0xFF808080).Image(), "JPG"));
  ASSERT_GT(small.indexOf(QByteArray("\xFF\xDA", 2)), 0);
  // The scan ends as it starts: what the decoder does not get stays blank.
  const auto emptyScan = [](const QByteArray &data) {
    const qsizetype sos = data.indexOf(QByteArray("\xFF\xDA", 2));
    const int length = (uchar(data[sos + 2]) << 8) | uchar(data[sos + 3]);
    return data.left(sos + 2 + length) + QByteArray("\xFF\xD9", 2);
  };
  // Comments inserted at `at`, by default right after the start of image.
  const auto padded = [](QByteArray data, int megabytes, qsizetype at = 2) {
    QByteArray comment("\xFF\xFE\xFF\xFF", 4); // the largest segment
    comment += QByteArray(0xFFFF - 2, 'c');
    for (qsizetype total = 0; total < qsizetype(megabytes) << 20; total += comment.size())
      data.insert(at, comment);
    return data;
  };
  const TJpegCoding &kHuffman = kJpegCodings[0], &kProgressive = kJpegCodings[1], &kArithmetic = kJpegCodings[2],
                    &kProgressiveArithmetic = kJpegCodings[3];
  const QByteArray arithmetic = Recoded(small, kArithmetic);
  const QByteArray progressive = Recoded(small, kProgressive);
  const qsizetype secondScan =
      progressive.indexOf(QByteArray("\xFF\xDA", 2), progressive.indexOf(QByteArray("\xFF\xDA", 2)) + 2);
  ASSERT_GT(secondScan, 0);
  // Flat: a few bytes of arithmetic-coded data, far more pixels a byte than Huffman coding packs.
  const QByteArray flatArithmetic =
      Recoded(TTempFolder::Read(SavePicture(folder.File("flat.jpg"), FlatBitmap(384, 384, 0xFF808080).Image(), "JPG")),
              kArithmetic);
  // Noise, so that every byte is picture data: some 2 KB, and some 280 KB,
  // which paid for 2,048 pixels a byte but not for 512.
  const QByteArray noiseArithmetic = Recoded(SkyJpeg(32, 32, skNoise, kHuffman, false, 95), kArithmetic);
  const QByteArray noiseProgressive = SkyJpeg(480, 480, skNoise, kProgressive, false, 95);
  ASSERT_GT(noiseProgressive.size() * 2048, 21000LL * 21000);
  // Enough data for every pixel once, not for a hundred passes over them.
  const QByteArray hundredScans = WithLastScanRepeated(SkyJpeg(256, 256, skNoise, kProgressive, false, 95), 90);
  ASSERT_GT(hundredScans.size() * 512, 15800LL * 15800);
  // Grey noise that pays for 20480 x 19530 pixels, whose coefficients would
  // take some 800 MB, more than the whole decode memory.
  const QByteArray greyNoise = SkyJpeg(1100, 1000, skNoise, kProgressive, true, 92);
  ASSERT_GT(greyNoise.size() * 512, 20480LL * 19530);
  const struct {
    const char *Name;
    QByteArray Data;
    bool Loads;
    int Side = 16;
  } kCases[] = {
      {"a bare header", WithClaimedJpegSize(small, 65000, 65000), false},
      {"an empty scan padded with 5 MB of comments", padded(emptyScan(WithClaimedJpegSize(small, 60000, 60000)), 5),
       false},
      {"a sound picture padded likewise", padded(small, 5), true},
      {"5 MB after the end of the image", WithClaimedJpegSize(small, 60000, 60000) + QByteArray(5 << 20, 'x'), false},
      {"a small arithmetic-coded picture", WithClaimedJpegSize(arithmetic, 60000, 60000), false},
      {"a sound arithmetic-coded picture", arithmetic, true},
      {"a sound flat arithmetic-coded picture", flatArithmetic, true, 384},
      {"1 MB of comments between the scans of a progressive picture",
       padded(WithClaimedJpegSize(progressive, 8000, 8000), 1, secondScan), false},
      {"a sound progressive picture padded likewise", padded(progressive, 1, secondScan), true},
      {"arithmetic-coded noise claiming 60000 x 60000", WithClaimedJpegSize(noiseArithmetic, 60000, 60000), false},
      {"a grey progressive arithmetic-coded picture claiming 22000 x 22000",
       WithClaimedJpegSize(SkyJpeg(16, 16, skFlat, kProgressiveArithmetic, true), 22000, 22000), false},
      {"progressive noise claiming 21000 x 21000", WithClaimedJpegSize(noiseProgressive, 21000, 21000), false},
      {"progressive noise whose last scan repeats 3,000 times, claiming 15800 x 15800",
       WithClaimedJpegSize(WithLastScanRepeated(SkyJpeg(64, 64, skNoise, kProgressive), 3000), 15800, 15800), false},
      {"progressive noise in 100 scans claiming 15800 x 15800", WithClaimedJpegSize(hundredScans, 15800, 15800), false},
      {"grey progressive noise claiming 20480 x 19530", WithClaimedJpegSize(greyNoise, 20480, 19530), false},
      {"a progressive picture whose last scan repeats 100 times", WithLastScanRepeated(progressive, 100), false},
      {"one whose last scan repeats 90 times", WithLastScanRepeated(progressive, 90), true},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    const QString file = folder.Write("picture.jpg", c.Data);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    for (int minimum : {0, 200}) {
      TBitmap32 b;
      const TDecodeStepCount steps;
      if (c.Loads) {
        LoadImage32(b, file, 0, minimum, minimum);
        EXPECT_EQ(std::pair(b.Width(), b.Height()), std::pair(c.Side, c.Side));
      } else {
        EXPECT_THROW(LoadImage32(b, file, 0, minimum, minimum), EImagingError) << minimum;
        // Refused from its headers, or a few rows in, whatever it declares.
        EXPECT_LT(steps.Steps(), 10) << minimum;
      }
    }
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024); // kilobytes
  }
}

// No sound picture is refused, whatever its coding: skies of 24 megapixels,
// flat and gradient, colour and grey (a flat one takes some 200 bytes in
// arithmetic coding), textured pictures, and pictures above the ordinary size
// whose data pays for them, as a scan of 24000 x 24000.
TEST(LoadImage, SoundPicturesOfEveryCodingLoad)
{
  struct TCase {
    std::string Name;
    QByteArray Data;
    int Width, Height;
  };
  std::vector<TCase> cases;
  const auto add = [&](const char *aWhat, const TJpegCoding &aCoding, int aWidth, int aHeight, TSky aSky, bool aGrey) {
    cases.push_back(
        {std::string(aWhat) + ", " + aCoding.Name, SkyJpeg(aWidth, aHeight, aSky, aCoding, aGrey), aWidth, aHeight});
  };
  for (const TJpegCoding &coding : kJpegCodings) {
    add("a flat sky", coding, 6000, 4000, skFlat, false);
    if (coding.Arithmetic) // a few hundred bytes, in either order
      add("a grey flat sky", coding, 6000, 4000, skFlat, true);
    add("a gradient sky", coding, 6000, 4000, skGradient, false);
    add("a textured picture", coding, 2000, 1500, skNoise, false);
  }
  add("a gradient above the ordinary size", kJpegCodings[0], 8000, 7000, skGradient, false);
  add("a gradient above the ordinary size", kJpegCodings[1], 8000, 7000, skGradient, false);
  cases.push_back({"a grey scan of 24000 x 24000", UniformGreyJpeg(24000, 24000), 24000, 24000});
  TTempFolder folder;
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = folder.Write("picture.jpg", c.Data);
    TBitmap32 b;
    ASSERT_NO_THROW(LoadImage32(b, file, 0, 200, 200));
    const int denom = ChooseJpegScaleDenom(c.Width, c.Height, 200, 200);
    EXPECT_EQ(std::pair(b.Width(), b.Height()),
              std::pair((c.Width + denom - 1) / denom, (c.Height + denom - 1) / denom));
  }
}

TEST(LoadImage, EmbeddedColourProfilesBecomeSRgb)
{
  TTempFolder folder;
  QImage adobe(16, 16, QImage::Format_RGB32);
  adobe.fill(qRgb(100, 150, 200));
  adobe.setColorSpace(QColorSpace::AdobeRgb);
  const QRgb expected = adobe.convertedToColorSpace(QColorSpace::SRgb).pixel(0, 0);
  ASSERT_NE(expected, adobe.pixel(0, 0));
  for (const char *format : {"JPG", "PNG"}) {
    TBitmap32 b;
    LoadImage32(b, SavePicture(folder.File(QString("adobe.") + format), adobe, format, 98), 0, 0, 0);
    const TColor32 p = b.Pixel(8, 8);
    EXPECT_NEAR(RedOf(p), qRed(expected), 3) << format;
    EXPECT_NEAR(GreenOf(p), qGreen(expected), 3) << format;
    EXPECT_NEAR(BlueOf(p), qBlue(expected), 3) << format;
  }
}

TEST(LoadImage, CmykJpegs)
{
  // Written the way photo editors write them: inverted values and an Adobe marker.
  TTempFolder folder;
  const QString name = folder.File("cmyk.jpg");
  {
    QFile out(name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 8;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Stored (inverted) C, M, Y, K = 255, 128, 0, 255: red 255, green 128, blue 0.
    std::vector<JSAMPLE> row;
    for (int x = 0; x < 16; ++x)
      row.insert(row.end(), {255, 128, 0, 255});
    while (info.next_scanline < info.image_height) {
      JSAMPROW r = row.data();
      jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    out.write(reinterpret_cast<const char *>(buffer), qint64(size));
    jpeg_destroy_compress(&info);
    free(buffer);
  }
  TBitmap32 b;
  LoadImage32(b, name, 0, 0, 0);
  ASSERT_EQ(b.Width(), 16);
  const TColor32 p = b.Pixel(4, 4);
  EXPECT_NEAR(RedOf(p), 255, 2);
  EXPECT_NEAR(GreenOf(p), 128, 2);
  EXPECT_NEAR(BlueOf(p), 0, 2);
  EXPECT_EQ(AlphaOf(p), 255);
  TImageFileInfo info;
  ASSERT_TRUE(GetImageFileInfo(name, info, true));
  EXPECT_EQ(info.PixelFormat, pf32bit);
}

TEST(ImageSize, HeadersOnly)
{
  TTempFolder folder;
  const QString portrait = SavePicture(folder.File("portrait.jpg"), PatternImage(30, 50), "JPG");
  const QString png = SavePicture(folder.File("wide.png"), PatternImage(70, 20, true), "PNG");
  // Comments of 3 MB before the frame header: the size lies past the first bytes read.
  QByteArray padded = TTempFolder::Read(portrait);
  const QByteArray comment = QByteArray("\xFF\xFE\xFF\xFF", 4) + QByteArray(0xFFFD, 'c');
  padded.insert(2, comment.repeated(48));
  struct TCase {
    QString File;
    int Rotation, Width, Height;
  } cases[] = {
      {portrait, 0, 30, 50},
      {folder.Write("padded.jpg", padded), 0, 30, 50},
      {portrait, 27000, 50, 30},
      {png, 9000, 20, 70},
      {folder.File("gone.jpg"), 0, -1, -1},
      {folder.Write("site.url", "[InternetShortcut]\nURL=http://127.0.0.1/\n"), 9000, -1, -1},
      {folder.Write("bad.jpg", "\xFF\xD8\xFF\xE0 not really"), 0, -1, -1},
  };
  for (const auto &c : cases) {
    int h = 0, w = 0;
    GetImageSize(c.File, c.Rotation, h, w);
    EXPECT_EQ(std::pair(w, h), std::pair(c.Width, c.Height)) << c.File.toStdString();
  }
  // A camera picture's header is read from its first 64 KB; the padded one
  // reads on in growing steps, each byte once.
  if (BytesReadSoFar() < 0)
    GTEST_SKIP() << "no read counts here";
  for (const auto &[file, most] : {std::pair(BigJpeg(), qint64(64 * 1024)), std::pair(cases[1].File, padded.size())}) {
    const qint64 before = BytesReadSoFar();
    int h = 0, w = 0;
    GetImageSize(file, 0, h, w);
    EXPECT_GT(w, 0);
    EXPECT_LE(BytesReadSoFar() - before, most + 4096) << file.toStdString(); // with the count's own reading
  }
}

// Pictures beyond what a bitmap may hold load at the weakest reduction that
// fits; the sizes come from the header alone, so the claims need no pixels.
TEST(ImageSize, LargestLoadableSizeFitsThePictureLimits)
{
  TTempFolder folder;
  const QByteArray grey = UniformGreyJpeg(64, 48);
  struct TCase {
    QString File;
    int Rotation;
    QSize Largest;
  } cases[] = {
      {folder.Write("small.jpg", grey), 0, {64, 48}},
      {folder.Write("over.jpg", WithClaimedJpegSize(grey, 16400, 16400)), 0, {8200, 8200}},
      {folder.Write("quarter.jpg", WithClaimedJpegSize(grey, 40000, 40000)), 0, {10000, 10000}},
      {folder.Write("turned.jpg", WithClaimedJpegSize(grey, 30000, 20000)), 9000, {10000, 15000}},
      {folder.Write("widest.jpg", WithClaimedJpegSize(grey, 65500, 65500)), 0, {16375, 16375}},
      {SavePicture(folder.File("wide.png"), PatternImage(70, 20, true), "PNG"), 9000, {20, 70}},
      {folder.File("gone.jpg"), 0, {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(LargestLoadableSize(c.File, c.Rotation), c.Largest) << c.File.toStdString();
}

TEST(ImageFileInfo, PixelFormatsAndErrors)
{
  TTempFolder folder;
  QImage grey = PatternImage(16, 8).convertToFormat(QImage::Format_Grayscale8);
  struct TCase {
    QString File;
    TPixelFormat Format;
  } cases[] = {
      {SavePicture(folder.File("c.jpg"), PatternImage(16, 8), "JPG"), pf24bit},
      {SavePicture(folder.File("g.jpg"), grey, "JPG"), pf8bit},
      {SavePicture(folder.File("a.png"), PatternImage(16, 8, true), "PNG"), pf32bit},
  };
  for (const auto &c : cases) {
    TImageFileInfo info;
    ASSERT_TRUE(GetImageFileInfo(c.File, info, true)) << c.File.toStdString();
    EXPECT_EQ(info.Width, 16);
    EXPECT_EQ(info.Height, 8);
    EXPECT_EQ(info.PixelFormat, c.Format) << c.File.toStdString();
  }
  TImageFileInfo info;
  EXPECT_FALSE(GetImageFileInfo(folder.Write("n.txt", "words"), info, true));
  const QString broken = folder.Write("b.jpg", "\xFF\xD8\xFF\xE0 not really");
  EXPECT_FALSE(GetImageFileInfo(broken, info, false));
  try {
    GetImageFileInfo(broken, info, true);
    FAIL();
  } catch (const EImagingError &e) {
    EXPECT_EQ(std::string(e.what()).rfind("Unable to get image file info (GetImageFileInfo)\r\n", 0), 0u);
  }
}

TEST(SaveImage, JpegCarriesTheSourceMetadataWithOrientationOne)
{
  TTempFolder folder;
  const QString source = SavePicture(folder.File("source.jpg"), PatternImage(60, 40), "JPG");
  ASSERT_EQ(RunTool("exiftool", {"-q", "-overwrite_original", "-Orientation#=6", "-Artist=Ann Example",
                                 "-IPTC:Keywords=harbour", "-Comment=evening light", source})
                .ExitCode,
            0);
  struct TCase {
    bool SaveExif, SaveIptc;
  } cases[] = {{true, true}, {true, false}, {false, true}};
  for (const auto &c : cases) {
    TBitmap32 b;
    b.TakeImage(PatternImage(30, 20, true));
    const QString out = folder.File("out.JPEG"); // the extension compares in lower case
    SaveImage(out, b, 80, ogtJPEG, true, 0xFFFFFFFF, c.SaveExif, c.SaveIptc, source);
    EXPECT_EQ(AlphaOf(b.Pixel(0, 0)), 255); // a JPEG never keeps transparency
    QJsonObject tags = ExifToolJson(out);
    EXPECT_EQ(tags["File:ImageWidth"].toInt(), 30);
    EXPECT_EQ(tags.contains("IFD0:Artist"), c.SaveExif);
    if (c.SaveExif) {
      EXPECT_EQ(tags["IFD0:Orientation"].toInt(), 1);
      EXPECT_EQ(tags["IFD0:Artist"].toString(), "Ann Example");
      EXPECT_EQ(tags["File:Comment"].toString(), "evening light");
    }
    EXPECT_EQ(tags["IPTC:Keywords"].toString(), c.SaveIptc ? "harbour" : "");
    EXPECT_EQ(RunTool("djpeg", {"-outfile", "/dev/null", out}).ExitCode, 0);
  }
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files).size(), 2); // source and out.JPEG: no leftovers
}

TEST(SaveImage, PngKeepsOrFlattensTransparency)
{
  TTempFolder folder;
  for (bool keep : {true, false}) {
    TBitmap32 b(40, 10);
    b.Clear(0x00000000);
    b.SetPixel(5, 5, 0x80FF0000);
    const QString out = folder.File(keep ? "keep.png" : "flat.PNG");
    SaveImage(out, b, 80, ogtPNG, keep, 0xFF0000FF, false, false, "");
    TToolOutput check = RunTool("pngcheck", {"-vv", out});
    EXPECT_EQ(check.ExitCode, 0) << check.Out.toStdString();
    EXPECT_TRUE(check.Out.contains("4 4 4 4 4 4 4 4 4 4 (10 out of 10)")) << check.Out.toStdString();
    QImage back(out);
    EXPECT_EQ(back.hasAlphaChannel(), keep);
    EXPECT_EQ(back.pixel(0, 0), keep ? 0x00000000u : 0xFF0000FFu);
    EXPECT_EQ(qAlpha(back.pixel(5, 5)), keep ? 0x80 : 0xFF);
  }
}

TEST(SaveImage, WindowBitmapsAsPngWithTheirFilter)
{
  TTempFolder folder;
  const QString out = folder.File("capture.png");
  SaveBitmapAsPNG(out, PatternImage(12, 3, true), 0x10); // "sub" on every row
  TToolOutput check = RunTool("pngcheck", {"-vv", out});
  EXPECT_EQ(check.ExitCode, 0);
  EXPECT_TRUE(check.Out.contains("24-bit RGB")) << check.Out.toStdString();
  EXPECT_TRUE(check.Out.contains("1 1 1 (3 out of 3)")) << check.Out.toStdString();
}

TEST(SaveImage, WrongExtensionsAndUnwritableFolders)
{
  TTempFolder folder;
  TBitmap32 b = FlatBitmap(4, 4, 0xFFFFFFFF);
  struct TCase {
    const char *Name;
    TOutputGraphicType Type;
    const char *Kind;
  } cases[] = {{"a.png", ogtJPEG, "jpeg"}, {"a.jpg", ogtPNG, "ping"}, {"a", ogtJPEG, "jpeg"}};
  for (const auto &c : cases) {
    const QString name = folder.File(c.Name);
    try {
      SaveImage(name, b, 80, c.Type, false, 0, false, false, "");
      FAIL() << c.Name;
    } catch (const EImagingError &e) {
      EXPECT_EQ(std::string(e.what()), "Internal error in SaveImage(): File extension  of image \"" + name.toStdString()
                                           + "\" is not a " + c.Kind + " extension.");
    }
  }
  EXPECT_THROW(SaveImage(folder.File("no/such/folder/x.jpg"), b, 80, ogtJPEG, false, 0, false, false, ""),
               EImagingError);
  EXPECT_TRUE(QDir(folder.Path()).entryList(QDir::Files).isEmpty());
}

TEST(SaveImage, APngWriteToAFullDiskRaisesAndLeavesNothing)
{
  TTempFolder folder;
  const QString disk = folder.File("small");
  QDir().mkpath(disk);
  if (RunTool("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", disk}).ExitCode != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  // Noise does not compress: far more than 64 KB of PNG.
  TBitmap32 noise(400, 400);
  uint32_t seed = 12345;
  for (int y = 0; y < noise.Height(); ++y)
    for (int x = 0; x < noise.Width(); ++x)
      noise.SetPixel(x, y, (seed = seed * 1664525u + 1013904223u) | 0xFF000000u);
  EXPECT_THROW(SaveImage(disk + "/noise.png", noise, 90, ogtPNG, false, 0xFFFFFFFF, false, false, QString()),
               EImagingError);
  EXPECT_TRUE(QDir(disk).entryList(QDir::Files | QDir::Hidden).isEmpty());
  RunTool("umount", {disk});
}
