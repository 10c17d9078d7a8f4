#include "explorer/PendingRename.h"

#include <utility>

void TPendingRename::Post(QObject *aContext, std::function<void()> aRename)
{
  fRename = std::move(aRename);
  QMetaObject::invokeMethod(
      aContext, [this] { Apply(); }, Qt::QueuedConnection);
}

void TPendingRename::Apply()
{
  // Taken first: the rename may ask, and a nested event loop must not run it twice.
  if (const std::function<void()> lRename = std::exchange(fRename, {}))
    lRename();
}
