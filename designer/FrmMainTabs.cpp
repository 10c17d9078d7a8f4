// The six tabs of the designer and the handlers of their controls.

#include "designer/FrmMain.h"

#include "core/ExplorerServices.h"
#include "core/FileDialogsUI.h"
#include "core/Globals.h"
#include "core/KelnoUtils.h"
#include "designer/DesignerRules.h"
#include "designer/FrmCropToFitOptions.h"
#include "designer/FrmFileLocations.h"
#include "designer/FrmFont.h"
#include "designer/FrmGalleryStyle.h"
#include "designer/FrmHTMLPageOptions.h"
#include "designer/FrmImageBorder.h"
#include "designer/FrmImagePagesAdv.h"
#include "designer/FrmImageProps.h"
#include "designer/FrmIndexPageAdv.h"
#include "designer/FrmNavigation.h"
#include "designer/FrmSlideShow.h"
#include "designer/FrmThumbnailBorder.h"
#include "designer/FrmThumbnailOptions.h"
#include "designer/FrmTitles.h"
#include "designer/OptionWindows.h"
#include "designer/PopupFolders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

namespace {

// Builds the pages of the designer's tab control and moves what the user enters into the global
// Settings. The page builders create the controls, keep those needed later in members, and connect
// them either to small lambdas or to the handlers at the end. Simple spin boxes and check boxes
// write their setting at any change, while many other handlers first test fSettingGUI, so that
// filling the window from Settings is not taken for user input. Where the titles window is open,
// title changes are passed on to it so that both show the same values.
constexpr int kMaxSize = 100000;

// A tab: a grid at the top, the rest of the page empty.
QGridLayout *NewTabGrid(QWidget *aTab)
{
  auto *lOuter = new QVBoxLayout(aTab);
  auto *lGrid = new QGridLayout;
  // Column 1 holds the input fields and takes the spare width; the label column stays as narrow as
  // its texts.
  lGrid->setColumnStretch(1, 1);
  lOuter->addLayout(lGrid);
  // The stretch below the grid takes the spare height, which keeps the rows together at the top.
  lOuter->addStretch(1);
  return lGrid;
}

// A button that opens an option window beside aDesigner.
QPushButton *OpenerButton(const QString &aCaption, QWidget *aParent, TOptionWindow *(*aOpen)(QWidget *),
                          QWidget *aDesigner)
{
  auto *b = new QPushButton(aCaption, aParent);
  // The designer is both the context of the connection and the argument of the opener, so the
  // connection ends with the designer. aOpen is a plain function pointer and can be copied into
  // the lambda.
  QObject::connect(b, &QPushButton::clicked, aDesigner, [aOpen, aDesigner] { aOpen(aDesigner); });
  return b;
}

// A button that opens the advanced index page window on one of its tabs.
QPushButton *IndexPageAdvButton(const QString &aCaption, QWidget *aParent, TFormIndexPageAdv::TPage aPage,
                                QWidget *aDesigner)
{
  auto *b = new QPushButton(aCaption, aParent);
  // The page is captured by value, so buttons made with different pages open the same window on
  // different tabs.
  QObject::connect(b, &QPushButton::clicked, aDesigner, [aDesigner, aPage] { ShowFormIndexPageAdv(aDesigner, aPage); });
  return b;
}

QLabel *InfoPanel(const QString &aText, QWidget *aParent)
{
  auto *l = new QLabel(aText, aParent);
  // Wrapping lets the text follow the page's width instead of forcing the page to be as wide as
  // the sentence.
  l->setWordWrap(true);
  l->setMargin(8);
  l->setStyleSheet(QStringLiteral("QLabel { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                  "stop:0 #999999, stop:1 #AAAAAA); }"));
  return l;
}

QHBoxLayout *Row(std::initializer_list<QWidget *> aWidgets, bool aStretch = true)
{
  auto *l = new QHBoxLayout;
  for (QWidget *w : aWidgets)
    l->addWidget(w);
  // The closing stretch keeps the widgets at the left in their natural size. A caller that wants
  // one widget to fill the row passes false and sets that widget's stretch itself, as the folder
  // rows do.
  if (aStretch)
    l->addStretch(1);
  return l;
}

} // namespace

// Controls that store their setting at every change.
namespace {

QSpinBox *SettingSpinEdit(QWidget *aParent, int32_t TKelnoSettings::*aSetting, int aMin)
{
  auto *e = new QSpinBox(aParent);
  // A new spin box holds 0, so a minimum of 1 moves it to 1 right here. That must happen before
  // the connection below, or building the tab would overwrite the setting. Later values are
  // clamped too: 250000 becomes 100000, and that change is written to Settings.
  e->setRange(aMin, kMaxSize);
  // The member pointer says which field to write, and Settings is looked up at the change. There
  // is no test of fSettingGUI: filling the box from its own setting writes the shown value back.
  QObject::connect(e, &QSpinBox::valueChanged, aParent, [aSetting](int v) { Settings.*aSetting = v; });
  return e;
}

QCheckBox *SettingCheckBox(const QString &aCaption, QWidget *aParent, bool TKelnoSettings::*aSetting,
                           std::function<void()> aAfter = {})
{
  auto *c = new QCheckBox(aCaption, aParent);
  QObject::connect(c, &QCheckBox::toggled, aParent, [aSetting, aAfter](bool v) {
    // The setting is stored before aAfter runs, so the callback can read the new value from
    // Settings. The toggled signal comes only with a real change: setting the box to the state it
    // already has runs neither.
    Settings.*aSetting = v;
    // The callback is optional, and calling an empty std::function would throw.
    if (aAfter)
      aAfter();
  });
  return c;
}

} // namespace

QWidget *TFormKelnoMain::CreateFilesTab()
{
  auto *lTab = new QWidget(this);
  QGridLayout *g = NewTabGrid(lTab);
  EditSourceFolder = new QLineEdit(lTab);
  ButtonIESourceFolder = new QPushButton(QStringLiteral("Explorer"), lTab);
  ButtonIESourceFolder->setToolTip(QStringLiteral("Select Image Explorer folder as source folder"));
  ButtonSourceFolder = new QPushButton(QStringLiteral("..."), lTab);
  ButtonSourceFolder->setFixedWidth(32);
  g->addWidget(new QLabel(QStringLiteral("Source folder:"), lTab), 0, 0);
  QHBoxLayout *lSourceRow = Row({EditSourceFolder, ButtonIESourceFolder, ButtonSourceFolder}, false);
  // The row was made without a closing stretch, so the path field at index 0 takes the width the
  // buttons leave.
  lSourceRow->setStretch(0, 1);
  g->addLayout(lSourceRow, 0, 1, 1, 2);

  CBTargetFolderType = new QComboBox(lTab);
  CBTargetFolderType->addItems(
      {QStringLiteral("Subfolder of source folder"), QStringLiteral("Same as source folder"), QStringLiteral("Other")});
  g->addWidget(new QLabel(QStringLiteral("Target folder type:"), lTab), 1, 0);
  g->addWidget(CBTargetFolderType, 1, 1, 1, 2);
  LabelTargetSubFolder = new QLabel(QStringLiteral("Subfolder name:"), lTab);
  // The initial text is set before textChanged is connected further down, so it does not reach
  // Settings.
  EditTargetSubFolder = new QLineEdit(QStringLiteral("HTML"), lTab);
  g->addWidget(LabelTargetSubFolder, 2, 0);
  g->addWidget(EditTargetSubFolder, 2, 1, 1, 2);
  EditTargetFolder = new QLineEdit(lTab);
  ButtonTargetFolder = new QPushButton(QStringLiteral("..."), lTab);
  ButtonTargetFolder->setFixedWidth(32);
  g->addWidget(new QLabel(QStringLiteral("Target folder:"), lTab), 3, 0);
  QHBoxLayout *lTargetRow = Row({EditTargetFolder, ButtonTargetFolder}, false);
  lTargetRow->setStretch(0, 1);
  g->addLayout(lTargetRow, 3, 1, 1, 2);

  auto *lOverwrite = new QGroupBox(QStringLiteral("Overwrite thumbnails and images?"), lTab);
  auto *lOverwriteLayout = new QVBoxLayout(lOverwrite);
  // The three buttons share the group box as parent, which is what makes Qt treat them as mutually
  // exclusive.
  RBAskMe = new QRadioButton(QStringLiteral("Ask me"), lOverwrite);
  RBOverwriteAll = new QRadioButton(QStringLiteral("Overwrite all"), lOverwrite);
  RBNewAndModifiedOnly = new QRadioButton(QStringLiteral("New and modified only"), lOverwrite);
  for (QRadioButton *r : {RBAskMe, RBOverwriteAll, RBNewAndModifiedOnly}) {
    lOverwriteLayout->addWidget(r);
    // One click toggles two buttons, the old one off and the new one on. Reacting only to the one
    // going on gives a single call per choice.
    connect(r, &QRadioButton::toggled, this, [this](bool aOn) {
      if (aOn)
        RBOverwriteClick();
    });
  }
  g->addWidget(lOverwrite, 4, 0, 1, 3);
  CBAddSubcategories = new QCheckBox(QStringLiteral("Add subcategories"), lTab);
  connect(CBAddSubcategories, &QCheckBox::toggled, this, [this](bool v) {
    // While the window is being filled from Settings, the box must not write back.
    if (!fSettingGUI)
      Settings.SubcategoriesGenerate = v;
  });
  g->addWidget(CBAddSubcategories, 5, 0, 1, 2);
  g->addWidget(OpenerButton(QStringLiteral("&Advanced..."), lTab,
                            &OpenOptionWindowRow<TFormFilesAdvanced, FormFilesAdvanced>, this),
               5, 2);

  connect(EditSourceFolder, &QLineEdit::textChanged, this, [this] { Guarded([this] { EditSourceFolderChange(); }); });
  connect(ButtonIESourceFolder, &QPushButton::clicked, this,
          [this] { Guarded([this] { ButtonIESourceFolderClick(); }); });
  connect(ButtonSourceFolder, &QPushButton::clicked, this, [this] { Guarded([this] { ButtonSourceFolderClick(); }); });
  connect(CBTargetFolderType, &QComboBox::currentIndexChanged, this, [this] { CBTargetFolderTypeChange(); });
  connect(EditTargetSubFolder, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (fSettingGUI)
      return;
    // The name is stored as typed, at each keystroke, and the full target folder is then worked
    // out again from it.
    Settings.TargetSubFolder = aText;
    UpdateTargetFolder();
  });
  // A name left empty is never the picture folder: the default stands in.
  connect(EditTargetSubFolder, &QLineEdit::editingFinished, this, [this] {
    // This waits for the end of editing so that the field can be cleared while a new name is
    // typed. A name of spaces only counts as empty. Setting the default raises textChanged, and
    // the handler above then stores it and updates the target folder.
    if (EditTargetSubFolder->text().trimmed().isEmpty())
      EditTargetSubFolder->setText(QLatin1String(kDefaultGallerySubFolder));
  });
  connect(EditTargetFolder, &QLineEdit::textChanged, this, [this](const QString &aText) {
    // Settings keeps the path without its trailing slash; the text in the field stays as the user
    // types it.
    if (!fSettingGUI)
      Settings.TargetFolder = WithoutTrailingSlash(aText);
  });
  connect(ButtonTargetFolder, &QPushButton::clicked, this, [this] { ButtonTargetFolderClick(); });
  return lTab;
}

QWidget *TFormKelnoMain::CreateThumbnailsTab()
{
  auto *lTab = new QWidget(this);
  QGridLayout *g = NewTabGrid(lTab);
  LabelThumbWidth = new QLabel(QStringLiteral("Width:"), lTab);
  LabelThumbHeight = new QLabel(QStringLiteral("Height:"), lTab);
  SEThumbWidth = SettingSpinEdit(lTab, &TKelnoSettings::ThumbMaxWidth, 1);
  SEThumbHeight = SettingSpinEdit(lTab, &TKelnoSettings::ThumbMaxHeight, 1);
  g->addWidget(LabelThumbWidth, 0, 0);
  g->addLayout(Row({SEThumbWidth}), 0, 1);
  g->addWidget(LabelThumbHeight, 1, 0);
  g->addLayout(Row({SEThumbHeight}), 1, 1);
  CBLockAspectRatio = new QCheckBox(QStringLiteral("&Lock aspect ratio"), lTab);
  // The double ampersand shows as a single one, while the single one before the C marks the
  // shortcut letter.
  CBCropToFit = new QCheckBox(QStringLiteral("&Crop image to fit height && width"), lTab);
  ButtonCropOptions = OpenerButton(QStringLiteral("Crop Options..."), lTab,
                                   &OpenOptionWindowRow<TFormCropToFitOptions, FormCropToFitOptions>, this);
  g->addWidget(CBLockAspectRatio, 2, 0, 1, 2);
  g->addWidget(CBCropToFit, 3, 0, 1, 2);
  g->addWidget(ButtonCropOptions, 3, 2);
  // Both boxes get the same handler and differ only in the setting they write. The member pointer
  // is copied into the lambda under its own name because it comes from a structured binding.
  for (auto [lBox, lSetting] : {std::pair{CBLockAspectRatio, &TKelnoSettings::ThumbAspectRatioLocked},
                                std::pair{CBCropToFit, &TKelnoSettings::ThumbCropToFit}})
    connect(lBox, &QCheckBox::toggled, this, [this, lSetting = lSetting](bool v) {
      // Only the storing is skipped while the window is being filled. SetThumbnailSizeGUI runs in
      // either case, so the size controls follow the boxes then as well.
      if (!fSettingGUI)
        Settings.*lSetting = v;
      SetThumbnailSizeGUI();
    });
  LabelThumbnailEffects = new QLabel(lTab);
  g->addWidget(LabelThumbnailEffects, 4, 0);
  g->addWidget(OpenerButton(QStringLiteral("Options..."), lTab,
                            &OpenOptionWindowRow<TFormThumbnailBorder, FormThumbnailBorder>, this),
               4, 2);
  g->addWidget(
      InfoPanel(QStringLiteral("Use effects to add text labels, logos, borders and more on the thumbnails."), lTab), 5,
      0, 1, 3);
  g->addWidget(OpenerButton(QStringLiteral("&Advanced..."), lTab,
                            &OpenOptionWindowRow<TFormThumbnailOptions, FormThumbnailOptions>, this),
               6, 2);
  return lTab;
}

QWidget *TFormKelnoMain::CreateImagesTab()
{
  auto *lTab = new QWidget(this);
  QGridLayout *g = NewTabGrid(lTab);
  // The callback runs after DoResizeImages has its new value. It can run only once the box is
  // toggled, by which time the size fields created below have to exist.
  CBResizeImages = SettingCheckBox(QStringLiteral("&Resize images "), lTab, &TKelnoSettings::DoResizeImages,
                                   [this] { SetResizeImagesGUI(); });
  g->addWidget(CBResizeImages, 0, 0, 1, 2);
  LabelImageWidth = new QLabel(QStringLiteral("Max width:"), lTab);
  LabelImageHeight = new QLabel(QStringLiteral("Max height:"), lTab);
  SEImageWidth = SettingSpinEdit(lTab, &TKelnoSettings::ImageResizeWidth, 1);
  SEImageHeight = SettingSpinEdit(lTab, &TKelnoSettings::ImageResizeHeight, 1);
  g->addWidget(LabelImageWidth, 1, 0);
  g->addLayout(Row({SEImageWidth}), 1, 1);
  g->addWidget(LabelImageHeight, 2, 0);
  g->addLayout(Row({SEImageHeight}), 2, 1);
  LabelImageEffects = new QLabel(lTab);
  g->addWidget(LabelImageEffects, 3, 0);
  g->addWidget(
      OpenerButton(QStringLiteral("Options..."), lTab, &OpenOptionWindowRow<TFormImageBorder, FormImageBorder>, this),
      3, 2);
  g->addWidget(
      InfoPanel(QStringLiteral("Use effects to add text labels, logos, borders and more on the images."), lTab), 4, 0,
      1, 3);
  g->addWidget(
      OpenerButton(QStringLiteral("&Advanced..."), lTab, &OpenOptionWindowRow<TFormImageProps, FormImageProps>, this),
      5, 2);
  return lTab;
}

// The rows both page tabs have: navigation on top and bottom, design, advanced.
void TFormKelnoMain::AddPageRows(QGridLayout *aGrid, int aRow, const TNavigationBox &aTop,
                                 const TNavigationBox &aBottom)
{
  // The grid knows its page only once it sits in a layout installed on that page. NewTabGrid sees
  // to that, so aGrid has to come from there or be set up alike.
  QWidget *lTab = aGrid->parentWidget();
  *aTop.Box = SettingCheckBox(QStringLiteral("Top"), lTab, aTop.Setting);
  *aBottom.Box = SettingCheckBox(QStringLiteral("Bottom"), lTab, aBottom.Setting);
  aGrid->addWidget(new QLabel(QStringLiteral("Navigation:"), lTab), aRow, 0);
  // The setting behind the top box tells which page is being built: IndexNavTop means the index
  // page, and the image pages' ImageNavTop gives false.
  const bool lIndexPage = aTop.Setting == &TKelnoSettings::IndexNavTop;
  auto *lNavigation = new QPushButton(QStringLiteral("Options..."), lTab);
  // The two windows take the flag in opposite senses: navigation gets true for the image pages,
  // the design window below gets true for the index page.
  connect(lNavigation, &QPushButton::clicked, this, [this, lIndexPage] { ShowFormNavigation(this, !lIndexPage); });
  aGrid->addLayout(Row({*aTop.Box, *aBottom.Box, lNavigation}), aRow, 1);
  auto *lDesign = new QPushButton(QStringLiteral("HTML Design..."), lTab);
  connect(lDesign, &QPushButton::clicked, this, [this, lIndexPage] { ShowFormHTMLPageOptions(this, lIndexPage); });
  QPushButton *lAdvanced = OpenerButton(QStringLiteral("&Advanced..."), lTab,
                                        lIndexPage ? &OpenOptionWindowRow<TFormIndexPageAdv, FormIndexPageAdv>
                                                   : &OpenOptionWindowRow<TFormImagePagesAdv, FormImagePagesAdv>,
                                        this);
  // The rows fill aRow and aRow + 1. The index page passes 4 and so uses 4 and 5; the image pages
  // pass 1 and use 1 and 2. Anything added below them must start after that.
  aGrid->addLayout(Row({lDesign, lAdvanced}), aRow + 1, 0, 1, 3);
}

QWidget *TFormKelnoMain::CreateIndexPageTab()
{
  auto *lTab = new QWidget(this);
  QGridLayout *g = NewTabGrid(lTab);
  SEColumns = SettingSpinEdit(lTab, &TKelnoSettings::ThumbColumnCount, 1);
  SERows = SettingSpinEdit(lTab, &TKelnoSettings::ThumbRowCount, 1);
  SECellPadding = SettingSpinEdit(lTab, &TKelnoSettings::TableCellPadding, 0);
  LabelRows = new QLabel(QStringLiteral("Rows:"), lTab);
  // SetSinglePageGUI runs after the setting is stored and again at each later toggle.
  CBSinglePage = SettingCheckBox(QStringLiteral("Single page"), lTab, &TKelnoSettings::SingleIndexPage,
                                 [this] { SetSinglePageGUI(); });
  g->addWidget(new QLabel(QStringLiteral("Columns:"), lTab), 0, 0);
  g->addLayout(Row({SEColumns}), 0, 1);
  g->addWidget(LabelRows, 1, 0);
  g->addLayout(Row({SERows, CBSinglePage}), 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Cell pad:"), lTab), 2, 0);
  g->addLayout(Row({SECellPadding}), 2, 1);
  g->addWidget(IndexPageAdvButton(QStringLiteral("Border..."), lTab, TFormIndexPageAdv::pgBorders, this), 2, 2);

  CBGalleryStyle = new QComboBox(lTab);
  // The order matters: CBGalleryStyleChange casts the index straight to TGalleryStyle, so index 2,
  // Popup, becomes the style with value 2. A new entry needs its enum value at the same position,
  // and the range check there has to cover it.
  CBGalleryStyle->addItems({QStringLiteral("Standard"), QStringLiteral("Index frames"), QStringLiteral("Popup"),
                            QStringLiteral("Lightbox (Slimbox 2)"), QStringLiteral("Fancybox (1.3.4)")});
  ButtonGalleryStyleOptions = OpenerButton(QStringLiteral("Frames Options..."), lTab, &OpenGalleryStyleOptions, this);
  g->addWidget(new QLabel(QStringLiteral("Style:"), lTab), 3, 0);
  g->addLayout(Row({CBGalleryStyle, ButtonGalleryStyleOptions}), 3, 1);
  connect(CBGalleryStyle, &QComboBox::currentIndexChanged, this,
          [this] { Guarded([this] { CBGalleryStyleChange(); }); });

  // AddPageRows creates the boxes and stores them through these addresses, so the two members must
  // not be used before this call.
  AddPageRows(g, 4, {&CBIndexNavTop, &TKelnoSettings::IndexNavTop},
              {&CBIndexNavBottom, &TKelnoSettings::IndexNavBottom});
  return lTab;
}

QWidget *TFormKelnoMain::CreateImagePagesTab()
{
  auto *lTab = new QWidget(this);
  QGridLayout *g = NewTabGrid(lTab);
  // The callback uses ButtonSlideShowOptions, which is created only in the next statement. That
  // works because a new box sends no signal until it is first toggled.
  CBAddSlideShow = SettingCheckBox(QStringLiteral("Add slideshow"), lTab, &TKelnoSettings::AddSlideShow,
                                   [this] { ButtonSlideShowOptions->setEnabled(Settings.AddSlideShow); });
  ButtonSlideShowOptions =
      OpenerButton(QStringLiteral("Options..."), lTab, &OpenOptionWindowRow<TFormSlideShow, FormSlideShow>, this);
  // Every click closes the slide show window, ticked or not.
  connect(CBAddSlideShow, &QCheckBox::clicked, this, [] {
    // The clicked signal comes from the user and not from setChecked, so filling the tab leaves an
    // open slide show window alone.
    if (FormSlideShow)
      FormSlideShow->close();
  });
  g->addWidget(new QLabel(QStringLiteral("Slideshow:"), lTab), 0, 0);
  g->addLayout(Row({CBAddSlideShow, ButtonSlideShowOptions}), 0, 1);
  AddPageRows(g, 1, {&CBImageNavTop, &TKelnoSettings::ImageNavTop},
              {&CBImageNavBottom, &TKelnoSettings::ImageNavBottom});
  return lTab;
}

QWidget *TFormKelnoMain::CreateTitlesTab()
{
  auto *lTab = new QWidget(this);
  QGridLayout *g = NewTabGrid(lTab);
  MemoGalleryTitle = new QPlainTextEdit(lTab);
  MemoGalleryTitle->setMaximumHeight(60);
  g->addWidget(new QLabel(QStringLiteral("Gallery title:"), lTab), 0, 0, Qt::AlignTop);
  g->addWidget(MemoGalleryTitle, 0, 1, 1, 2);
  connect(MemoGalleryTitle, &QPlainTextEdit::textChanged, this, [this] {
    if (fSettingGUI)
      return;
    // The title is kept as plain text, line breaks included.
    Settings.GalleryTitle = MemoGalleryTitle->toPlainText();
    // The titles window shows the same setting, so if it is open it is told to display the new
    // text.
    if (FormTitles)
      FormTitles->ShowTitleSetting(stGalleryTitle);
  });
  MemoGalleryTitle->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemoGalleryTitle, &QWidget::customContextMenuRequested, this, [this](const QPoint &aAt) {
    // The menu is built afresh for each request and deleted when the handler ends. That is late
    // enough because exec returns only after the menu has closed.
    std::unique_ptr<QMenu> lMenu(CreateGalleryTitleMenu(aAt));
    lMenu->exec(MemoGalleryTitle->mapToGlobal(aAt));
  });
  CBThumbnailTitle = new QComboBox(lTab);
  CBImageTitle = new QComboBox(lTab);
  for (auto [lCombo, lSetting] : {std::pair{CBThumbnailTitle, &TKelnoSettings::ThumbnailTitle},
                                  std::pair{CBImageTitle, &TKelnoSettings::ImageTitle}}) {
    // The items go in before the signal is connected: the first item added to an empty combo box
    // moves its index from -1 to 0, which would otherwise reach CBTitleChange while the tab is
    // still being built.
    lCombo->addItems(TitleComboItems());
    connect(lCombo, &QComboBox::currentIndexChanged, this,
            [this, lCombo = lCombo, lSetting = lSetting] { CBTitleChange(lCombo, Settings.*lSetting); });
  }
  g->addWidget(new QLabel(QStringLiteral("Thumbnail title:"), lTab), 1, 0);
  g->addLayout(Row({CBThumbnailTitle,
                    IndexPageAdvButton(QStringLiteral("Location..."), lTab, TFormIndexPageAdv::pgThumbnail, this)}),
               1, 1);
  CBImageTitleLocation = new QComboBox(lTab);
  CBImageTitleLocation->addItems({QStringLiteral("[None]"), QStringLiteral("Top"), QStringLiteral("Bottom"),
                                  QStringLiteral("Left"), QStringLiteral("Right")});
  connect(CBImageTitleLocation, &QComboBox::currentIndexChanged, this, [this] {
    if (fSettingGUI)
      return;
    GetTitleLocationComboBox(CBImageTitleLocation, Settings.ImageTitleLocation, false);
    // The location is reported as stImage, the same value CBTitleChange passes for the image
    // title.
    if (FormTitles)
      FormTitles->ShowTitleSetting(stImage);
  });
  g->addWidget(new QLabel(QStringLiteral("Image title:"), lTab), 2, 0);
  g->addLayout(Row({CBImageTitle, new QLabel(QStringLiteral("Location:"), lTab), CBImageTitleLocation}), 2, 1);
  CBImageQuickListTitle = new QComboBox(lTab);
  CBImageQuickListTitle->addItems(QuickListComboItems());
  // Connected after the items are added, for the same reason as the title boxes above.
  connect(CBImageQuickListTitle, &QComboBox::currentIndexChanged, this, [this] { CBImageQuickListTitleChange(); });
  g->addWidget(new QLabel(QStringLiteral("Navigation quicklist:"), lTab), 3, 0);
  g->addLayout(Row({CBImageQuickListTitle}), 3, 1);
  g->addLayout(
      Row({OpenerButton(QStringLiteral("&Advanced..."), lTab, &OpenOptionWindowRow<TFormTitles, FormTitles>, this),
           OpenerButton(QStringLiteral("Fonts and Styles..."), lTab, &OpenOptionWindowRow<TFormFont, FormFont>, this)}),
      4, 0, 1, 3);
  return lTab;
}

// The gallery title takes the folder tags: the edit menu with them added.
QMenu *TFormKelnoMain::CreateGalleryTitleMenu(const QPoint &aAt)
{
  // The standard menu belongs to the caller, who has to delete it. The tag menu is created as its
  // child and goes with it.
  QMenu *lMenu = MemoGalleryTitle->createStandardContextMenu(aAt);
  lMenu->addSeparator();
  auto *lTags = new TPopupMenuFolderTags(lMenu, MemoGalleryTitle);
  lTags->setTitle(QStringLiteral("Insert Tag"));
  lMenu->addMenu(lTags);
  return lMenu;
}

// ---- handlers

void TFormKelnoMain::RBOverwriteClick()
{
  if (fSettingGUI)
    return;
  // The last choice is the fallback, so with neither of the first two buttons checked the result
  // is icNewAndModifiedOnly.
  Settings.ImageCreationType = RBAskMe->isChecked()          ? icAsk
                               : RBOverwriteAll->isChecked() ? icOverwriteAll
                                                             : icNewAndModifiedOnly;
}

void TFormKelnoMain::CBGalleryStyleChange()
{
  if (fSettingGUI)
    return;
  const int lIndex = CBGalleryStyle->currentIndex();
  // An index outside the enum, such as the -1 of a combo box without a selection, is stopped
  // before the cast below. The exception reaches the Guarded call around this handler.
  if (lIndex < gsStandard || lIndex > gsFancybox)
    throw std::logic_error("Internal error: Unknown CBGalleryStyle.ItemIndex");
  const auto lStyle = TGalleryStyle(lIndex);
  // Choosing the current style again leaves the other settings untouched.
  if (lStyle == Settings.GalleryStyle)
    return;
  // The new style is stored only if the other settings could be brought in line with it. On false
  // the old style stays in Settings.
  if (OptimizeGallerySettingsForStyle(lStyle))
    Settings.GalleryStyle = lStyle;
  // Runs in both cases: after a false the combo box still shows the style just picked, while
  // Settings holds the old one.
  SetGalleryStyleGUI();
}

void TFormKelnoMain::CBTitleChange(QComboBox *aCombo, QString &aTitleFormat)
{
  if (fSettingGUI)
    return;
  // aTitleFormat refers directly to the field in Settings that belongs to this combo box, so the
  // new format lands there without a further assignment.
  SetImageTitleFormat(aCombo->currentIndex(), aTitleFormat);
  // Any combo box other than CBThumbnailTitle is reported as the image title. A third one
  // connected to this handler would need its own case here.
  if (FormTitles)
    FormTitles->ShowTitleSetting(aCombo == CBThumbnailTitle ? stThumbnail : stImage);
}

void TFormKelnoMain::CBImageQuickListTitleChange()
{
  if (fSettingGUI)
    return;
  // The present format is passed in along with the index, and the result replaces it.
  Settings.ImageQuickListTitle =
      QuickListComboFormat(CBImageQuickListTitle->currentIndex(), Settings.ImageQuickListTitle);
  if (FormTitles)
    FormTitles->ShowTitleSetting(stImageQuickList);
}

void TFormKelnoMain::ButtonSourceFolderClick()
{
  // The candidates go from the most specific to the least: the folder in the field, the one the
  // explorer shows if it is open, then the last one picked.
  const QString lStart = DialogStartFolder({EditSourceFolder->text(),
                                            FormImageExplorer ? FormImageExplorer->CurrentFolder().FullName : QString(),
                                            Settings.LastSourceFolder});
  const QString lFolder = AskExistingFolder(this, QStringLiteral("Select source folder"), lStart);
  // An empty answer means no folder was chosen; the field and the remembered folder stay as they
  // are.
  if (lFolder.isEmpty())
    return;
  // A changed text raises textChanged, so a picked folder takes the same path through
  // EditSourceFolderChange as a typed one.
  EditSourceFolder->setText(WithoutTrailingSlash(lFolder));
  // Remembered as a starting point for a later dialog.
  Settings.LastSourceFolder = WithoutTrailingSlash(lFolder);
}

void TFormKelnoMain::ButtonTargetFolderClick()
{
  // The text in the field is stored before the dialog opens, so it is kept even if the user
  // cancels.
  Settings.TargetFolder = WithoutTrailingSlash(EditTargetFolder->text());
  const QString lStart = DialogStartFolder({Settings.TargetFolder, Settings.LastTargetFolder});
  const QString lFolder = AskExistingFolder(this, QStringLiteral("Select target folder"), lStart);
  if (lFolder.isEmpty())
    return;
  Settings.TargetFolder = WithoutTrailingSlash(lFolder);
  // Set after the setting, so the field shows the path without its trailing slash. The textChanged
  // handler then stores the same value once more.
  EditTargetFolder->setText(Settings.TargetFolder);
  // Reached only when a folder was picked, so a cancelled dialog leaves the last target folder
  // unchanged.
  Settings.LastTargetFolder = Settings.TargetFolder;
}
