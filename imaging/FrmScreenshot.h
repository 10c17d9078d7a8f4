#pragma once
// The screen capture window: what to capture (whole desktop or active
// window, with or without the cursor) and what triggers it (a global hot
// key, on X11, or a timer). The program's windows step aside meanwhile; the
// picture lands as "screenshot.png", made unique, in the explorer's folder.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QKeySequenceEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class TX11HotKey;

class TFormScreenshot : public QWidget {
public:
  explicit TFormScreenshot(QWidget *aOwner = nullptr);
  ~TFormScreenshot() override;

  void ButtonStartClick();
  // Captures, brings the windows back, saves and closes; the file name of
  // the last capture is kept in LastFileName.
  void TakeScreenshot();
  QString LastFileName;
  // Whether a global hot key can be had on this window system.
  static bool HotKeyAvailable();

protected:
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;

private:
  void SetGUI();
  void EnableGUI();
  void TimerTimer();
  void WMHotkey();
  void MinimizeAllWindows();
  void RestoreAllWindows();

  QRadioButton *RBFullScreen, *RBActiveWindow, *RBHotkey, *RBTimer;
  QKeySequenceEdit *HotKeyScreenshot;
  QSpinBox *cxSpinEditSeconds;
  QCheckBox *CBIncludeCursor;
  QPushButton *ButtonStart, *ButtonClose;
  QTimer *Timer;
  std::unique_ptr<TX11HotKey> fHotKey;
  std::vector<QPointer<QWidget>> fHiddenWindows;
  bool fSettingGUI = false;
};

// The one capture window, or nullptr.
extern QPointer<TFormScreenshot> FormScreenshot;
// Shows the capture window, created owned by aOwner when there is none.
void ShowFormScreenshot(QWidget *aOwner);
