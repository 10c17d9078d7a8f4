// Replays the fuzz corpus (our files and goexif's corrupt samples) through the
// fuzz target's entry point; under the sanitizer build any bad read fails it.

#include "fuzz/MetadataFuzz.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzReplay, Corpus)
{
  QStringList files;
  for (const QString &folder : {QString(KELNO_TEST_DATA "/../../fuzz/corpus/metadata"),
                                QString("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/corrupt")}) {
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
      files << dir.filePath(name);
  }
  ASSERT_FALSE(files.isEmpty());
  for (const QString &file : files) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray data = f.readAll();
    SCOPED_TRACE(file.toStdString());
    FuzzMetadataInput(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    // Every prefix too: each cut ends a walk somewhere else.
    for (qsizetype n = 0; n < data.size(); n += std::max<qsizetype>(1, data.size() / 64))
      FuzzMetadataInput(reinterpret_cast<const uint8_t *>(data.constData()), size_t(n));
  }
}
