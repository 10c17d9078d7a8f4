#include "core/twshared/TwUserInterfaceThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>

bool OnUserInterfaceThread()
{
  const QCoreApplication *lApp = QCoreApplication::instance();
  return !lApp || QThread::currentThread() == lApp->thread();
}

void RunOnUserInterfaceThread(const std::function<void()> &aBody)
{
  if (OnUserInterfaceThread()) {
    aBody();
    return;
  }
  std::exception_ptr lError;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        try {
          aBody();
        } catch (...) {
          lError = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (lError)
    std::rethrow_exception(lError);
}
