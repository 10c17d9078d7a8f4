#pragma once
// "Define Crop Area": the two crop rectangles of a picture (the part its
// thumbnail shows, the part its resized image shows), drawn on the full
// picture or typed, with an optional aspect-ratio lock, stored in the image
// database as the user leaves a picture, changes the kind or leaves the window.

#include "core/UserDefs.h"
#include "core/twshared/TwUtils.h"
#include "imaging/PictureFetcher.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TFormImageExplorer;
class TtwImage;

class TFormDefineThumbnail : public QWidget {
public:
  explicit TFormDefineThumbnail(TFormImageExplorer *aExplorer);
  ~TFormDefineThumbnail() override;

  void LoadImageExplorerSelectedFullImage();
  void SaveCropInfo(TCropType aCropType, const TRect &aCropRect);
  // Files another program renamed, by their old names (an empty new name:
  // the file is gone): the crop is saved for the picture shown, under its
  // new name, and never for another.
  void FilesRenamed(const QHash<QString, QString> &aNewNames);
  void SetCropType(TCropType aCropType);
  // Previous or next picture of the explorer; saves first when the focus moved.
  void StepImage(bool aForward);

  TCropType CropType() const { return fCropType; }
  // A picture asked for is still being decoded.
  bool PictureComing() const { return fFetcher && !fFetcher->Idle(); }
  TRect ThumbnailRect() const { return fCrop[ctThumbnail]; }
  TRect ImageRect() const { return fCrop[ctImage]; }
  TRect SelectionCropRect() const { return fSelectionCropRect; }

  // One group of four values per kind (ctThumbnail, ctImage).
  struct TCropGroup {
    QGroupBox *Box = nullptr;
    QSpinBox *Left = nullptr, *Top = nullptr, *Width = nullptr, *Height = nullptr;
    QPushButton *Clear = nullptr, *CopyFrom = nullptr;
  };
  TCropGroup Groups[2];
  TtwImage *twImage = nullptr;
  QLabel *LabelNoPreview = nullptr;
  QLabel *LabelFileName = nullptr;
  QComboBox *ComboZoom = nullptr;
  QRadioButton *RadioKind[3] = {};
  QCheckBox *CBLockAR = nullptr, *CBSameAsImage = nullptr, *CBInverted = nullptr;
  QLabel *LabelAR = nullptr;
  QDoubleSpinBox *EditAR = nullptr;
  QLabel *StatusBar = nullptr;
  QAction *ActionKind[3] = {};
  QAction *ActionPrevious = nullptr, *ActionNext = nullptr;

protected:
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
  void changeEvent(QEvent *aEvent) override;
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;
  void closeEvent(QCloseEvent *aEvent) override;

private:
  bool CropKey(QKeyEvent *aEvent);
  QWidget *CreateTopPanel();
  QWidget *CreateSettingsPanel();
  TCropGroup CreateGroup(QWidget *aParent, const QString &aTitle, const QString &aCopyCaption, TCropType aKind);
  void SetImageCropRectangles();
  void SetAspectRatioGUI(TCropType aKind);
  void AspectControlsChanged();
  void EnablingRules();
  void UpdateStatus();
  void UpdateSpinEdits(TCropType aKind);
  void SelectionChanged(const TRect &aRect);
  void SpinChanged(TCropType aKind, QSpinBox *aChanged);
  void ClearCrop(TCropType aKind);
  void CopyCrop(TCropType aTo);
  bool ValidInImage(const TRect &aRect) const;
  // The whole picture LoadImageExplorerSelectedFullImage asked for, decoded.
  void PictureArrived(TPictureFetcher::TResult &aResult);
  void ZoomChosen(const QString &aText);

  TFormImageExplorer *fExplorer;
  TCropType fCropType = ctThumbnail;
  bool fFormShown = false;
  bool fSettingGUI = false;
  bool fLoaded = false;                      // the picture shown loaded: only then is anything saved
  std::unique_ptr<TPictureFetcher> fFetcher; // decodes the pictures off this thread
  uint64_t fFetchTicket = 0;
  QString fFullFileName;
  int32_t fFileID = -1;
  int fImageWidth = 0, fImageHeight = 0;
  double fImageAspectRatio = 1.0;
  TRect fSelectionCropRect;
  TRect fCrop[2]; // by ctThumbnail, ctImage
};

// The crop window while it exists.
extern QPointer<TFormDefineThumbnail> FormDefineThumbnail;
