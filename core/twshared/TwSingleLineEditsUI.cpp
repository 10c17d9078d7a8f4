#include "core/twshared/TwSingleLineEditsUI.h"
#include "core/twshared/TWStrings.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

constexpr char kKeepsLineBreaks[] = "kelnoKeepsLineBreaks";
constexpr char kOneLine[] = "kelnoOneLine";

// Makes each line break of what comes in a blank before the box takes it,
// so the box and every reader of its text see the same one line; a
// validator the box had goes on checking after it.
class TOneLineValidator : public QValidator {
public:
  TOneLineValidator(QLineEdit *aEdit, QValidator *aInner) : QValidator(aEdit), fEdit(aEdit), fInner(aInner) {}
  State validate(QString &aInput, int &aPos) const override
  {
    // One blank for each character keeps the caret where it was.
    if (!fEdit->property(kKeepsLineBreaks).toBool())
      aInput = LineBreaksAsBlanks(aInput);
    return fInner ? fInner->validate(aInput, aPos) : Acceptable;
  }
  void fixup(QString &aInput) const override
  {
    if (fInner)
      fInner->fixup(aInput);
  }

private:
  QLineEdit *fEdit;
  QPointer<QValidator> fInner;
};

class TSingleLineFilter : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override
  {
    if (aEvent->type() != QEvent::Polish)
      return false;
    auto *lEdit = qobject_cast<QLineEdit *>(aWatched);
    // A spin box's own check takes numbers only.
    if (!lEdit || lEdit->property(kOneLine).toBool() || qobject_cast<QAbstractSpinBox *>(lEdit->parent()))
      return false;
    lEdit->setProperty(kOneLine, true);
    lEdit->setValidator(new TOneLineValidator(lEdit, const_cast<QValidator *>(lEdit->validator())));
    return false;
  }
};

} // namespace

void InstallSingleLineEdits()
{
  static TSingleLineFilter *sFilter = nullptr;
  if (sFilter || !qApp)
    return;
  sFilter = new TSingleLineFilter(qApp);
  qApp->installEventFilter(sFilter);
}

void KeepLineBreaks(QLineEdit *aEdit)
{
  aEdit->setProperty(kKeepsLineBreaks, true);
}
