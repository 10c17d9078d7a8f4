#include "database/FolderFiles.h"

#include "core/twshared/TwDateTime.h"

#include <QDate>
#include <QFile>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads an open file with positioned reads from a chunk of its own, so it
// needs no status call to open and no seek to move.
class TFileReader : public QIODevice {
public:
  explicit TFileReader(int aFile) : fFile(aFile) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  ~TFileReader() override
  {
    close();
    ::close(fFile);
  }
  bool isSequential() const override { return false; }

protected:
  qint64 readData(char *aData, qint64 aMaxSize) override
  {
    qint64 lDone = 0, lAt = pos();
    while (lDone < aMaxSize) {
      if (lAt < fChunkAt || lAt >= fChunkAt + fChunk.size()) {
        // A first small read holds most pictures' header segments; camera
        // files with large EXIF data take a few more, each larger.
        fChunkSize = std::min(fChunkSize * 4, kMaxChunk);
        fChunk.resize(fChunkSize);
        ssize_t n;
        do
          n = ::pread(fFile, fChunk.data(), size_t(fChunkSize), lAt);
        while (n < 0 && errno == EINTR);
        if (n < 0)
          return lDone > 0 ? lDone : -1;
        fChunk.resize(n);
        fChunkAt = lAt;
        if (n == 0)
          break;
      }
      const qint64 lTake = std::min<qint64>(aMaxSize - lDone, fChunkAt + fChunk.size() - lAt);
      std::memcpy(aData + lDone, fChunk.constData() + (lAt - fChunkAt), size_t(lTake));
      lDone += lTake;
      lAt += lTake;
    }
    return lDone;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

private:
  static constexpr qsizetype kMaxChunk = 65536;
  qsizetype fChunkSize = 1024; // the first read takes 4 KB
  int fFile;
  QByteArray fChunk;
  qint64 fChunkAt = 0;
};

double LocalDateTime(const struct timespec &aTime)
{
  // localtime_r, unlike the date-time class, does not look at the time
  // zone file again for every call.
  struct tm t;
  if (!localtime_r(&aTime.tv_sec, &t))
    return 0;
  return DateToDouble(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday))
         + TimeToDouble(QTime(t.tm_hour, t.tm_min, t.tm_sec, int(aTime.tv_nsec / 1000000)));
}

} // namespace

TFolderFiles::TFolderFiles(const QString &aFolder)
{
  tzset(); // a changed time zone counts from this folder on
  if (!aFolder.isEmpty())
    fFolder = ::open(QFile::encodeName(aFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

TFolderFiles::~TFolderFiles()
{
  if (fFolder >= 0)
    ::close(fFolder);
}

TFolderFiles::TStatus TFolderFiles::Status(const QString &aFileName, std::unique_ptr<QIODevice> *aReader) const
{
  TStatus r;
  if (aReader)
    aReader->reset();
  if (fFolder < 0)
    return r;
  const QByteArray lName = QFile::encodeName(aFileName);
  struct stat st;
  int lFile = -1;
  if (aReader)
    lFile = ::openat(fFolder, lName.constData(), O_RDONLY | O_CLOEXEC);
  if (lFile >= 0) {
    aReader->reset(new TFileReader(lFile));
    r.Found = ::fstat(lFile, &st) == 0;
  } else {
    r.Found = ::fstatat(fFolder, lName.constData(), &st, 0) == 0;
  }
  if (!r.Found)
    return r;
  r.Size = st.st_size;
  r.Modified = LocalDateTime(st.st_mtim);
  // As access() decides, with the real user's rights. A file in a folder
  // that cannot be written cannot be renamed, deleted or rewritten in place.
  r.Writable = ::faccessat(fFolder, lName.constData(), W_OK, 0) == 0 && ::faccessat(fFolder, ".", W_OK, 0) == 0;
  return r;
}
