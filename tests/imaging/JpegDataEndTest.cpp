// Files whose picture data ends before their picture does, in each coding:
// what they show, what they warn, and which are refused, so that no decoder
// goes on from nothing beyond what an ordinary picture costs.

#include "ImagingTestUtil.h"
#include "JpegCodings.h"
#include "common/DecodeSteps.h"
#include "common/TestJpegs.h"
#include "common/TestUtil.h"

#include "imaging/ImagingError.h"
#include "imaging/ImgUtils.h"
#include "imaging/JpegCodec.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const TJpegCoding &kHuffman = kJpegCodings[0], &kProgressive = kJpegCodings[1], &kArithmetic = kJpegCodings[2],
                  &kProgressiveArithmetic = kJpegCodings[3];

// The grey of blocks without coefficients, where a damaged picture has no data.
constexpr TColor32 kNoData = Color32(128, 128, 128);

bool RowIsNoData(const TBitmap32 &aBitmap, int aY)
{
  for (int x = 0; x < aBitmap.Width(); ++x)
    if (aBitmap.Pixel(x, aY) != kNoData)
      return false;
  return true;
}

struct TLoaded {
  TBitmap32 Bitmap;
  QStringList Warnings;
};

TLoaded Load(const TTempFolder &aFolder, const QByteArray &aData, int aMinimum)
{
  const QString file = aFolder.Write("picture.jpg", aData);
  TLoaded loaded;
  TDecodeWarnings warnings;
  LoadImage32(loaded.Bitmap, file, 0, aMinimum, aMinimum);
  loaded.Warnings = warnings.Messages();
  return loaded;
}

// Why aFile is refused at thumbnail size, after "Unable to read the JPEG
// picture: "; "loaded" when it is not.
std::string Refusal(const QString &aFile)
{
  TBitmap32 b;
  try {
    LoadImage32(b, aFile, 0, 200, 200);
    return "loaded";
  } catch (const EImagingError &e) {
    const std::string text = e.what(), prefix = "Unable to read the JPEG picture: ";
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
  }
}

QImage Opaque(const TBitmap32 &aBitmap)
{
  return aBitmap.Image().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Part of a picture's file, half or more, cut there or closed there with an
// end-of-image marker. Where a sequential picture's data ends its rest is
// the grey of a damaged picture, not decoded from nothing, whatever is
// missing: an arithmetic decoder that meets the marker reads on as an
// encoder that left out the zeros ending its data would have it read, but
// the blocks it makes of them change, which a flat end would not, and the
// warning names the row. A progressive picture shows what its first scans
// hold: as djpeg shows it, where djpeg's Huffman decoder gives empty blocks
// for the rest of the scan, or decodes the zeros of a closed arithmetic
// scan, warning where the scans that came leave the picture unrefined; where
// the file ends in an arithmetic scan, its rest is left out.
TEST(LoadImage, ADamagedFileShowsWhatItsDataHolds)
{
  enum TLook {
    lkWholeThenGrey, // the whole picture's rows above the end, grey below
    lkAsDjpeg,       // djpeg's pixels
    lkFirstScans,    // no row without data
  };
  struct TCase {
    const TJpegCoding &Coding;
    bool Closed; // an end-of-image marker after the part
    TLook Look;
    bool Warned;
    int Percent = 50; // of the file kept
    const char *Warning = nullptr;
    TRestart Restart = {};
  } kCases[] = {
      {kHuffman, false, lkWholeThenGrey, true},
      {kHuffman, true, lkWholeThenGrey, true},
      {kArithmetic, false, lkWholeThenGrey, true},
      {kArithmetic, true, lkWholeThenGrey, true, 50, "its picture data ends at row 288 of 512"},
      {kArithmetic, true, lkWholeThenGrey, true, 70, "its picture data ends at row 384 of 512"},
      {kArithmetic, true, lkWholeThenGrey, true, 70, "its picture data ends at row 368 of 512", {0, 1}},
      {kProgressive, false, lkAsDjpeg, true},
      {kProgressive, true, lkAsDjpeg, true},
      {kProgressiveArithmetic, false, lkFirstScans, true},
      {kProgressiveArithmetic, true, lkAsDjpeg, true, 50, "its picture data ends at row 448 of 512 in scan 6"},
  };
  TTempFolder folder;
  for (const TCase &c : kCases) {
    SCOPED_TRACE(std::string(c.Coding.Name) + (c.Closed ? ", closed at " : ", cut at ") + std::to_string(c.Percent)
                 + " %, intervals of " + std::to_string(c.Restart.Rows) + " rows, " + std::to_string(c.Restart.Mcus)
                 + " MCUs");
    const QByteArray whole = SkyJpeg(256, 512, skNoise, c.Coding, false, 75, c.Restart);
    QByteArray part = whole.left(whole.size() * c.Percent / 100);
    if (c.Closed)
      part += QByteArray("\xFF\xD9", 2);
    const TLoaded loaded = Load(folder, part, 0);
    const TBitmap32 &b = loaded.Bitmap;
    ASSERT_EQ(std::pair(b.Width(), b.Height()), std::pair(256, 512));
    EXPECT_EQ(!loaded.Warnings.isEmpty(), c.Warned) << loaded.Warnings.join("; ").toStdString();
    if (c.Warning) {
      EXPECT_EQ(loaded.Warnings.join("; ").toStdString(), c.Warning);
    }
    switch (c.Look) {
    case lkWholeThenGrey: {
      const QImage full = Opaque(Load(folder, whole, 0).Bitmap);
      const int above = 512 * c.Percent / 200;
      EXPECT_EQ(Opaque(b).copy(0, 0, 256, above), full.copy(0, 0, 256, above));
      for (int y = 512 * (c.Percent + 25) / 100; y < 512; ++y)
        ASSERT_TRUE(RowIsNoData(b, y)) << y;
      break;
    }
    case lkAsDjpeg: EXPECT_EQ(Opaque(b), DjpegImage(folder.File("picture.jpg"))); break;
    default:
      for (int y = 0; y < b.Height(); ++y)
        ASSERT_FALSE(RowIsNoData(b, y)) << y;
    }
  }
}

// Noise of a few hundred kilobytes in a frame header declaring a picture
// above the ordinary size, which those bytes pay for: its data ends near the
// top, leaving far more than an ordinary picture. In every coding the file
// is refused where its data ends, a few steps into a decode that would take
// a step for each of a thousand rows and more; so too where the data ends
// in a restart marker of a file without restart intervals.
TEST(LoadImage, AFileWhoseDataEndsFarFromItsEndIsRefused)
{
  struct TCase {
    const TJpegCoding &Coding;
    bool Grey;
    int Side, Claimed;
    const char *Why;
    bool RestartMarkerAtTheEnd = false;
  } kCases[] = {
      {kHuffman, false, 512, 11000, "its picture data ends at row 32 of 11000"},
      {kArithmetic, false, 512, 11000, "its picture data ends at row 32 of 11000"},
      {kHuffman, false, 512, 11000, "its picture data ends at row 32 of 11000", true},
      {kArithmetic, false, 512, 11000, "its picture data ends at row 32 of 11000", true},
      // Grey, so that the coefficients a progressive file keeps whole stay small.
      {kProgressive, true, 400, 8000, "its picture data ends at row 24 of 8000 in scan 1"},
      {kProgressiveArithmetic, false, 380, 8000, "its picture data ends at row 32 of 8000 in scan 1"},
  };
  TTempFolder folder;
  for (const TCase &c : kCases) {
    SCOPED_TRACE(std::string(c.Coding.Name) + (c.RestartMarkerAtTheEnd ? ", restart marker" : ""));
    QByteArray data = WithClaimedJpegSize(SkyJpeg(c.Side, c.Side, skNoise, c.Coding, c.Grey, 95), c.Claimed, c.Claimed);
    if (c.RestartMarkerAtTheEnd)
      data.insert(data.size() - 2, "\xFF\xD0", 2);
    const TDecodeStepCount steps;
    EXPECT_EQ(Refusal(folder.Write("picture.jpg", data)), c.Why);
    EXPECT_LT(steps.Steps(), 10);
  }
}

// Grey pictures in restart intervals of eight blocks, some without their
// data, as a damaged file loses them. A Huffman decoder takes each one up
// again at the next restart marker, as a damaged photo needs; but once the
// empty ones come to more than an ordinary picture, there its data ends.
TEST(LoadImage, EmptyRestartIntervalsBeyondAnOrdinaryPictureEndTheData)
{
  const qint64 kIntervals = (1375 * 1375 + 7) / 8; // of 11000 x 11000
  struct TCase {
    const char *Name;
    int Width, Height;
    qint64 WithData;
    const char *Why; // the refusal, if any
  } kCases[] = {
      {"24 MP, all but the first empty", 6000, 4000, 1, nullptr},
      {"121 MP, the last 30 % empty (36 MP)", 11000, 11000, kIntervals * 7 / 10, nullptr},
      {"121 MP, all but the first empty", 11000, 11000, 1, "its picture data ends at row 4552 of 11000"},
  };
  TTempFolder folder;
  for (const TCase &c : kCases) {
    SCOPED_TRACE(c.Name);
    const QByteArray data = UniformGreyJpeg(c.Width, c.Height, 8, c.WithData);
    try {
      const TLoaded loaded = Load(folder, data, 200);
      EXPECT_FALSE(c.Why) << "loaded";
      EXPECT_EQ(std::pair(loaded.Bitmap.Width(), loaded.Bitmap.Height()), std::pair(c.Width / 8, c.Height / 8));
      EXPECT_EQ(loaded.Warnings, QStringList{"Corrupt JPEG data: premature end of data segment"});
    } catch (const EImagingError &e) {
      EXPECT_EQ(std::string(e.what()), std::string("Unable to read the JPEG picture: ") + (c.Why ? c.Why : "-"));
    }
  }
}

// The data of a sound picture of 6000 x 4000 in a frame header declaring
// 6000 x 10000: less than an ordinary picture is left where the data ends,
// which stays grey.
TEST(LoadImage, AFileWhoseDataEndsNearItsEndShowsTheRestGrey)
{
  TTempFolder folder;
  const QByteArray sound = SkyJpeg(6000, 4000, skGradient, kHuffman);
  const TLoaded whole = Load(folder, sound, 200);
  const TLoaded loaded = Load(folder, WithClaimedJpegSize(sound, 6000, 10000), 200);
  const TBitmap32 &b = loaded.Bitmap;
  ASSERT_EQ(std::pair(b.Width(), b.Height()), std::pair(750, 1250));
  // The last rows of the data are smoothed towards the nothing below them,
  // and the decoder finds that there is nothing in the next row of blocks.
  EXPECT_EQ(Opaque(b).copy(0, 0, 750, 496), Opaque(whole.Bitmap).copy(0, 0, 750, 496));
  for (int y = 502; y < b.Height(); ++y)
    ASSERT_TRUE(RowIsNoData(b, y)) << y;
  EXPECT_EQ(loaded.Warnings, QStringList{"Corrupt JPEG data: premature end of data segment"});
}

// A progressive picture whose coefficients pass what the decoder may hold is
// refused with its size and the memory it would take, above the limit in
// the figures given; so is one whose little data would not pay for it, since
// what it would hold is known from its header alone, as it is for a sound
// picture that large.
TEST(LoadImage, AProgressivePictureTooLargeToHoldSaysWhy)
{
  struct TCase {
    const char *Name;
    QByteArray Data;
    const char *Why;
  } kCases[] = {
      {"noise that pays for its pixels",
       WithClaimedJpegSize(SkyJpeg(2700, 2700, skNoise, kProgressive, false, 95), 20000, 20000),
       "at 20000 x 20000 pixels in progressive coding it must be held whole while it is read, which would take "
       "1145 MB of memory; at most 1024 MB is allowed"},
      {"just over the limit", WithClaimedJpegSize(SkyJpeg(64, 64, skNoise, kProgressive), 18944, 18944),
       "at 18944 x 18944 pixels in progressive coding it must be held whole while it is read, which would take "
       "1027 MB of memory; at most 1024 MB is allowed"},
      {"a grey sky of little data", WithClaimedJpegSize(SkyJpeg(64, 64, skGradient, kProgressive, true), 24000, 24000),
       "at 24000 x 24000 pixels in progressive coding it must be held whole while it is read, which would take "
       "1099 MB of memory; at most 1024 MB is allowed"},
  };
  TTempFolder folder;
  for (const TCase &c : kCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Refusal(folder.Write("large.jpg", c.Data)), c.Why);
  }
}

// Arithmetic data that stops short of its picture, each file declaring a
// picture its bytes would pay for, of 12000 rows: noise in restart
// intervals of a row each, every one cut to its first few hundred bytes, so
// that the rest of each row is decoded from the zeros a decoder reads past a
// marker; and data followed by stuffed noise, in which the decoder meets a
// code no encoder writes and reads no more. In every coding the file is
// refused once an ordinary picture has been decoded from nothing, in fewer
// than half the steps its whole decode would take (a row of blocks a step,
// in each scan).
TEST(LoadImage, ArithmeticDataDecodedFromNothingEndsTheData)
{
  constexpr int kRows = 12000, kWide = 24000;
  struct TCase {
    const char *Name;
    QByteArray Data;
  } kCases[] = {
      {"intervals cut short, grey", IntervalsCutShort(kWide, kRows, 500, kArithmetic, true)},
      {"intervals cut short, colour", IntervalsCutShort(kWide, kRows, 1100, kArithmetic, false)},
      // Of fewer pixels, whose coefficients the decoder holds whole.
      {"intervals cut short, progressive grey", IntervalsCutShort(kRows, kRows, 120, kProgressiveArithmetic, true)},
      {"noise after the data, colour",
       WithNoiseAfterItsData(WithClaimedJpegSize(SkyJpeg(512, 512, skNoise, kArithmetic), kWide, kRows), 600000)},
      {"noise after the data, grey",
       WithNoiseAfterItsData(WithClaimedJpegSize(SkyJpeg(512, 512, skNoise, kArithmetic, true), kWide, kRows), 600000)},
  };
  TTempFolder folder;
  for (const TCase &c : kCases) {
    SCOPED_TRACE(c.Name);
    const TDecodeStepCount steps;
    const std::string why = Refusal(folder.Write("picture.jpg", c.Data));
    const std::string prefix = "its picture data ends at row ";
    ASSERT_EQ(why.substr(0, prefix.size()), prefix) << why;
    EXPECT_LT(std::stoi(why.substr(prefix.size())), kRows / 2) << why;
    EXPECT_LT(steps.Steps(), kRows / 8 / 2);
  }
}

// Sound arithmetic pictures above the ordinary size, which decode as djpeg
// decodes them, without a warning. The data of each restart interval ends
// in what the decoder takes in after it has met the next marker, from its
// code register: in intervals of an MCU or two, the whole of an MCU. The
// rows of some end in a flat area the encoder leaves out of each interval,
// and more of them is decoded from zeros than an ordinary picture holds;
// and the data of a picture without intervals ends where a flat band below
// it starts.
TEST(LoadImage, SoundArithmeticPicturesLoadWithoutAWarning)
{
  constexpr int kWide = 8200, kHigh = 6200; // just above an ordinary picture
  const QByteArray photo = PhotoJpeg(kWide, kHigh, sm420);
  const QByteArray aboveBand = PhotoJpeg(kWide, kHigh + 400, sm420, 400);
  const QByteArray greyPhoto = PhotoJpeg(kWide, 2 * kHigh, smGrey);
  struct TCase {
    const char *Name;
    QByteArray Data;
    int Width, Height;
  } kCases[] = {
      {"flat beside noise, 52 MP of it flat", SkyJpeg(9000, 6500, skNoiseBesideFlat, kArithmetic, false, 75, {1}), 9000,
       6500},
      {"flat beside noise, progressive grey",
       SkyJpeg(9000, 6500, skNoiseBesideFlat, kProgressiveArithmetic, true, 75, {1}), 9000, 6500},
      {"a photograph recoded", Recoded(SkyJpeg(3000, 2000, skNoise, kHuffman), kArithmetic, {1}), 3000, 2000},
      {"a photo in intervals of an MCU", Recoded(photo, kArithmetic, {0, 1}), kWide, kHigh},
      {"a 4:4:4 photo in intervals of an MCU", Recoded(PhotoJpeg(kWide, kHigh, sm444), kArithmetic, {0, 1}), kWide,
       kHigh},
      // Twice that, where an MCU in two was decoded after the marker, or where
      // the first of several scans took in what it was.
      {"a grey photo in intervals of two MCUs", Recoded(greyPhoto, kArithmetic, {0, 2}), kWide, 2 * kHigh},
      {"a progressive grey photo in intervals of an MCU", Recoded(greyPhoto, kProgressiveArithmetic, {0, 1}), kWide,
       2 * kHigh},
      {"a photo above a flat band of 51 MP", Recoded(aboveBand, kArithmetic), kWide, kHigh + 400},
      {"a progressive photo above a flat band", Recoded(aboveBand, kProgressiveArithmetic), kWide, kHigh + 400},
  };
  TTempFolder folder;
  for (const TCase &c : kCases) {
    SCOPED_TRACE(c.Name);
    TLoaded loaded;
    try {
      loaded = Load(folder, c.Data, 200);
    } catch (const EImagingError &e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    const int denom = ChooseJpegScaleDenom(c.Width, c.Height, 200, 200);
    EXPECT_TRUE(loaded.Warnings.isEmpty()) << loaded.Warnings.join("; ").toStdString();
    EXPECT_EQ(Opaque(loaded.Bitmap), DjpegImage(folder.File("picture.jpg"), denom));
  }
}

// Pictures above the ordinary size in restart intervals of an MCU or two,
// each interval a byte or two: a flat sky, and noise cut to that, which
// takes as many bytes a pixel. Each loads as djpeg decodes it, the sky
// without a warning, in no more decode steps than its bytes pay for: a step
// an output row, the header letting a byte pay for 512 pixels
// (imaging/JpegLimits.cpp).
TEST(LoadImage, PicturesInIntervalsOfAnMcuCostWhatTheirBytesPayFor)
{
  constexpr int kWide = 8200, kHigh = 6200, kDenom = 8;
  struct TCase {
    const char *Name;
    QByteArray Data;
    bool Sound;
  } kCases[] = {
      {"a flat sky", SkyJpeg(kWide, kHigh, skFlat, kArithmetic, false, 75, {0, 1}), true},
      {"a byte of noise in each interval", IntervalsCutShort(kWide, kHigh, 1, kArithmetic, false, 1), false},
      {"two bytes of noise in each interval of two MCUs", IntervalsCutShort(kWide, kHigh, 2, kArithmetic, false, 2),
       false},
  };
  TTempFolder folder;
  for (const TCase &c : kCases) {
    SCOPED_TRACE(c.Name);
    const TDecodeStepCount steps;
    const TLoaded loaded = Load(folder, c.Data, 200);
    EXPECT_LE(qint64(steps.Steps()) * kDenom * kWide, c.Data.size() * 512);
    EXPECT_TRUE(loaded.Warnings.isEmpty() || !c.Sound) << loaded.Warnings.join("; ").toStdString();
    EXPECT_EQ(Opaque(loaded.Bitmap), DjpegImage(folder.File("picture.jpg"), kDenom));
  }
}
