#pragma once
// What the two single-field pickers share: a list of names, "OK" and
// "Cancel", and a double click that counts as "OK".

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class QVBoxLayout;

// Sorts names alphabetically without regard to case, as the pickers show them.
void SortFieldNames(QStringList &aNames);

class TFormSelectFieldBase : public QDialog {
  Q_OBJECT
public:
  QListWidget *ListBoxFields = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;

  // The highlighted entry; empty when none is.
  QString HighlightedField() const;

protected:
  TFormSelectFieldBase(const QString &aCaption, QWidget *aParent);
  // Above the list: the place for a picker's own controls.
  QVBoxLayout *TopLayout() const { return fTopLayout; }
  // Copies the highlighted entry into the picker's name.
  virtual void TakeHighlighted() = 0;

private:
  QVBoxLayout *fTopLayout = nullptr;

  void Confirm();
};

// Shows a picker modally with aName put into aField; on OK copies the
// picker's name back and returns true, else leaves aName alone.
template <class TForm> bool RunFieldPicker(QString &aName, QString TForm::*aField)
{
  TForm lForm(nullptr);
  lForm.*aField = aName;
  if (lForm.exec() != QDialog::Accepted)
    return false;
  aName = lForm.*aField;
  return true;
}
