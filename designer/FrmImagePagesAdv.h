#pragma once
// "Advanced Image Pages Options": whether image pages are made, their
// alignment and picture border, what a click on the picture does, how movies
// are embedded, the size written into the picture's tag, and the add-ons
// (preloading, right-click blocking, RSS feed link, print-service link).

#include "designer/OptionWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TFormImagePagesAdv : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormImagePagesAdv(QWidget *aOpener);

  QTabWidget *PageControl = nullptr;
  // "General"
  QCheckBox *CBCreateImagePages = nullptr;
  QCheckBox *CBDisableRightClick = nullptr;
  QPushButton *ButtonRightClickOptions = nullptr;
  QCheckBox *CBDisableIEImageToolBar = nullptr;
  QCheckBox *CBPreloadImages = nullptr;
  QCheckBox *CBAddRSSFeed = nullptr;
  QPushButton *ButtonRSSOptions = nullptr;
  // "Layout"
  QComboBox *CBPageAlignment = nullptr;
  QSpinBox *SEImageHTMLBorder = nullptr;
  // "Image Links"
  QComboBox *CBLinkTo = nullptr;
  QLabel *LabelLinkTarget = nullptr;
  QComboBox *CBLinkTarget = nullptr;
  QLabel *LabelCustomLink = nullptr;
  QComboBox *CBCustomLink = nullptr;
  QCheckBox *CBLinkNonImages = nullptr;
  // "Movies"
  QCheckBox *CBEmbedMovies = nullptr;
  QCheckBox *CBMovieAutostart = nullptr;
  QCheckBox *CBMovieShowControls = nullptr;
  QCheckBox *CBMovieFitToSize = nullptr;
  // "Other"
  QCheckBox *CBAddSizeInfo = nullptr;
  QLabel *LabelWidth = nullptr;
  QLineEdit *EditWidth = nullptr;
  QLabel *LabelHeight = nullptr;
  QLineEdit *EditHeight = nullptr;
  QGroupBox *GroupPrintService = nullptr;
  QCheckBox *CBAddPrintServiceLink = nullptr;
  QPushButton *ButtonPrintServiceOptions = nullptr;

protected:
  void FillControls() override;
  void showEvent(QShowEvent *aEvent) override;

private:
  QWidget *CreateGeneralTab();
  QWidget *CreateLayoutTab();
  QWidget *CreateLinksTab();
  QWidget *CreateMoviesTab();
  QWidget *CreateOtherTab();
  void SetEnabling();
  void LinkChange();
  void HeightChange(const QString &aText);

  bool fFormShown = false;
  bool fPercentageQuestionAsked = false;
};

// Nil while the window is closed.
extern TFormImagePagesAdv *FormImagePagesAdv;
// Opens the window beside the designer.
TFormImagePagesAdv *ShowFormImagePagesAdv(QWidget *aDesigner);
