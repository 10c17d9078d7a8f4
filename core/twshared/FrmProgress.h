#pragma once
// A small progress window for long work on the user-interface thread: a
// label, a bar from 0 to 100 and, when allowed, a Cancel button that the work
// polls through Canceled. With cancelling allowed each change processes the
// pending events, so the caller must expect re-entry there.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TtwProgressBar;

class TFormProgress : public QDialog {
  Q_OBJECT
public:
  // A window aOwner stays below the progress window.
  TFormProgress(QWidget *aOwner, bool aCancelAllowed);

  bool Canceled() const { return fCanceled; }
  QString LabelCaption() const;
  void SetLabelCaption(const QString &aValue);
  int Position() const;
  void SetPosition(int aValue);
  void UpdateNow();

  QFrame *PanelBackground = nullptr;
  QLabel *LabelTitle = nullptr;
  QPushButton *ButtonCancel = nullptr;
  TtwProgressBar *ProgressBar = nullptr;

private:
  void ButtonCancelClick();

  bool fCanceled = false;
  bool fCancelAllowed = false;
};
