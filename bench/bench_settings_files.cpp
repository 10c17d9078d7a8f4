// What reading a gallery file costs, against its size: the largest real
// kind of gallery file (long user-file lists, every own-HTML section
// filled), and made-up files of the given size built to strain the reader
// (empty sections, keys of one section, lines of one title, title lines
// of the longest length read); then one above the largest size read, and
// one with a line above the longest, which must be refused at once. Each file is read in a process of its own, so its
// peak memory is its own. One line per case: size, processor time, that time per MB, and the memory the reading took on
// top of the process, also as a multiple of the size.
//
//   bench_settings_files           made-up files at the largest size read
//   bench_settings_files BYTES     made-up files of BYTES

#include "bench_pictures.h"

#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/KelnoFiles.h"
#include "imaging/twImageborders/ImageEffectChain.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <exception>
#include <functional>

namespace {

// The processor time this process took, in ms: on a busy machine the time
// on the clock says little.
double CpuMs()
{
  timespec lNow{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &lNow);
  return lNow.tv_sec * 1e3 + lNow.tv_nsec / 1e6;
}

// A field of /proc/self/status, in kB.
long StatusKB(const char *aField)
{
  QFile lStatus(QStringLiteral("/proc/self/status"));
  if (!lStatus.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &l : lStatus.readAll().split('\n'))
    if (l.startsWith(aField))
      return l.mid(qstrlen(aField)).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Starts the peak anew at what the process holds now; what it holds.
long ResetPeakKB()
{
  QFile lClear(QStringLiteral("/proc/self/clear_refs"));
  if (lClear.open(QIODevice::WriteOnly))
    lClear.write("5");
  return StatusKB("VmRSS:");
}

// The child: reads aFile as a gallery and prints its line.
int ReadOne(const QString &aCase, const QString &aFile)
{
  RegisterImageEffectChains();
  ResetAllGallerySettings();
  const qint64 lSize = QFileInfo(aFile).size();
  const long lBefore = ResetPeakKB();
  const double lStart = CpuMs();
  QString lOutcome = QStringLiteral("read");
  try {
    OpenKelnoFile(aFile, false, false);
  } catch (const std::exception &) {
    lOutcome = QStringLiteral("refused");
  }
  const double lMs = CpuMs() - lStart;
  const double lMB = lSize / 1048576.0;
  const double lTakenMB = (StatusKB("VmHWM:") - lBefore) / 1024.0;
  std::printf("%-22s %8.2f MB  %-7s %9.1f ms CPU  %7.1f ms/MB  +%7.1f MB peak (%5.1f x the file)\n", qPrintable(aCase),
              lMB, qPrintable(lOutcome), lMs, lMs / lMB, lTakenMB, lTakenMB / lMB);
  return 0;
}

// Lines from aLine(i) after aHead until the text reaches aBytes.
QByteArray Fill(const QByteArray &aHead, qint64 aBytes, const std::function<QByteArray(qint64)> &aLine)
{
  QByteArray lText = "\xEF\xBB\xBF[Version]\r\nKelnoVersionBuild=3000\r\n\r\n" + aHead;
  lText.reserve(aBytes + 64);
  for (qint64 i = 0; lText.size() < aBytes; ++i)
    lText += aLine(i);
  lText.truncate(aBytes);
  return lText;
}

// A gallery as a user who filled everything in would save it.
QByteArray LargestRealGallery(const QString &aFile)
{
  RegisterImageEffectChains();
  ResetAllGallerySettings();
  QStringList lFiles;
  for (int i = 0; i < 500; ++i)
    lFiles << QStringLiteral("/home/someone/Pictures/web/shared/downloads/file-%1-with-a-long-name.pdf").arg(i);
  Settings.UserFilesIndexPage = Settings.UserFilesImagePages = lFiles.join(QLatin1Char(';'));
  QString lHTML;
  for (int i = 0; i < 300; ++i)
    lHTML += QStringLiteral("<div class=\"own-block-%1\"><a href=\"https://example.org/page/%1\">a line of the "
                            "page's own HTML</a></div>\r\n")
                 .arg(i);
  for (QString *p :
       {&Settings.IndexPage_CustomHTML_Top, &Settings.IndexPage_CustomHTML_Bottom, &Settings.IndexPage_CustomHTML_Head,
        &Settings.IndexPage_CustomHTML_Thumbnail_Before, &Settings.IndexPage_CustomHTML_Thumbnail_After,
        &Settings.IndexPage_CustomHTML_Thumbnail_Inside, &Settings.ImagePage_CustomHTML_Top,
        &Settings.ImagePage_CustomHTML_Bottom, &Settings.ImagePage_CustomHTML_Head,
        &Settings.ImagePage_CustomHTML_Image_Before, &Settings.ImagePage_CustomHTML_Image_After})
    *p = lHTML;
  SaveKelnoFile(aFile, false, true);
  QFile lFile(aFile);
  return lFile.open(QIODevice::ReadOnly) ? lFile.readAll() : QByteArray();
}

void Write(const QString &aFile, const QByteArray &aContent)
{
  QFile lFile(aFile);
  if (lFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
    lFile.write(aContent);
}

} // namespace

int main(int argc, char **argv)
{
  if (argc == 4 && QByteArray(argv[1]) == "--read") {
    QGuiApplication app(argc, argv);
    return ReadOne(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  QTemporaryDir lScratch;
  SetUpBenchHome(lScratch.path());
  QGuiApplication app(argc, argv);
  const qint64 lBytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : kMaxSettingsFileSize;

  struct TCase {
    QString Name;
    QByteArray Content;
  };
  const QString lReal = lScratch.filePath(QStringLiteral("real.kln"));
  std::vector<TCase> lCases;
  lCases.push_back({QStringLiteral("largest real gallery"), LargestRealGallery(lReal)});
  lCases.push_back({QStringLiteral("empty sections"),
                    Fill({}, lBytes, [](qint64 i) { return "[" + QByteArray::number(i) + "]\r\n"; })});
  lCases.push_back({QStringLiteral("keys of one section"),
                    Fill("[HTML]\r\n", lBytes, [](qint64 i) { return "Key" + QByteArray::number(i) + "=value\r\n"; })});
  lCases.push_back({QStringLiteral("lines of one title"), Fill("[GalleryTitle]\r\n", lBytes, [](qint64 i) {
                      return QByteArray::number(i) + "=A line of the title\r\n";
                    })});
  lCases.push_back({QStringLiteral("longest title lines"), Fill("[GalleryTitle]\r\n", lBytes, [](qint64 i) {
                      return QByteArray::number(i) + "=" + QByteArray(kMaxSettingsLineSize - 16, 'x') + "\r\n";
                    })});
  lCases.push_back({QStringLiteral("a line above the longest"),
                    "[GalleryTitle]\r\n0=" + QByteArray(kMaxSettingsLineSize, 'x') + "\r\n"});
  lCases.push_back({QStringLiteral("above the largest"), Fill("[GalleryTitle]\r\n0=", kMaxSettingsFileSize + 1,
                                                              [](qint64) { return QByteArray(64 * 1024, 'x'); })});
  for (const TCase &c : lCases) {
    const QString lFile = lScratch.filePath(QStringLiteral("case.kln"));
    Write(lFile, c.Content);
    QProcess lChild;
    lChild.setProcessChannelMode(QProcess::ForwardedChannels);
    lChild.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), c.Name, lFile});
    lChild.waitForFinished(-1);
  }
  return 0;
}
