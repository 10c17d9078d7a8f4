#pragma once
// Shows what a gallery, style or navigation file from elsewhere asks for
// (core/HeldFromElsewhere.h): its run commands, the files it would take in
// and the folder it would write to. "Allow" lets all of it go and remembers
// the file; "Leave Out" (the default, and Escape) keeps it held.

#include <QDialog>

struct TFileFromElsewhere;
class QLabel;
class QListWidget;
class QPushButton;

class TFormFileFromElsewhere : public QDialog {
  Q_OBJECT
public:
  TFormFileFromElsewhere(const TFileFromElsewhere &aFile, QWidget *aParent = nullptr);

  QLabel *LabelExplanation = nullptr;
  QListWidget *ListItems = nullptr;
  QPushButton *ButtonAllow = nullptr;
  QPushButton *ButtonLeaveOut = nullptr;
};

// Makes the gallery files ask through this window.
void InstallFileFromElsewhereDialog();
