/*
 * Builds a six-tab option window for index pages whose controls read and write the global Settings
 * directly. The constructor makes the controls, FillControls copies the settings into them, and
 * handlers store what the user changes; fSettingGUI separates the two directions. Some settings
 * pull others along: a line style can change the border width, a border style the cell spacing,
 * and a title location leads to a refill of the whole window. SetEnabling derives the state of
 * dependent controls from Settings, so it has to run after the new value is stored.
 */
#include "designer/FrmIndexPageAdv.h"

#include "core/CSSStyle.h"
#include "core/Globals.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/FrmOnlinePrintService.h"
#include "designer/FrmPageProtectionOptions.h"
#include "designer/FrmRSSFeedOptions.h"
#include "designer/OptionSettingControls.h"
#include "designer/OptionWindows.h"
#include "designer/PageOptionsRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Passed to OpenOptionWindow as a template argument and tested by the image pages options window
// before it asks this one to refresh.
TFormIndexPageAdv *FormIndexPageAdv = nullptr;

namespace {

using S = TKelnoSettings;

constexpr int32_t kIndexPageAdvHelp = 1450;
// Upper limit shared by the spin boxes for border width, cell spacing and title margin. The
// thumbnail HTML border has its own, much smaller range.
constexpr int kMaxPixels = 100000;

// In this and the following tables each row joins a stored enum value to its caption. A combo is
// built from a table and later set from the same one in FillControls, so a value without a row has
// no caption to show.
const TComboRows kAlignRows = {{haDefault, "Default"}, {haLeft, "Left"}, {haCenter, "Center"}, {haRight, "Right"}};
const TComboRows kVAlignRows = {
    {hvDefault, "Default"}, {hvTop, "Top"}, {hvMiddle, "Middle"}, {hvBottom, "Bottom"}, {hvBaseLine, "Baseline"}};
const TComboRows kColorPatternRows = {{cpNone, "[None]"},
                                      {cpSingleColor, "Single color"},
                                      {cpSingleColorCellsOnly, "Single color (Cells only)"},
                                      {cpHorStripes, "Horizontal stripes"},
                                      {cpVertStripes, "Vertical stripes"},
                                      {cpChecked, "Checked"}};
const TComboRows kLineStyleRows = {{cbsDashed, "Dashed"}, {cbsDotted, "Dotted"}, {cbsDouble, "Double"},
                                   {cbsGroove, "Groove"}, {cbsRidge, "Ridge"},   {cbsSolid, "Solid"}};
const TComboRows kBorderStyleRows = {{tbsAll, "All"},
                                     {tbsAroundCells, "Around cells"},
                                     {tbsAroundCellsAndTable, "Around cells & table"},
                                     {tbsBelow, "Below"},
                                     {tbsInside, "Inside"},
                                     {tbsInsideHorizontal, "Inside horizontal"}};
// The two old popup kinds have no row.
const TComboRows kLinkRows = {{tltNone, "[None]"},
                              {tltImagePages, "Image pages"},
                              {tltImagePagesOriginal, "Image pages (with original images)"},
                              {tltImages, "Images"},
                              {tltOriginals, "Original images"},
                              {tltCustomLink, "Custom link"}};
const TComboRows kLinkSourceRows = {
    {tlsThumbnailAndTitle, "Thumbnail and title"}, {tlsThumbnailOnly, "Thumbnail only"}, {tlsTitleOnly, "Title only"}};

} // namespace

TFormIndexPageAdv::TFormIndexPageAdv(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Advanced Index Page Options"), kIndexPageAdvHelp)
{
  setObjectName(QStringLiteral("FormIndexPageAdv"));
  PageControl = new QTabWidget(this);
  // The order of these calls fixes the tab indexes that SelectPage relies on, since a TPage value
  // is used as an index unchanged. General is 0 and Thumbnail Links is 4; a tab inserted before
  // the latter would move it to 5, and TPage would have to change with it.
  PageControl->addTab(CreateGeneralTab(), QStringLiteral("General"));
  PageControl->addTab(CreateTableTab(), QStringLiteral("Table"));
  PageControl->addTab(CreateBordersTab(), QStringLiteral("Borders"));
  PageControl->addTab(CreateThumbnailTab(), QStringLiteral("Thumbnail"));
  PageControl->addTab(CreateLinksTab(), QStringLiteral("Thumbnail Links"));
  PageControl->addTab(CreateOtherTab(), QStringLiteral("Other"));
  PageControl->setCurrentIndex(pgGeneral);
  SetHelpTabs(PageControl);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(PageControl);
  KeepCaptionWhole(PageControl);
  lLayout->addLayout(CreateButtonRow());
}

// Passes the enum value straight to the tab widget, which ignores an index that has no tab.
void TFormIndexPageAdv::SelectPage(TPage aPage)
{
  PageControl->setCurrentIndex(aPage);
}

// ---- tabs

QWidget *TFormIndexPageAdv::CreateGeneralTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 14600);
  // The page itself was made inside NewHelpTab, which returns only its layout; the constructor
  // needs the page for addTab.
  QWidget *lTab = lLayout->parentWidget();
  TGroupGrid lPage(lTab, QStringLiteral("Page layout"));
  CBPageAlignment = SettingRowsCombo(lPage.Group, kAlignRows, &S::IndexPageAlignment, fSettingGUI);
  lPage.Add(QStringLiteral("Page alignment:"), {CBPageAlignment});
  lLayout->addWidget(lPage.Group);
  CBCreateIndexPages = SettingCheckBox(lTab, QStringLiteral("Create index pages"), &S::IndexCreatePages, fSettingGUI);
  CBCreateIndexPages->setToolTip(QStringLiteral("Unselect if you want only image pages to be created"));
  lLayout->addWidget(CBCreateIndexPages);

  // Shared by the two boxes on this tab whose options buttons are switched by SetEnabling. It must
  // not be run before all tabs are built, because SetEnabling uses controls from the later ones
  // without a null test.
  const TAfterChange lEnabling = [this] { SetEnabling(); };
  TGroupGrid lSecurity(lTab, QStringLiteral("Security"));
  CBDisableRightClick = SettingCheckBox(lSecurity.Group, QStringLiteral("Disable right clicking"),
                                        &S::IndexDisableRightClick, fSettingGUI, lEnabling);
  ButtonRightClickOptions = OptionsButton(lSecurity.Group, [] { ShowFormPageProtectionOptions(); });
  lSecurity.Add(QString(), {CBDisableRightClick, ButtonRightClickOptions});
  lLayout->addWidget(lSecurity.Group);

  TGroupGrid lRSS(lTab, QStringLiteral("RSS Feed"));
  CBAddRSSFeed = SettingCheckBox(lRSS.Group, QStringLiteral("Add RSS feed"), &S::AddRSSFeed, fSettingGUI, lEnabling);
  ButtonRSSOptions = OptionsButton(lRSS.Group, [] { ShowFormRSSFeedOptions(); });
  lRSS.AddWidgets({RSSPicture(lRSS.Group), CBAddRSSFeed, ButtonRSSOptions});
  lLayout->addWidget(lRSS.Group);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormIndexPageAdv::CreateTableTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 14700);
  QWidget *lTab = lLayout->parentWidget();
  // Given to the width edit so that stray blanks do not count: " 80 " becomes "80". The text for
  // empty galleries on the Other tab is set up without it, so blanks there are left to the user.
  const auto lTrimmed = [](const QString &aText) { return aText.trimmed(); };
  TGroupGrid lSize(lTab, QStringLiteral("Layout"));
  EditTableWidth = SettingLineEdit(lSize.Group, &S::IndexPageTableWidth, fSettingGUI, lTrimmed);
  SetEditColumns(EditTableWidth, 10);
  CBTableWidthUnit = SettingUnitCombo(lSize.Group,
                                      {QStringLiteral("points"), QStringLiteral("pixels"), QStringLiteral("in"),
                                       QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("picas"),
                                       QStringLiteral("ems"), QStringLiteral("exs"), QStringLiteral("%")},
                                      &S::IndexPageTableWidthUnit, fSettingGUI);
  lSize.Add(QStringLiteral("Table width:"), {EditTableWidth, CBTableWidthUnit});
  lLayout->addWidget(lSize.Group);

  TGroupGrid lDesign(lTab, QStringLiteral("Table design"));
  // The colour pattern has a callback because SetEnabling switches both background colour rows.
  CBColorPattern =
      SettingRowsCombo(lDesign.Group, kColorPatternRows, &S::TableColorPatern, fSettingGUI, [this] { SetEnabling(); });
  lDesign.Add(QStringLiteral("Color pattern:"), {CBColorPattern});
  // Bundles an edit and a button for one colour setting. FillControls fills the pair through its
  // own SetGUI, while SetEnabling has to address the edit and the button one by one.
  BGColor = new TColorEditPair(lDesign.Group, &S::TableBGColor, fSettingGUI);
  LabelBGColor = lDesign.Add(QStringLiteral("Background color:"), {BGColor->Edit, BGColor->Button});
  BGColor2 = new TColorEditPair(lDesign.Group, &S::TableBGColor2, fSettingGUI);
  LabelBGColor2 = lDesign.Add(QStringLiteral("Second background color:"), {BGColor2->Edit, BGColor2->Button});
  // The folder is given as a lambda so that it is read from Settings when it is asked for, not
  // fixed at the value it had when the window was built.
  const TPictureField lBackground = CreatePictureField(lDesign.Group, QStringLiteral("Select background image"),
                                                       [] { return Settings.BackgroundsFolder; });
  EditTableBackground = lBackground.Edit;
  ButtonTableBackground = lBackground.Button;
  // Leaves room for about 30 average characters in the edit's own font, whatever its size.
  EditTableBackground->setMinimumWidth(EditTableBackground->fontMetrics().averageCharWidth() * 30);
  // CreatePictureField is not told which setting the edit belongs to, so storing is connected
  // here. The test is needed because setText in FillControls emits textChanged as well.
  connect(EditTableBackground, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (!fSettingGUI)
      Settings.TableBackground = aText;
  });
  lDesign.AddField(QStringLiteral("Background image:"), EditTableBackground, ButtonTableBackground);
  lLayout->addWidget(lDesign.Group);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormIndexPageAdv::CreateBordersTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 14750);
  QWidget *lTab = lLayout->parentWidget();
  const TAfterChange lEnabling = [this] { SetEnabling(); };
  TGroupGrid lTable(lTab, QStringLiteral("Table border options"));
  // The after-change callback matters in two ways: it switches the border controls when the user
  // alters the width, and LineStyleChange counts on it when it sets this box from code.
  SEBorderWidth = SettingSpinEdit(lTable.Group, &S::TableBorderWidth, 0, kMaxPixels, fSettingGUI, lEnabling);
  SEBorderWidth->setToolTip(QStringLiteral("Border width in pixels"));
  lTable.Add(QStringLiteral("Width:"), {SEBorderWidth});
  BorderColor = new TColorEditPair(lTable.Group, &S::TableFlatBorderColor, fSettingGUI);
  BorderColor->HTMLItem = QStringLiteral("text");
  LabelBorderColor = lTable.Add(QStringLiteral("Color:"), {BorderColor->Edit, BorderColor->Button});
  // Choosing a line style runs LineStyleChange after the style is stored, because the style can
  // call for a different border width.
  CBLineStyle = SettingRowsCombo(lTable.Group, kLineStyleRows, &S::TableBorderLineStyle, fSettingGUI,
                                 [this] { LineStyleChange(); });
  LabelLineStyle = lTable.Add(QStringLiteral("Line style:"), {CBLineStyle});
  CBBorderStyle = SettingRowsCombo(lTable.Group, kBorderStyleRows, &S::TableBorderStyle, fSettingGUI,
                                   [this] { BorderStyleChange(); });
  LabelBorderStyle = lTable.Add(QStringLiteral("Border style:"), {CBBorderStyle});
  // Made without a callback, so a change of spacing does not run SetEnabling. BorderStyleChange
  // therefore calls it itself after setting this box.
  SECellSpacing = SettingSpinEdit(lTable.Group, &S::TableCellSpacing, 0, kMaxPixels, fSettingGUI);
  SECellSpacing->setToolTip(QStringLiteral("Space between table cells"));
  LabelCellSpacing = lTable.Add(QStringLiteral("Cell spacing:"), {SECellSpacing});
  lLayout->addWidget(lTable.Group);

  TGroupGrid lThumbnail(lTab, QStringLiteral("Thumbnail border options"));
  SEThumbHTMLBorder = new QSpinBox(lThumbnail.Group);
  // Set before the connection below, so that adjusting the range cannot reach the handler. Larger
  // stored values are clamped for display: 150 appears as 100, and the handler's test keeps that
  // from being stored during a fill or before the first show.
  SEThumbHTMLBorder->setRange(0, 100);
  // Stored only once the window has shown the setting.
  connect(SEThumbHTMLBorder, &QSpinBox::valueChanged, this, [this](int v) {
    if (!fSettingGUI && fFormShown)
      Settings.ThumbHTMLBorderWidth = v;
  });
  lThumbnail.Add(QStringLiteral("Thumbnail HTML border:"), {SEThumbHTMLBorder});
  auto *lNote = new QLabel(QStringLiteral("More advanced border options are available in the Zed Ired Ozizize window "
                                          "> Thumbnails tab > Image effects."),
                           lThumbnail.Group);
  lNote->setWordWrap(true);
  lThumbnail.AddWide(lNote);
  lLayout->addWidget(lThumbnail.Group);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormIndexPageAdv::CreateThumbnailTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 14760);
  QWidget *lTab = lLayout->parentWidget();
  TGroupGrid lTitle(lTab, QStringLiteral("Thumbnail / title layout"));
  // Filled with bare captions instead of a row table. Translating between a row and a
  // TTitleLocation is left to SetTitleLocationComboBox and GetTitleLocationComboBox, so the rows
  // should not be reordered without checking both.
  CBTitleLocation = new QComboBox(lTitle.Group);
  CBTitleLocation->addItems({QStringLiteral("[None]"), QStringLiteral("Top"), QStringLiteral("Bottom"),
                             QStringLiteral("Left"), QStringLiteral("Left (wrap)"), QStringLiteral("Right"),
                             QStringLiteral("Right (wrap)")});
  // Connected only after the items are in: adding the first item to an empty combo moves its index
  // from -1 to 0 and emits this signal. Connected earlier, it could start TitleLocationChange, and
  // with it a refill, while later controls are still null.
  connect(CBTitleLocation, &QComboBox::currentIndexChanged, this, [this] { TitleLocationChange(); });
  lTitle.Add(QStringLiteral("Title location:"), {CBTitleLocation});
  CBThumbnailAlign = SettingRowsCombo(lTitle.Group, kAlignRows, &S::IndexPageCellAlign, fSettingGUI);
  lTitle.Add(QStringLiteral("Thumbnail alignment:"), {CBThumbnailAlign});
  CBCellVAlign = SettingRowsCombo(lTitle.Group, kVAlignRows, &S::IndexTableRowVAlign, fSettingGUI);
  lTitle.Add(QStringLiteral("Cell vertical alignment:"), {CBCellVAlign});
  CBTitleTextAlign = new QComboBox(lTitle.Group);
  CBTitleTextAlign->addItems(
      {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"), QStringLiteral("Justify")});
  // Connected after the items were added, for the same reason as the title location. The
  // fSettingGUI test then covers the index change made by FillControls.
  connect(CBTitleTextAlign, &QComboBox::currentIndexChanged, this, [this] {
    if (!fSettingGUI)
      Settings.ThumbnailTitleTextAlign = GetTitleTextAlignComboBox(CBTitleTextAlign);
  });
  lTitle.Add(QStringLiteral("Title text alignment:"), {CBTitleTextAlign});
  SETitleMargin = SettingSpinEdit(lTitle.Group, &S::IndexPageTitleMargin, 0, kMaxPixels, fSettingGUI);
  lTitle.Add(QStringLiteral("Title/thumbnail margin:"), {SETitleMargin});
  lLayout->addWidget(lTitle.Group);

  const auto lTrimmed = [](const QString &aText) { return aText.trimmed(); };
  QStringList lUnits;
  // Fills lUnits through its reference parameter. The one list serves both the width and the
  // height combo, so the two offer the same units.
  GetStyleSizeFancyStringList(lUnits);
  TGroupGrid lCell(lTab, QStringLiteral("Cell size"));
  // Needs a callback because the cell width label and edit are enabled or greyed by SetEnabling.
  CBCellAutoWidth = SettingCheckBox(lCell.Group, QStringLiteral("All cells have same width"),
                                    &S::IndexPageCellAutoWidth, fSettingGUI, [this] { SetEnabling(); });
  lCell.AddWide(CBCellAutoWidth);
  EditCellWidth = SettingLineEdit(lCell.Group, &S::IndexPageCellWidth, fSettingGUI, lTrimmed);
  SetEditColumns(EditCellWidth, 10);
  CBCellWidthUnit = SettingUnitCombo(lCell.Group, lUnits, &S::IndexPageCellWidthUnit, fSettingGUI);
  LabelCellWidth = lCell.Add(QStringLiteral("Cell width:"), {EditCellWidth, CBCellWidthUnit});
  EditCellHeight = SettingLineEdit(lCell.Group, &S::IndexPageCellHeight, fSettingGUI, lTrimmed);
  SetEditColumns(EditCellHeight, 10);
  CBCellHeightUnit = SettingUnitCombo(lCell.Group, lUnits, &S::IndexPageCellHeightUnit, fSettingGUI);
  lCell.Add(QStringLiteral("Cell height:"), {EditCellHeight, CBCellHeightUnit});
  lLayout->addWidget(lCell.Group);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormIndexPageAdv::CreateLinksTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 14800);
  QWidget *lTab = lLayout->parentWidget();
  TGroupGrid lLinks(lTab, QStringLiteral("Links"));
  // The link type sits in the nested S_TN record, out of reach of a pointer to a member of
  // TKelnoSettings, so it is stored by a lambda that casts the row's value back to the enum.
  // SetEnabling follows, since the custom link and link target rows come and go with the settings.
  CBLinkTo = SettingRowsComboRaw(
      lLinks.Group, kLinkRows, [](int32_t v) { Settings.S_TN.LinkType = TThumbnailLinkType(v); }, fSettingGUI,
      [this] { SetEnabling(); });
  lLinks.Add(QStringLiteral("Link to:"), {CBLinkTo});
  CBCustomLink = CustomLinkCombo(lLinks.Group, &S::ThumbnailCustomLink, fSettingGUI);
  // The label is kept so that it can be hidden together with its combo.
  LabelCustomLink = lLinks.Add(QStringLiteral("Custom link:"), {CBCustomLink});
  CBLinkTarget = LinkTargetCombo(lLinks.Group, &S::ThumbLinkTarget, fSettingGUI);
  LabelLinkTarget = lLinks.Add(QStringLiteral("Link target:"), {CBLinkTarget});
  CBLinkSource = SettingRowsCombo(lLinks.Group, kLinkSourceRows, &S::ThumbnailLinkSource, fSettingGUI);
  lLinks.Add(QStringLiteral("Link what?:"), {CBLinkSource});
  CBLinkNonImages =
      SettingCheckBox(lLinks.Group, QStringLiteral("Link non-images (movies, links) to the original files"),
                      &S::ThumbLinkNonImagesToOriginal, fSettingGUI);
  lLinks.AddWide(CBLinkNonImages);
  lLayout->addWidget(lLinks.Group);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormIndexPageAdv::CreateOtherTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 14900);
  QWidget *lTab = lLayout->parentWidget();
  TGroupGrid lLabels(lTab, QStringLiteral("Labels"));
  EditNoImagesText = SettingLineEdit(lLabels.Group, &S::SubcategoriesLabelNoImages, fSettingGUI);
  // Sized by the font, for about 32 average characters, so that a short sentence fits without
  // scrolling.
  EditNoImagesText->setMinimumWidth(EditNoImagesText->fontMetrics().averageCharWidth() * 32);
  lLabels.AddField(QStringLiteral("No images text:"), EditNoImagesText);
  lLayout->addWidget(lLabels.Group);

  TGroupGrid lPrint(lTab, QStringLiteral("Online Print Service"));
  // Has a callback because SetEnabling switches the options button next to it.
  CBAddPrintServiceLink = SettingCheckBox(lPrint.Group, QStringLiteral("Add link to online photo printing service"),
                                          &S::IndexPage_AddLinkToPrintService, fSettingGUI, [this] { SetEnabling(); });
  ButtonPrintServiceOptions = OptionsButton(lPrint.Group, [] { ShowFormOnlinePrintService(); });
  lPrint.Add(QString(), {CBAddPrintServiceLink, ButtonPrintServiceOptions});
  lLayout->addWidget(lPrint.Group);

  TGroupGrid lOptions(lTab, QStringLiteral("Options"));
  CBCDAutorun = SettingCheckBox(lOptions.Group, QStringLiteral("Automatically launch from CD (add CD autorun file)"),
                                &S::CDAutorun, fSettingGUI);
  CBTextOnly = SettingCheckBox(lOptions.Group, QStringLiteral("Text-only gallery (Thumbnails will not be visible)"),
                               &S::IndexTextOnly, fSettingGUI);
  CBSubcategoryTextOnly = SettingCheckBox(
      lOptions.Group, QStringLiteral("Text-only subcategories (Subcategory thumbnails will not be visible)"),
      &S::IndexSubcategoryTextOnly, fSettingGUI);
  for (QCheckBox *c : {CBCDAutorun, CBTextOnly, CBSubcategoryTextOnly})
    lOptions.AddWide(c);
  lLayout->addWidget(lOptions.Group);
  lLayout->addStretch(1);
  return lTab;
}

// ---- filling and changes

void TFormIndexPageAdv::FillControls()
{
  // Not const, because PrepareIndexPageAdvFill is handed the live settings further down. As a
  // reference it also shows later lines any change made during the fill.
  TKelnoSettings &s = Settings;
  SEThumbHTMLBorder->setValue(s.ThumbHTMLBorderWidth);
  SetComboRowValue(CBPageAlignment, kAlignRows, s.IndexPageAlignment);
  CBCreateIndexPages->setChecked(s.IndexCreatePages);
  CBCDAutorun->setChecked(s.CDAutorun);
  CBDisableRightClick->setChecked(s.IndexDisableRightClick);
  CBTextOnly->setChecked(s.IndexTextOnly);
  CBSubcategoryTextOnly->setChecked(s.IndexSubcategoryTextOnly);
  CBAddRSSFeed->setChecked(s.AddRSSFeed);
  EditTableWidth->setText(s.IndexPageTableWidth);
  SetUnitCombo(CBTableWidthUnit, s.IndexPageTableWidthUnit);
  BorderColor->SetGUI();
  SetComboRowValue(CBLineStyle, kLineStyleRows, s.TableBorderLineStyle);
  SECellSpacing->setValue(s.TableCellSpacing);
  SEBorderWidth->setValue(s.TableBorderWidth);
  SetComboRowValue(CBBorderStyle, kBorderStyleRows, s.TableBorderStyle);
  CBCellAutoWidth->setChecked(s.IndexPageCellAutoWidth);
  EditCellWidth->setText(s.IndexPageCellWidth);
  EditCellHeight->setText(s.IndexPageCellHeight);
  SetUnitCombo(CBCellWidthUnit, s.IndexPageCellWidthUnit);
  SetUnitCombo(CBCellHeightUnit, s.IndexPageCellHeightUnit);
  // The last argument must match the one given to GetTitleLocationComboBox in TitleLocationChange,
  // so that reading and writing the combo use the same mapping.
  SetTitleLocationComboBox(CBTitleLocation, s.ThumbnailTitleLocation, true);
  SetComboRowValue(CBThumbnailAlign, kAlignRows, s.IndexPageCellAlign);
  SetTitleTextAlignComboBox(CBTitleTextAlign, s.ThumbnailTitleTextAlign);
  SetComboRowValue(CBCellVAlign, kVAlignRows, s.IndexTableRowVAlign);
  SETitleMargin->setValue(s.IndexPageTitleMargin);
  SetComboRowValue(CBColorPattern, kColorPatternRows, s.TableColorPatern);
  BGColor->SetGUI();
  BGColor2->SetGUI();
  EditTableBackground->setText(s.TableBackground);
  CBCustomLink->setEditText(s.ThumbnailCustomLink);
  SetComboRowValue(CBLinkSource, kLinkSourceRows, s.ThumbnailLinkSource);
  SetComboRowValue(CBLinkTo, kLinkRows, s.S_TN.LinkType);
  CBLinkNonImages->setChecked(s.ThumbLinkNonImagesToOriginal);
  // Keep this before the link target is read and before SetEnabling: whatever it leaves in the
  // settings is then what the target combo shows and what the enabling is based on.
  PrepareIndexPageAdvFill(s);
  CBLinkTarget->setEditText(s.ThumbLinkTarget);
  CBAddPrintServiceLink->setChecked(s.IndexPage_AddLinkToPrintService);
  EditNoImagesText->setText(s.SubcategoriesLabelNoImages);
  // Called outright, because a control that already holds the value it is given emits no signal,
  // and its callback would not run. Being last, it works on the settings as the fill has left
  // them.
  SetEnabling();
}

// Takes one set of answers from IndexPageAdvEnabling and applies it to controls on several tabs,
// so it can be called after any stored change. It alters widgets only, and the order of its steps
// does not matter.
void TFormIndexPageAdv::SetEnabling()
{
  const TIndexPageAdvEnabling e = IndexPageAdvEnabling(Settings);
  for (QWidget *w : std::initializer_list<QWidget *>{LabelBGColor, BGColor->Edit, BGColor->Button})
    w->setEnabled(e.BackgroundColor);
  for (QWidget *w : std::initializer_list<QWidget *>{LabelBGColor2, BGColor2->Edit, BGColor2->Button})
    w->setEnabled(e.SecondBackgroundColor);
  ButtonRightClickOptions->setEnabled(e.RightClickOptions);
  // The cell spacing label follows the border controls, but its edit has a flag of its own in the
  // next step, so the number can be greyed out while the caption stays enabled. The element type
  // is written out because labels, combos and edits have no common type to deduce.
  for (QWidget *w :
       std::initializer_list<QWidget *>{LabelBorderStyle, CBBorderStyle, LabelLineStyle, CBLineStyle, LabelBorderColor,
                                        BorderColor->Edit, BorderColor->Button, LabelCellSpacing})
    w->setEnabled(e.BorderControls);
  SECellSpacing->setEnabled(e.CellSpacingEdit);
  ButtonRSSOptions->setEnabled(e.RSSOptions);
  LabelCellWidth->setEnabled(e.CellWidth);
  EditCellWidth->setEnabled(e.CellWidth);
  // The two link rows are hidden rather than greyed out, label and combo together.
  LabelCustomLink->setVisible(e.CustomLinkVisible);
  CBCustomLink->setVisible(e.CustomLinkVisible);
  LabelLinkTarget->setVisible(e.LinkTargetVisible);
  CBLinkTarget->setVisible(e.LinkTargetVisible);
  ButtonPrintServiceOptions->setEnabled(e.PrintServiceOptions);
}

// Asks the rule for the width that suits the stored line style and present width. Should it answer
// 3 for a width of 1, the box is set to 3, and the box's own handler does the rest. If the width
// already suits, nothing more happens.
void TFormIndexPageAdv::LineStyleChange()
{
  const int32_t lWidth = BorderWidthForLineStyle(Settings.TableBorderLineStyle, Settings.TableBorderWidth);
  // The comparison is with the stored width, which the box's handler then replaces; assigning
  // Settings here as well would be redundant.
  if (lWidth != Settings.TableBorderWidth)
    SEBorderWidth->setValue(lWidth); // stores it and enables
}

// Works like LineStyleChange, but for the spacing between cells. If the rule answers 0 for a
// spacing of 2, the box is set to 0 and that value is stored through the box.
void TFormIndexPageAdv::BorderStyleChange()
{
  const int32_t lSpacing = CellSpacingForBorderStyle(Settings.TableBorderStyle, Settings.TableCellSpacing);
  if (lSpacing != Settings.TableCellSpacing)
    SECellSpacing->setValue(lSpacing);
  // Needed whether or not the spacing changed, since the new border style can itself alter which
  // controls are usable. It follows the spacing step so that the rules see the final value.
  SetEnabling();
}

void TFormIndexPageAdv::TitleLocationChange()
{
  // Filling the combo also changes its index. Without this return the refill started at the end of
  // this method could be taken for a new choice by the user.
  if (fSettingGUI)
    return;
  // Starts from the stored location, so the variable holds a valid value before the combo is read
  // into it.
  TTitleLocation lLocation = Settings.ThumbnailTitleLocation;
  GetTitleLocationComboBox(CBTitleLocation, lLocation, true);
  // Goes through a function instead of assigning the setting, and the whole window is then
  // refilled, so that any other setting changed along with the location is shown too.
  SetThumbnailTitleLocation(lLocation);
  SetGUI();
}

void TFormIndexPageAdv::showEvent(QShowEvent *aEvent)
{
  TOptionWindow::showEvent(aEvent);
  // Comes after the base class call, so value changes of the thumbnail border box while the event
  // is being handled are not stored. Nothing here sets it back to false.
  fFormShown = true;
}

TFormIndexPageAdv *ShowFormIndexPageAdv(QWidget *aDesigner)
{
  return OpenOptionWindow<TFormIndexPageAdv, FormIndexPageAdv>(aDesigner);
}

// Selects the page after opening, so the requested tab wins over the General tab chosen in the
// constructor.
TFormIndexPageAdv *ShowFormIndexPageAdv(QWidget *aDesigner, TFormIndexPageAdv::TPage aPage)
{
  TFormIndexPageAdv *w = ShowFormIndexPageAdv(aDesigner);
  w->SelectPage(aPage);
  return w;
}
