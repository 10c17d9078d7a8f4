// Copies the files of its first argument's folder into the folder of its
// second, as a paste does, from a main window on the display it is given
// (started by the core tests under Xvfb and a window manager), and prints
// what came of it, one fact a line:
//   asked                 a question about a file shown
//   ready                 the question is still up and every moment at which
//                         a progress window would show by itself has passed
//   covered               a progress window came up while a question was up
//   result <1|0>          the copy's result
// A progress window that is up before a question comes stays below it: that
// is not "covered".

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

bool QuestionUp()
{
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QMessageBox *>(w) && w->isVisible())
      return true;
  return false;
}

// What a user would see, in the order it shows.
class TShowWatch : public QObject {
protected:
  bool eventFilter(QObject *aObject, QEvent *aEvent) override
  {
    if (aEvent->type() == QEvent::Show && !aEvent->spontaneous()) {
      if (qobject_cast<QMessageBox *>(aObject))
        Say("asked");
      else if (qobject_cast<QProgressDialog *>(aObject) && QuestionUp())
        Say("covered");
    }
    return false;
  }
};

// A progress window shows by itself from its own timers; once none of them
// is pending while a question is up, it had its chance to come up over it.
// Without a progress window that has timers there is no such moment to wait
// for, and no "ready": the test then fails rather than proving nothing.
void WatchReady()
{
  static QPointer<QWidget> sReadyFor;
  QWidget *lQuestion = nullptr;
  bool lTimers = false, lPending = false;
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMessageBox *>(w) && w->isVisible())
      lQuestion = w;
    if (qobject_cast<QProgressDialog *>(w))
      for (const QTimer *t : w->findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
        lTimers = true;
        lPending = lPending || t->isActive();
      }
  }
  if (lQuestion && lTimers && !lPending && lQuestion != sReadyFor) {
    sReadyFor = lQuestion;
    Say("ready");
  }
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
  TShowWatch lShowWatch;
  lApp.installEventFilter(&lShowWatch);
  QTimer lWatch;
  QObject::connect(&lWatch, &QTimer::timeout, &WatchReady);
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
