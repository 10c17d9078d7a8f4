#include "core/twshared/TwWaitCursor.h"

#include <QApplication>
#include <QThread>

bool TWaitCursor::OnUserInterfaceThread()
{
  return qobject_cast<QApplication *>(QCoreApplication::instance()) &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

TWaitCursor::TWaitCursor() : fActive(OnUserInterfaceThread())
{
  if (fActive)
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
  if (fActive)
    QApplication::restoreOverrideCursor();
}
