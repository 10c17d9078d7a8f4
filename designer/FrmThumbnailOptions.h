#pragma once
// "Advanced Thumbnail Options": how thumbnails are resized, sharpened,
// filtered and saved, the size of subcategory thumbnails, and whether
// subcategory and movie thumbnails get effect chains of their own.

#include "designer/OptionWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TImageProcessingControls;
struct TKelnoSettings;

class TFormThumbnailOptions : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormThumbnailOptions(QWidget *aOpener);

  // The two "Effects: " labels, from the chains as they are now.
  void SetImageEffectsLabels();

  QTabWidget *PageControl = nullptr;
  TImageProcessingControls *Processing = nullptr;
  QCheckBox *CBSubcategorySameAsThumbnails = nullptr;
  QLabel *LabelSubcategoryWidth = nullptr;
  QLabel *LabelSubcategoryHeight = nullptr;
  QSpinBox *SESubcategoryWidth = nullptr;
  QSpinBox *SESubcategoryHeight = nullptr;
  QCheckBox *CBSubcategorySameEffects = nullptr;
  QLabel *LabelSubcategoryEffects = nullptr;
  QPushButton *ButtonSubcategoryEffects = nullptr;
  QCheckBox *CBMovieSameEffects = nullptr;
  QLabel *LabelMovieEffects = nullptr;
  QPushButton *ButtonMovieEffects = nullptr;

protected:
  void FillControls() override;
  void showEvent(QShowEvent *aEvent) override;

private:
  QWidget *CreateSubcategoriesTab();
  QWidget *CreateMoviesTab();
  // A "Thumbnail effects" group: the inverted "Same effects" box, the count
  // and the button that opens the chain's editor.
  QWidget *CreateEffectsGroup(QWidget *aParent, bool TKelnoSettings::*aUseCustom, QCheckBox *&aSame, QLabel *&aLabel,
                              QPushButton *&aButton, void (*aOpen)(QWidget *));
  void SetEnabling();
  bool Quiet() const { return fSettingGUI || !fFormShown; }

  bool fFormShown = false;
};

// Nil while the window is closed.
extern TFormThumbnailOptions *FormThumbnailOptions;
