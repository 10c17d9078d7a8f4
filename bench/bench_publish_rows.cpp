// The publish window's cost per row change at 1,000 / 10,000 / 100,000
// rows, as a publish makes them (start, progress, done for each file, and
// ticks), unsorted and sorted by type; and the reading of a remote file log
// of 200,000 made-up entries. One line per case.
//
// usage: bench_publish_rows

#include "core/twshared/twdialogs.h"
#include "publishing/twPublish/FrmPublish.h"
#include "publishing/twPublish/FrmPublishFiles.h"
#include "publishing/twPublish/PublishModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRandomGenerator>
#include <cstdio>
#include <sys/resource.h>

namespace {

const QString kRoot = QStringLiteral("/nonexistent/bench-site");
constexpr int kActions = 2000; // files each case starts, moves and ends

// Answers No: Find & Compare then skips the server.
class TNoDialogs : public TDialogService {
public:
  int Show(TDialogRequest &) override { return mrNo; }
};

long PeakMemoryMB()
{
  rusage lUsage{};
  getrusage(RUSAGE_SELF, &lUsage);
  return lUsage.ru_maxrss / 1024;
}

QString FileName(int i)
{
  return kRoot + QStringLiteral("/album%1/picture%2.jpg").arg(i / 500).arg(i, 6, 10, QLatin1Char('0'));
}

void RowChanges(int aRows, bool aSorted)
{
  auto *lForm = new TFormPublish(nullptr);
  lForm->show();
  TPublishController &c = lForm->Controller();
  c.PublishGetFiles = [aRows](QString &aRoot, QStringList &aFiles, QStringList &) {
    aRoot = kRoot;
    for (int i = 0; i < aRows; ++i)
      aFiles << FileName(i);
  };
  lForm->FindAndCompare();
  if (aSorted)
    lForm->HeaderClicked(pfcType);
  QApplication::processEvents();
  const int lActions = std::min(aRows, kActions);
  QElapsedTimer lTimer;
  lTimer.start();
  for (int k = 0; k < lActions; ++k) {
    // Spread over the list, as parallel connections and sorting make it.
    const int lRow = int(int64_t(k) * aRows / lActions);
    TPublishAction a;
    a.ActionType = paUpload;
    a.VirtualNode = lRow;
    a.FullFileName = c.Rows()[size_t(lRow)].FullFileName;
    c.SetChecked(lRow, true);
    c.OnPublishActionStart(a);
    a.WorkSize = 1000;
    a.WorkCompleted = 500;
    c.OnPublishingProgress(a);
    c.OnPublishActionCompleted(a);
  }
  QApplication::processEvents();
  const qint64 lNs = lTimer.nsecsElapsed();
  const int lChanges = lActions * 4;
  std::printf("bench_publish_rows rows=%d sorted=%d changes=%d total_ms=%.1f us_per_change=%.2f status=\"%s\"\n", aRows,
              aSorted ? 1 : 0, lChanges, double(lNs) / 1e6, double(lNs) / 1e3 / lChanges,
              qPrintable(lForm->StatusFiles->text()));
  delete lForm;
}

// The log a hostile or broken server might hold, merged into a table of a
// small gallery's files.
void ReadLargeLog(int aEntries)
{
  QString lXml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<kelno_files>\r\n");
  QRandomGenerator lRandom(1);
  for (int i = 0; i < aEntries; ++i)
    lXml +=
        QStringLiteral("\r\n<file>\r\n  <filename>made\\up%1.jpg</filename>\r\n  <md5sum>%2%3</md5sum>\r\n</file>\r\n")
            .arg(i)
            .arg(lRandom.generate64(), 16, 16, QLatin1Char('0'))
            .arg(lRandom.generate64(), 16, 16, QLatin1Char('0'));
  lXml += QStringLiteral("\r\n</kelno_files>");
  TPublishFilesTable t;
  for (int i = 0; i < 1000; ++i)
    t.AddPublishFile(FileName(i), 0, QString(), false);
  QElapsedTimer lTimer;
  lTimer.start();
  t.LogXMLToFilesTable(lXml, kRoot);
  const qint64 lMs = lTimer.elapsed();
  int lDeletes = 0;
  for (const TPublishFileRow &r : t.ListFiles())
    lDeletes += t.GetRow(r.FullFilename).DeleteFromServer ? 1 : 0;
  std::printf("bench_publish_rows log_entries=%d log_text_kb=%lld merge_ms=%lld rows=%d delete_rows=%d peak_mb=%ld\n",
              aEntries, (long long)(lXml.toUtf8().size() / 1024), (long long)lMs, t.GetFileCount(), lDeletes,
              PeakMemoryMB());
}

} // namespace

int main(int argc, char **argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication lApp(argc, argv);
  TNoDialogs lDialogs;
  TScopedDialogService lScope(&lDialogs);
  PublishLogFileName = QStringLiteral("kelno_files.zxml");
  PublishLogFile_FilesTag_ID = QStringLiteral("kelno_files");
  PublishFilesType = ptUserDefined;
  PublishWindowUseUserDefinedFiles = true;
  PublishViewType = pvtAll;
  for (bool lSorted : {false, true})
    for (int lRows : {1000, 10000, 100000})
      RowChanges(lRows, lSorted);
  ReadLargeLog(200000);
  return 0;
}
