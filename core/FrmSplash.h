#pragma once
// The window shown while the first windows are created.

#include <QDialog>

class QLabel;

class TFormSplash : public QDialog {
  Q_OBJECT
public:
  explicit TFormSplash(QWidget *aParent = nullptr);

  QLabel *Image1 = nullptr;
  QLabel *LabelTitle = nullptr;
  QLabel *LabelVersion = nullptr;
  QLabel *LabelWebAddress1 = nullptr;
  QLabel *LabelWebAddress2 = nullptr;
  QLabel *LabelNote = nullptr;
  QLabel *LabelStatus = nullptr;

protected:
  void showEvent(QShowEvent *aEvent) override;
};
