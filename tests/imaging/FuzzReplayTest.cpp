// Replays the loaders' fuzz corpus through the fuzz target's entry point, and
// checks what the loaders make of each file.

#include "fuzz/LoadersFuzz.h"

#include "imaging/ImagingError.h"
#include "imaging/ImgUtils.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
// The test data macro has to be a string literal, as it is joined to the rest at compile time;
// cleanPath then resolves the two steps up.
const QString kCorpus = QDir::cleanPath(QStringLiteral(KELNO_TEST_DATA "/../../fuzz/corpus/loaders"));
}

TEST(FuzzCorpus, EveryFileRunsThroughTheFuzzEntry)
{
  const QStringList files = QDir(kCorpus).entryList(QDir::Files);
  // A wrong path gives an empty list, and the loop below would then pass without having run
  // anything.
  ASSERT_FALSE(files.isEmpty());
  for (const QString &name : files) {
    QFile file(kCorpus + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    SCOPED_TRACE(name.toStdString());
    // Nothing is checked about the result: the test passes if the call returns without crashing or
    // throwing.
    FuzzLoadersInput(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
  }
}

TEST(FuzzCorpus, BrokenPicturesGiveAnErrorAndLoseNothing)
{
  enum TOutcome { Loads, Raises };
  struct TCase {
    const char *Name;
    TOutcome Outcome;
  } cases[] = {
      {"tiny.jpg", Loads},
      {"tiny_gray.jpg", Loads},
      {"progressive.jpg", Loads},
      {"exif.jpg", Loads},
      {"exif_bad_offset.jpg", Loads},
      {"tiny.png", Loads},
      {"tiny.gif", Loads},
      {"tiny.bmp", Loads},
      {"truncated.jpg", Raises},
      {"bad_scan.jpg", Raises},
      {"sof_huge.jpg", Raises},
      {"only_soi.jpg", Raises},
      {"huge_dims.png", Raises},
      {"huge.bmp", Raises},
      {"truncated.png", Raises},
      {"tiff_bad_ifd.tif", Raises},
      {"random.bin", Raises},
      {"empty", Raises}, // no known kind: a clear error
  };
  for (const auto &c : cases) {
    // The 2 x 2 size and its colour are the marker: a successful load must change the size, so no
    // picture listed as Loads may itself be 2 x 2.
    TBitmap32 b(2, 2);
    b.Clear(0xFF112233);
    const QString file = kCorpus + "/" + c.Name;
    try {
      LoadImage32(b, file, 0, 0, 0);
      EXPECT_NE(c.Outcome, Raises) << c.Name;
    } catch (const EImagingError &e) {
      // Other exception types are not caught here and fail the test.
      EXPECT_EQ(c.Outcome, Raises) << c.Name << ": " << e.what();
      EXPECT_NE(std::string(e.what()), "");
    }
    if (c.Outcome == Loads)
      EXPECT_NE(std::pair(b.Width(), b.Height()), std::pair(2, 2)) << c.Name;
    else
      EXPECT_EQ(b.Pixel(0, 0), 0xFF112233u) << c.Name; // the bitmap is as it was
  }
}
