#pragma once
// A spin box that takes any whole number typed into it and holds it to its
// rule (a clamp, an angle folded into a turn) once the typing is done, on
// Enter or on leaving the box: "150" typed into a percentage becomes 100,
// "-45" typed as an angle becomes 315. A plain spin box refuses the keys
// that leave its range, so that "150" ends as 15 and "-45" as 45.

#include <QSpinBox>
#include <functional>

class TOptionSpinBox : public QSpinBox {
public:
  using TLimit = std::function<int(int)>;
  // aLargeStep > 0: Page Up and Page Down step by it.
  explicit TOptionSpinBox(TLimit aLimit, int aLargeStep = 0, QWidget *aParent = nullptr);

  void stepBy(int aSteps) override;

protected:
  int valueFromText(const QString &aText) const override;
  void keyPressEvent(QKeyEvent *aEvent) override;

private:
  TLimit fLimit;
  int fLargeStep;
};

// The rule of a percentage, a crop position: clamped into aMin .. aMax.
TOptionSpinBox::TLimit ClampedTo(int aMin, int aMax);
