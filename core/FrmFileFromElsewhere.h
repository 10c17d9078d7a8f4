#pragma once
// Shows what a gallery, style or navigation file from elsewhere asks for
// (core/HeldFromElsewhere.h): its run commands, the files it would take in
// and the folder it would write to. "Allow" lets all of it go and remembers
// the file; "Leave Out" (the default, and Escape) keeps it held. Each item
// is shown whole (core/ShownText.h), wrapped to the window's width.

#include <QDialog>

struct TFileFromElsewhere;
class QLabel;
class QPushButton;
class QTextEdit;

class TFormFileFromElsewhere : public QDialog {
  Q_OBJECT
public:
  TFormFileFromElsewhere(const TFileFromElsewhere &aFile, QWidget *aParent = nullptr);

  // The items shown, one a paragraph.
  QStringList ShownItems() const;

  QLabel *LabelExplanation = nullptr;
  QTextEdit *TextItems = nullptr;
  QPushButton *ButtonAllow = nullptr;
  QPushButton *ButtonLeaveOut = nullptr;

private:
  void FitToScreen();
};

// Makes the gallery files ask through this window.
void InstallFileFromElsewhereDialog();
