// Replays the gallery file reader's fuzz corpus through the fuzz target's
// entry point.

#include "fuzz/GalleryFileFuzz.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(GalleryFileFuzzCorpus, EveryFileReadsOrFailsClearly)
{
  const QString lCorpus = QDir::cleanPath(QStringLiteral(KELNO_TEST_DATA "/../../fuzz/corpus/gallery"));
  const QStringList lFiles = QDir(lCorpus).entryList(QDir::Files);
  ASSERT_FALSE(lFiles.isEmpty());
  const TKelnoSettings lSaved = Settings;
  for (const QString &lName : lFiles) {
    SCOPED_TRACE(lName.toStdString());
    QFile lFile(lCorpus + QLatin1Char('/') + lName);
    ASSERT_TRUE(lFile.open(QIODevice::ReadOnly));
    const QByteArray lData = lFile.readAll();
    EXPECT_NO_THROW(FuzzGalleryFileInput(reinterpret_cast<const uint8_t *>(lData.constData()), size_t(lData.size())));
  }
  Settings = lSaved;
  SetUnnamedGallery();
}
