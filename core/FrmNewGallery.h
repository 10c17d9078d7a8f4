#pragma once
// The New Gallery dialog: the user picks the style a new gallery starts from.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TFormNewGallery : public QDialog {
  Q_OBJECT
public:
  explicit TFormNewGallery(QWidget *aParent = nullptr);

  QLabel *LabelSelectStyle = nullptr;
  QListWidget *ListBoxGalleryStyles = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;

  // The chosen style file after OK; empty when no style was chosen.
  QString GalleryStyleFileName;

  // The style files, with the default style (else the first) selected.
  void LoadNewGalleryLayouts();
  // The first selected entry; empty when none is selected.
  QString GetSelectedStyle() const;

protected:
  void showEvent(QShowEvent *aEvent) override;

private:
  void ButtonOKClick();
};

// Makes NewGallery ask through this dialog.
void InstallNewGalleryDialog();
