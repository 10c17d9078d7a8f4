#include "core/twshared/TwWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

bool TWaitCursor::OnUserInterfaceThread()
{
  // Asked by class name so the logic never links the widgets.
  const QCoreApplication *lApp = QCoreApplication::instance();
  return lApp && lApp->inherits("QApplication") && QThread::currentThread() == lApp->thread();
}

TWaitCursor::TWaitCursor() : fActive(OnUserInterfaceThread())
{
  if (fActive)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
  if (fActive)
    QGuiApplication::restoreOverrideCursor();
}
