// Copies the files of its first argument's folder into the folder of its
// second, as a paste does, from a main window on the display it is given
// (started by the core tests under Xvfb and a window manager), and prints
// what came of it, one fact a line:
//   asked                 a question about a file shown
//   covered               a progress window shown while a question was up
//   result <1|0>          the copy's result

#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwWindowHooksUI.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTextStream>
#include <QTimer>

namespace {

QTextStream &Out()
{
  static QTextStream sOut(stdout);
  return sOut;
}

void Say(const char *aFact)
{
  Out() << aFact << Qt::endl;
}

// What a user would see: a question up, and whether a progress window shows
// beside it.
void Watch()
{
  static QPointer<QWidget> sLastQuestion;
  static bool sCovered = false;
  QWidget *lQuestion = nullptr;
  bool lProgress = false;
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMessageBox *>(w) && w->isVisible())
      lQuestion = w;
    lProgress = lProgress || (qobject_cast<QProgressDialog *>(w) && w->isVisible());
  }
  if (!lQuestion)
    return;
  if (lQuestion != sLastQuestion) {
    sLastQuestion = lQuestion;
    Say("asked");
  }
  if (lProgress && !std::exchange(sCovered, true))
    Say("covered");
}

} // namespace

int main(int argc, char **argv)
{
  QApplication lApp(argc, argv);
  if (argc < 3)
    return 2;
  InstallTwSharedWindows();
  QMainWindow lWindow;
  lWindow.setWindowTitle(QStringLiteral("Paste Probe"));
  lWindow.resize(800, 600);
  lWindow.show();
  QTimer lWatch;
  QObject::connect(&lWatch, &QTimer::timeout, &Watch);
  lWatch.start(20);
  QElapsedTimer lWait;
  lWait.start();
  while (!lWindow.isActiveWindow() && !lWait.hasExpired(10000))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const QString lSource = QString::fromLocal8Bit(argv[1]);
  QStringList lFiles;
  for (const QString &f : QDir(lSource).entryList(QDir::Files, QDir::Name))
    lFiles << QDir(lSource).filePath(f);
  const bool lResult = FileOperation(lFiles.join(QChar(0)), QString::fromLocal8Bit(argv[2]), foCopy, 0);
  Out() << "result " << (lResult ? 1 : 0) << Qt::endl;
  return 0;
}
