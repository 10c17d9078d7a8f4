#pragma once
// A small progress window for long work on the user-interface thread: a
// label, a bar from 0 to 100 and, when allowed, a Cancel button that the work
// polls through Canceled. With cancelling allowed each change serves the
// pending events of this window alone (TServedLoop): Cancel, or Escape, or
// closing the window, sets Canceled; the window itself stays until its owner
// frees it.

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
  // Label and bar at once, serving no events: for work that runs aside and
  // reports through the main loop.
  void SetState(const QString &aLabel, int aPosition);
  void reject() override;

  QFrame *PanelBackground = nullptr;
  QLabel *LabelTitle = nullptr;
  QPushButton *ButtonCancel = nullptr;
  TtwProgressBar *ProgressBar = nullptr;

signals:
  // Cancel, Escape or the window's close: the work running aside is stopped.
  void CancelRequested();

private:
  void ButtonCancelClick();

  bool fCanceled = false;
  bool fCancelAllowed = false;
};
