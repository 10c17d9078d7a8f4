#pragma once
// "Advanced Index Page Options": page alignment, the thumbnail table (width,
// colours, background, borders), the cells and their titles, what a
// thumbnail links to, and the switches of the index pages (text only, CD
// autorun, RSS feed, print-service link, right-click blocking).

#include "designer/OptionWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TColorEditPair;

class TFormIndexPageAdv : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormIndexPageAdv(QWidget *aOpener);

  // The tabs, in their order.
  enum TPage { pgGeneral, pgTable, pgBorders, pgThumbnail, pgThumbnailLinks, pgOther };
  void SelectPage(TPage aPage);

  QTabWidget *PageControl = nullptr;
  // "General"
  QComboBox *CBPageAlignment = nullptr;
  QCheckBox *CBCreateIndexPages = nullptr;
  QCheckBox *CBDisableRightClick = nullptr;
  QPushButton *ButtonRightClickOptions = nullptr;
  QCheckBox *CBAddRSSFeed = nullptr;
  QPushButton *ButtonRSSOptions = nullptr;
  // "Table"
  QLineEdit *EditTableWidth = nullptr;
  QComboBox *CBTableWidthUnit = nullptr;
  QComboBox *CBColorPattern = nullptr;
  QLabel *LabelBGColor = nullptr;
  TColorEditPair *BGColor = nullptr;
  QLabel *LabelBGColor2 = nullptr;
  TColorEditPair *BGColor2 = nullptr;
  QLineEdit *EditTableBackground = nullptr;
  QPushButton *ButtonTableBackground = nullptr;
  // "Borders"
  QSpinBox *SEBorderWidth = nullptr;
  QLabel *LabelBorderColor = nullptr;
  TColorEditPair *BorderColor = nullptr;
  QLabel *LabelLineStyle = nullptr;
  QComboBox *CBLineStyle = nullptr;
  QLabel *LabelBorderStyle = nullptr;
  QComboBox *CBBorderStyle = nullptr;
  QLabel *LabelCellSpacing = nullptr;
  QSpinBox *SECellSpacing = nullptr;
  QSpinBox *SEThumbHTMLBorder = nullptr;
  // "Thumbnail"
  QComboBox *CBTitleLocation = nullptr;
  QComboBox *CBThumbnailAlign = nullptr;
  QComboBox *CBCellVAlign = nullptr;
  QComboBox *CBTitleTextAlign = nullptr;
  QSpinBox *SETitleMargin = nullptr;
  QCheckBox *CBCellAutoWidth = nullptr;
  QLabel *LabelCellWidth = nullptr;
  QLineEdit *EditCellWidth = nullptr;
  QComboBox *CBCellWidthUnit = nullptr;
  QLineEdit *EditCellHeight = nullptr;
  QComboBox *CBCellHeightUnit = nullptr;
  // "Thumbnail Links"
  QComboBox *CBLinkTo = nullptr;
  QLabel *LabelCustomLink = nullptr;
  QComboBox *CBCustomLink = nullptr;
  QLabel *LabelLinkTarget = nullptr;
  QComboBox *CBLinkTarget = nullptr;
  QComboBox *CBLinkSource = nullptr;
  QCheckBox *CBLinkNonImages = nullptr;
  // "Other"
  QLineEdit *EditNoImagesText = nullptr;
  QCheckBox *CBAddPrintServiceLink = nullptr;
  QPushButton *ButtonPrintServiceOptions = nullptr;
  QCheckBox *CBCDAutorun = nullptr;
  QCheckBox *CBTextOnly = nullptr;
  QCheckBox *CBSubcategoryTextOnly = nullptr;

protected:
  void FillControls() override;
  void showEvent(QShowEvent *aEvent) override;

private:
  QWidget *CreateGeneralTab();
  QWidget *CreateTableTab();
  QWidget *CreateBordersTab();
  QWidget *CreateThumbnailTab();
  QWidget *CreateLinksTab();
  QWidget *CreateOtherTab();
  void SetEnabling();
  void LineStyleChange();
  void BorderStyleChange();
  void TitleLocationChange();

  bool fFormShown = false;
};

// Nil while the window is closed.
extern TFormIndexPageAdv *FormIndexPageAdv;
// Opens the window beside the designer; aPage selects a tab.
TFormIndexPageAdv *ShowFormIndexPageAdv(QWidget *aDesigner);
TFormIndexPageAdv *ShowFormIndexPageAdv(QWidget *aDesigner, TFormIndexPageAdv::TPage aPage);
