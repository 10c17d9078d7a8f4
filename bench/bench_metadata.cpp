// Reads EXIF and IPTC of every picture of a folder, as the gallery build
// does, and prints one line. Usage: bench_metadata [folder] [rounds]
// With "--model [count] [samples folder]": the folder model's build of count
// photographs (default 1000) against the single-tag readers alone.

#include "bench_folder_model.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
  const QString samples = QStringLiteral("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples");
  if (argc > 1 && qstrcmp(argv[1], "--model") == 0)
    return BenchFolderModel(argc > 2 ? std::max(1, atoi(argv[2])) : 1000,
                            argc > 3 ? QString::fromLocal8Bit(argv[3]) : samples);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : samples;
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
  const QDir dir(folder);
  QStringList files;
  for (const QString &name : dir.entryList({"*.jpg", "*.jpeg", "*.JPG", "*.tif", "*.tiff"}, QDir::Files, QDir::Name))
    files << dir.filePath(name);
  if (files.isEmpty()) {
    std::printf("bench_metadata: no pictures in %s\n", qPrintable(folder));
    return 0;
  }
  qint64 tags = 0;
  QElapsedTimer timer;
  timer.start();
  for (int r = 0; r < rounds; ++r)
    for (const QString &file : files) {
      TExifInfo info;
      try {
        info.LoadFromFile(file, hptEXIFIPTC);
        info.ParseIPTC();
      } catch (const EExifError &) {
      }
      tags += info.Tags.size() + info.IPTC->TagCount();
    }
  const double ms = timer.nsecsElapsed() / 1e6;
  const qint64 reads = qint64(files.size()) * rounds;
  std::printf("bench_metadata: %lld files read (EXIF+IPTC, %lld tags) in %.1f ms, %.1f us per file\n",
              static_cast<long long>(reads), static_cast<long long>(tags), ms, ms * 1000 / reads);
  return 0;
}
