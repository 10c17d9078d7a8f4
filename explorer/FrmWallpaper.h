#pragma once
// "Set as Wallpaper": the picture fitted to the largest monitor, written to
// the local data folder and made the desktop wallpaper.

#include <QDialog>

class QLineEdit;
class QRadioButton;
class TFormImageExplorer;

class TFormWallpaper : public QDialog {
  Q_OBJECT
public:
  explicit TFormWallpaper(QWidget *aOwner);

  QString ImageFilename;
  int Rotation = 0; // hundredths of a degree

  QLineEdit *EditFileName = nullptr;
  QRadioButton *RadioResizeOnly = nullptr, *RadioResizeAndCrop = nullptr;

  // The "OK" button: writes the picture and sets it as the wallpaper.
  void OKClick();

protected:
  void showEvent(QShowEvent *aEvent) override;
};

// The explorer's wallpaper command on its focused picture.
void ShowWallpaperWindow(TFormImageExplorer &aExplorer);
