#pragma once
// The compose window of a message with pictures: recipients, subject, body,
// and the ".kle" files that keep a message for later.

#include "publishing/EmailCompose.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TFormComposeEmail : public QDialog {
  Q_OBJECT
public:
  explicit TFormComposeEmail(QWidget *aOwner);

  void SetImagesAttachedCount(int aImageCount);
  void Clear();
  TEmailCompose Message() const;
  void SetMessage(const TEmailCompose &aMessage);
  // The folder ".kle" files are offered in.
  static QString DefaultFolder();

  QLineEdit *EditTo = nullptr, *EditCc = nullptr, *EditBcc = nullptr, *EditSubject = nullptr;
  QLabel *LabelAttachments = nullptr;
  QPlainTextEdit *MemoBody = nullptr;

protected:
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;

private:
  void ButtonSendClick();
  void ButtonLoadClick();
  void ButtonSaveClick();
};
