#pragma once
// The update window: what is offered, the two versions and the news.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormUpdate : public QDialog {
  Q_OBJECT
public:
  explicit TFormUpdate(QWidget *aParent);
  // Shows the versions and the description; without an offer the window
  // only informs: no "Install", and "Cancel" reads "Close".
  void Show(const QString &aYourVersion, const QString &aLatestVersion, const QString &aDescription, bool aOffer);

  QLabel *LabelAnnouncement = nullptr;
  QLabel *LabelYourVersion = nullptr;
  QLabel *LabelLatestVersion = nullptr;
  QPlainTextEdit *MemoDescription = nullptr;
  QPushButton *ButtonInstall = nullptr;
  QPushButton *ButtonCancel = nullptr;
};
