#pragma once
// "Database Clean": the sizes of the image database and the thumbnail cache,
// cleaning the database, the cache switch, its size limit (live) and
// clearing it.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TThumbnailCache;

class TFormDBOptions : public QDialog {
  Q_OBJECT
public:
  // aThumbnailCache is the explorer's cache; none when there is no explorer.
  TFormDBOptions(QWidget *aOwner, TThumbnailCache *aThumbnailCache);

  // Set when the explorer must refresh its view after the window closed.
  bool DoRefreshView = false;

  QLabel *LabelDBSize = nullptr;
  QLabel *LabelCacheSize = nullptr;
  QPushButton *ButtonClean = nullptr;
  QPushButton *ButtonClearCache = nullptr;
  QPushButton *ButtonClose = nullptr;
  QCheckBox *CheckBoxRemoveNonExisting = nullptr;
  QCheckBox *CheckBoxCacheThumbnails = nullptr;
  QSpinBox *SpinEditMaxCacheSize = nullptr;

protected:
  void showEvent(QShowEvent *aEvent) override;
  // Escape presses "&Close", the cancel button.
  void keyPressEvent(QKeyEvent *aEvent) override;

private:
  void SetGUI();
  void UpdateDBSize();
  void UpdateCacheSize();
  void ButtonCleanClick();
  void ButtonClearCacheClick();
  void ButtonCloseClick();
  void SpinEditMaxCacheSizeChange(int aValue);

  TThumbnailCache *fThumbnailCache;
  bool fSettingGui = false;
  bool fFormShown = false;
};
