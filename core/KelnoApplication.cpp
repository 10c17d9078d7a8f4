/*
 * Delivers each event inside RunGuarded; a delivery that throws gives false.
 */
#include "core/KelnoApplication.h"

#include "core/KelnoErrors.h"

bool TKelnoApplication::notify(QObject *aReceiver, QEvent *aEvent)
{
  bool lResult = false;
  RunGuarded([&] { lResult = QApplication::notify(aReceiver, aEvent); });
  return lResult;
}
