#pragma once
// The explorer window offscreen, on a real image database and thumbnail
// cache in the test's home, showing folders of real JPEG files: the fixture
// the explorer's window tests share.

#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/commandline.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmImageExplorer.h"
#include "imaging/JpegCodec.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

// The explorer follows a file another program renames only when the file
// was made before it looked at the folder, by the clock file times come
// from, which moves in steps: the files of a test are made a step before.
inline void WaitPastBirthOf(const QString &aFile)
{
  struct statx s;
  if (::statx(AT_FDCWD, QFile::encodeName(aFile).constData(), 0, STATX_BTIME, &s) != 0 || !(s.stx_mask & STATX_BTIME))
    return;
  for (;;) {
    timespec t{0, 0};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
    if (t.tv_sec > s.stx_btime.tv_sec || (t.tv_sec == s.stx_btime.tv_sec && t.tv_nsec > long(s.stx_btime.tv_nsec)))
      return;
    QThread::msleep(1);
  }
}

inline void MakeJpegs(const QString &aFolder, int aCount, int aWidth = 64, int aHeight = 48)
{
  QDir().mkpath(aFolder);
  for (int i = 0; i < aCount; ++i) {
    TBitmap32 b(aWidth, aHeight);
    for (int y = 0; y < aHeight; ++y)
      for (int x = 0; x < aWidth; ++x)
        b.ScanLine(y)[x] = Color32(uint8_t(x * 7 + i), uint8_t(y * 5), uint8_t((x ^ y) * 3));
    EncodeJpeg(QStringLiteral("%1/p%2.jpg").arg(aFolder).arg(i, 3, 10, QLatin1Char('0')), b, 85, TJpegMarkers());
  }
  if (aCount > 0)
    WaitPastBirthOf(QStringLiteral("%1/p%2.jpg").arg(aFolder).arg(aCount - 1, 3, 10, QLatin1Char('0')));
}

inline bool WaitFor(const std::function<bool()> &aDone, int aMs = 10000)
{
  QElapsedTimer t;
  t.start();
  while (!aDone() && t.elapsed() < aMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return aDone();
}

class ExplorerWindow : public ::testing::Test {
protected:
  // Each test starts from the default options: the explorer loads them when created.
  ExplorerWindow() : fDialogScope(&fDialogs)
  {
    QFile::remove(TSettingsStore::DefaultFileName());
    QApplication::setQuitOnLastWindowClosed(false);
  }
  ~ExplorerWindow() override
  {
    Close();
    Settings = fSaved;
    FormSettings = fSavedPlaces;
    CommandLineFolder.clear();
  }
  // The explorer, then the image database, as the program creates them.
  TFormImageExplorer &Open()
  {
    fExplorer = std::make_unique<TFormImageExplorer>();
    fDatabase = std::make_unique<TDataModule1>();
    fModel = std::make_unique<TDataModIE>();
    return *fExplorer;
  }
  // The first showing, up to the first folder shown.
  void Show(const QString &aFolder = QString())
  {
    if (!aFolder.isEmpty())
      Settings.LastImageExplorerFolder = aFolder;
    fExplorer->show();
    WaitFor([&] { return !fExplorer->CurrentFolder().FullName.isEmpty(); });
  }
  void Close()
  {
    fModel.reset();
    fDatabase.reset();
    fExplorer.reset();
  }
  // A selection as the user makes it with Ctrl and clicks, from none.
  void Select(std::initializer_list<int> aIndexes)
  {
    fExplorer->ThumbView->UnSelectAll();
    for (int i : aIndexes)
      fExplorer->ThumbView->SelectThumbs(i, Qt::ControlModifier);
  }
  // Every item has its thumbnail.
  bool LoadDone()
  {
    return WaitFor([&] {
      const TThumbItems &lItems = fExplorer->ThumbView->Items();
      for (int i = 0; i < lItems.Count(); ++i)
        if (!lItems[i]->HasThumbnail())
          return false;
      return true;
    });
  }
  QString Folder(const QString &aName, int aPictures)
  {
    const QString lFolder = fTemp.File(aName);
    MakeJpegs(lFolder, aPictures);
    return lFolder;
  }

  TTempFolder fTemp;
  TScriptedDialogService fDialogs;
  TScopedDialogService fDialogScope;
  TKelnoSettings fSaved = Settings;
  TFormSettings fSavedPlaces = FormSettings;
  std::unique_ptr<TFormImageExplorer> fExplorer;
  std::unique_ptr<TDataModule1> fDatabase;
  std::unique_ptr<TDataModIE> fModel;
};
