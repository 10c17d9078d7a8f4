// Runs screen captures on the display it is given (started by the imaging
// tests under Xvfb) into the folder of its first argument, and prints what
// it made, one fact a line:
//   file <name> <width>x<height>     each picture in the folder
//   hotkey armed|refused             Ctrl+Shift+P registered by Start
//   screen <width>x<height>          the desktop's size
//   active <width>x<height> <width>x<height>   active-window capture and
//                                    the window's frame, or "active none"

#include "core/ExplorerServices.h"
#include "core/Globals.h"
#include "imaging/FrmScreenshot.h"
#include "imaging/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QTextStream>

namespace {

class TFolderExplorer : public TFormImageExplorerIntf {
public:
  explicit TFolderExplorer(const QString &aFolder) { fFolder.FullName = aFolder; }
  TFolderInfo CurrentFolder() const override { return fFolder; }

private:
  TFolderInfo fFolder;
};

template <typename F> bool WaitUntil(F aDone, int aMilliseconds)
{
  QElapsedTimer t;
  t.start();
  while (!aDone()) {
    if (t.elapsed() > aMilliseconds)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

QString SizeText(const QSize &aSize)
{
  return QStringLiteral("%1x%2").arg(aSize.width()).arg(aSize.height());
}

} // namespace

int main(int argc, char **argv)
{
  QApplication lApp(argc, argv);
  if (argc < 2)
    return 2;
  QTextStream lOut(stdout);
  TFolderExplorer lExplorer(QString::fromLocal8Bit(argv[1]));
  FormImageExplorer = &lExplorer;
  Settings.ScreenshotCaptureArea = ssaFullScreen;
  Settings.ScreenshotCaptureMethod = sscTimer;
  Settings.ScreenshotTimer = 1;
  Settings.ScreenshotIncludeCursor = true;

  const QDir lFolder(QString::fromLocal8Bit(argv[1]));
  const auto lFileCount = [&] { return lFolder.entryList(QDir::Files).size(); };
  // Through the window and its timer; the window closes once saved.
  ShowFormScreenshot(nullptr);
  FormScreenshot->ButtonStartClick();
  WaitUntil([&] { return lFileCount() == 1 && FormScreenshot.isNull(); }, 10000);
  // Straight away, the second into the same folder.
  ShowFormScreenshot(nullptr);
  FormScreenshot->TakeScreenshot();
  WaitUntil([&] { return FormScreenshot.isNull(); }, 5000);
  // Armed by a hot key: Ctrl+Shift+P grabbed for the whole desktop.
  Settings.ScreenshotCaptureMethod = sscHotkey;
  Settings.ScreenshotHotkey = 0x6050;
  ShowFormScreenshot(nullptr);
  bool lArmed = true;
  try {
    FormScreenshot->ButtonStartClick();
  } catch (...) {
    lArmed = false;
  }
  lOut << "hotkey " << (lArmed ? "armed" : "refused") << Qt::endl;
  // With "press" the caller presses the keys: the third capture.
  if (lArmed && argc > 2 && QByteArray(argv[2]) == "press")
    WaitUntil([&] { return lFileCount() == 3 && FormScreenshot.isNull(); }, 15000);
  if (FormScreenshot)
    FormScreenshot->close();
  WaitUntil([&] { return FormScreenshot.isNull(); }, 5000);
  for (const QString &lName : lFolder.entryList(QDir::Files, QDir::Name))
    lOut << "file " << lName << ' ' << SizeText(QImage(lFolder.filePath(lName)).size()) << Qt::endl;

  lOut << "screen " << SizeText(QGuiApplication::primaryScreen()->virtualGeometry().size()) << Qt::endl;

  QWidget lActive;
  lActive.setWindowTitle(QStringLiteral("active"));
  lActive.setGeometry(40, 30, 300, 200);
  lActive.show();
  lActive.activateWindow();
  if (WaitUntil([&] { return lActive.isActiveWindow(); }, 3000)) {
    WaitUntil([] { return false; }, 200);
    const QImage lShot = ScreenshotForegroundWindow(false);
    lOut << "active " << SizeText(lShot.size()) << ' ' << SizeText(lActive.frameGeometry().size()) << Qt::endl;
  } else {
    lOut << "active none" << Qt::endl;
  }
  return 0;
}
