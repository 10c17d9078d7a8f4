#include "designer/OptionSpinBox.h"

#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace {

// As far as a typed number may go before the rule holds it.
constexpr int kTypedLimit = 99999;

} // namespace

TOptionSpinBox::TOptionSpinBox(TLimit aLimit, int aLargeStep, QWidget *aParent)
    : QSpinBox(aParent), fLimit(std::move(aLimit)), fLargeStep(aLargeStep)
{
  setRange(-kTypedLimit, kTypedLimit);
  // The digits typed so far are no value yet: "-4" on the way to "-45".
  setKeyboardTracking(false);
}

void TOptionSpinBox::stepBy(int aSteps)
{
  setValue(fLimit(value() + aSteps * singleStep()));
  selectAll();
}

int TOptionSpinBox::valueFromText(const QString &aText) const
{
  return fLimit(QSpinBox::valueFromText(aText));
}

void TOptionSpinBox::keyPressEvent(QKeyEvent *aEvent)
{
  const int lKey = aEvent->key();
  if (fLargeStep > 0 && (lKey == Qt::Key_PageUp || lKey == Qt::Key_PageDown)) {
    setValue(fLimit(value() + (lKey == Qt::Key_PageUp ? fLargeStep : -fLargeStep)));
    aEvent->accept();
    return;
  }
  QSpinBox::keyPressEvent(aEvent);
}

TOptionSpinBox::TLimit ClampedTo(int aMin, int aMax)
{
  return [aMin, aMax](int v) { return std::clamp(v, aMin, aMax); };
}
