/*
 * Builds a five-tab option window whose controls edit the global Settings in place. The
 * constructor creates the controls tab by tab, FillControls later copies Settings into them, and
 * user changes travel back through small handlers, many of them made by helpers that receive a
 * pointer to the setting. The fSettingGUI flag tells a fill from a user's edit, and fFormShown
 * holds back the border spin box until the first show. SetEnabling works out from Settings, not
 * from the widgets, what is visible or greyed out, so a handler has to store its value before
 * calling it.
 */
#include "designer/FrmImagePagesAdv.h"

#include "core/DesignerServices.h"
#include "core/Globals.h"
#include "designer/FrmIndexPageAdv.h"
#include "designer/FrmOnlinePrintService.h"
#include "designer/FrmPageProtectionOptions.h"
#include "designer/FrmRSSFeedOptions.h"
#include "designer/FrmTitles.h"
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

// Also used as a template argument of OpenOptionWindow, which is why it has to stay a variable
// with static storage and cannot become a local or a member.
TFormImagePagesAdv *FormImagePagesAdv = nullptr;

namespace {

using S = TKelnoSettings;

constexpr int32_t kImagePagesAdvHelp = 1550;

// Each row ties a setting's value to its caption. The same table builds the combo in
// CreateLayoutTab and finds the row to show in FillControls, so both calls must be given the same
// one.
const TComboRows kAlignRows = {{haDefault, "Default"}, {haLeft, "Left"}, {haCenter, "Center"}, {haRight, "Right"}};
const TComboRows kLinkRows = {{iltNone, "[None]"},
                              {iltNextImage, "Next image"},
                              {iltNextImageLastIndex, "Next image (last image links to index page)"},
                              {iltIndex, "Index page"},
                              {iltOriginalFile, "Original image"},
                              {iltCloseWindow, "Close window"},
                              {iltCustomLink, "Custom link"}};

} // namespace

// All five Create methods have to run here before anything calls FillControls or SetEnabling,
// because those two use controls from every tab without testing for null. The button row is added
// last and so ends up below the tabs.
TFormImagePagesAdv::TFormImagePagesAdv(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Advanced Image Pages Options"), kImagePagesAdvHelp)
{
  setObjectName(QStringLiteral("FormImagePagesAdv"));
  PageControl = new QTabWidget(this);
  PageControl->addTab(CreateGeneralTab(), QStringLiteral("General"));
  PageControl->addTab(CreateLayoutTab(), QStringLiteral("Layout"));
  PageControl->addTab(CreateLinksTab(), QStringLiteral("Image Links"));
  PageControl->addTab(CreateMoviesTab(), QStringLiteral("Movies"));
  PageControl->addTab(CreateOtherTab(), QStringLiteral("Other"));
  PageControl->setCurrentIndex(0);
  SetHelpTabs(PageControl);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(PageControl);
  KeepCaptionWhole(PageControl);
  lLayout->addLayout(CreateButtonRow());
}

// ---- tabs

QWidget *TFormImagePagesAdv::CreateGeneralTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 15100);
  // NewHelpTab hands back the layout, not the page. The page is the widget that the layout sits
  // on, and it is what the constructor adds as a tab.
  QWidget *lTab = lLayout->parentWidget();
  // Captures only the window, so it can be made before the controls it will touch exist. It must
  // not run until the last tab is built, since SetEnabling also reaches into the link, movie and
  // size controls.
  const TAfterChange lEnabling = [this] { SetEnabling(); };
  CBCreateImagePages = SettingCheckBox(lTab, QStringLiteral("Create image pages"), &S::ImagePagesCreate, fSettingGUI);
  CBCreateImagePages->setToolTip(QStringLiteral("Unselect if you do not want image pages to be created"));
  lLayout->addWidget(CBCreateImagePages);

  TGroupGrid lSecurity(lTab, QStringLiteral("Security"));
  // Gets the lEnabling callback because the button beside it is switched by SetEnabling. Boxes
  // that no other control depends on, such as the preload box, are made without one.
  CBDisableRightClick = SettingCheckBox(lSecurity.Group, QStringLiteral("Disable right clicking"),
                                        &S::DisableRightClick, fSettingGUI, lEnabling);
  ButtonRightClickOptions = OptionsButton(lSecurity.Group, [] { ShowFormPageProtectionOptions(); });
  lSecurity.Add(QString(), {CBDisableRightClick, ButtonRightClickOptions});
  lLayout->addWidget(lSecurity.Group);

  TGroupGrid lOptions(lTab, QStringLiteral("Options"));
  CBDisableIEImageToolBar = SettingCheckBox(lOptions.Group, QStringLiteral("Disable Internet Explorer image toolbar"),
                                            &S::DisableIEImageToolBar, fSettingGUI);
  CBPreloadImages =
      SettingCheckBox(lOptions.Group, QStringLiteral("Preload next image"), &S::PreloadImages, fSettingGUI);
  lOptions.AddWide(CBDisableIEImageToolBar);
  lOptions.AddWide(CBPreloadImages);
  lLayout->addWidget(lOptions.Group);

  TGroupGrid lRSS(lTab, QStringLiteral("RSS Feed"));
  CBAddRSSFeed =
      SettingCheckBox(lRSS.Group, QStringLiteral("Add RSS feed"), &S::AddRSSFeedToImagePage, fSettingGUI, lEnabling);
  ButtonRSSOptions = OptionsButton(lRSS.Group, [] { ShowFormRSSFeedOptions(); });
  lRSS.AddWidgets({RSSPicture(lRSS.Group), CBAddRSSFeed, ButtonRSSOptions});
  lLayout->addWidget(lRSS.Group);
  // Takes up the spare height, so that the groups stay together at the top of the page.
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormImagePagesAdv::CreateLayoutTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 15150);
  QWidget *lTab = lLayout->parentWidget();
  TGroupGrid lPage(lTab, QStringLiteral("Page layout"));
  CBPageAlignment = SettingRowsCombo(lPage.Group, kAlignRows, &S::ImagePageAlignment, fSettingGUI);
  lPage.Add(QStringLiteral("Page alignment:"), {CBPageAlignment});
  SEImageHTMLBorder = new QSpinBox(lPage.Group);
  // QSpinBox clamps to this range: a stored width of 250 is shown as 100. The test in the handler
  // below keeps that clamped number from replacing the stored 250 while fSettingGUI is on or
  // before the window has been shown.
  SEImageHTMLBorder->setRange(0, 100);
  // Stored only once the window has shown the setting.
  connect(SEImageHTMLBorder, &QSpinBox::valueChanged, this, [this](int v) {
    if (!fSettingGUI && fFormShown)
      Settings.ImageHTMLBorderWidth = v;
  });
  lPage.Add(QStringLiteral("Image HTML border:"), {SEImageHTMLBorder});
  lLayout->addWidget(lPage.Group);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormImagePagesAdv::CreateLinksTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 15200);
  QWidget *lTab = lLayout->parentWidget();
  TGroupGrid lLinks(lTab, QStringLiteral("Links"));
  // The setting lies inside the nested ImagePage record, which a pointer to a member of
  // TKelnoSettings cannot reach, so a lambda stores it. It receives the row's enum value as an
  // integer and casts it back. LinkChange follows as the after-change step.
  CBLinkTo = SettingRowsComboRaw(
      lLinks.Group, kLinkRows, [](int32_t v) { Settings.ImagePage.LinkType = TImageLinkType(v); }, fSettingGUI,
      [this] { LinkChange(); });
  lLinks.Add(QStringLiteral("Link images to:"), {CBLinkTo});
  CBLinkTarget = LinkTargetCombo(lLinks.Group, &S::ImageLinkTarget, fSettingGUI);
  // Add returns the caption label. It is kept so that SetEnabling can hide the label together with
  // its combo; otherwise a caption would be left standing alone.
  LabelLinkTarget = lLinks.Add(QStringLiteral("Link target:"), {CBLinkTarget});
  CBCustomLink = CustomLinkCombo(lLinks.Group, &S::ImageCustomLink, fSettingGUI);
  LabelCustomLink = lLinks.Add(QStringLiteral("Custom link:"), {CBCustomLink});
  CBLinkNonImages =
      SettingCheckBox(lLinks.Group, QStringLiteral("Link non-images (movies, links) to the original files"),
                      &S::ImageLinkNonImagesToOriginal, fSettingGUI);
  lLinks.AddWide(CBLinkNonImages);
  lLayout->addWidget(lLinks.Group);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormImagePagesAdv::CreateMoviesTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 15300);
  QWidget *lTab = lLayout->parentWidget();
  // Placed outside the player group and given a callback, because SetEnabling switches the three
  // player boxes below according to the stored settings.
  CBEmbedMovies = SettingCheckBox(lTab, QStringLiteral("Embed movies in webpage"), &S::ImagePageEmbedMovies,
                                  fSettingGUI, [this] { SetEnabling(); });
  lLayout->addWidget(CBEmbedMovies);
  TGroupGrid lPlayer(lTab, QStringLiteral("Embedded player options"));
  CBMovieAutostart =
      SettingCheckBox(lPlayer.Group, QStringLiteral("Auto-start"), &S::ImagePageMovieAutostart, fSettingGUI);
  CBMovieShowControls =
      SettingCheckBox(lPlayer.Group, QStringLiteral("Show controls"), &S::ImagePageMovieShowControls, fSettingGUI);
  CBMovieFitToSize =
      SettingCheckBox(lPlayer.Group, QStringLiteral("Fit movie to player"), &S::ImagePageMovieFitToSize, fSettingGUI);
  for (QCheckBox *c : {CBMovieAutostart, CBMovieShowControls, CBMovieFitToSize})
    lPlayer.AddWide(c);
  lLayout->addWidget(lPlayer.Group);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormImagePagesAdv::CreateOtherTab()
{
  QVBoxLayout *lLayout = NewHelpTab(this, 15400);
  QWidget *lTab = lLayout->parentWidget();
  TGroupGrid lSize(lTab, QStringLiteral("Image size information"));
  CBAddSizeInfo = SettingCheckBox(lSize.Group, QStringLiteral("Set image size information (not recommended)"),
                                  &S::IsAddHTMLSizeInfo, fSettingGUI, [this] { SetEnabling(); });
  lSize.AddWide(CBAddSizeInfo);
  // Both store at every change; the height may ask about a percentage.
  EditWidth = new QLineEdit(lSize.Group);
  SetEditColumns(EditWidth, 10);
  // Has no fSettingGUI test, so the setText call in FillControls also passes through here and
  // writes the text to Settings.
  connect(EditWidth, &QLineEdit::textChanged, this, [](const QString &aText) { Settings.ImageWidth = aText; });
  LabelWidth = lSize.Add(QStringLiteral("Width:"), {EditWidth});
  EditHeight = new QLineEdit(lSize.Group);
  SetEditColumns(EditHeight, 10);
  // Goes through a method rather than a plain assignment, because storing a height can have
  // consequences for other settings and windows, and needs the window's fPercentageQuestionAsked
  // flag.
  connect(EditHeight, &QLineEdit::textChanged, this, [this](const QString &aText) { HeightChange(aText); });
  LabelHeight = lSize.Add(QStringLiteral("Height:"), {EditHeight});
  auto *lNote = new QLabel(QStringLiteral("Not recommended: Use the image resize option on the Images Tab in the Zed "
                                          "Ired Ozizize window instead."),
                           lSize.Group);
  lNote->setWordWrap(true);
  lSize.AddWide(lNote);
  lLayout->addWidget(lSize.Group);

  TGroupGrid lPrint(lTab, QStringLiteral("Online Print Service"));
  // Kept so that showEvent can hide or show the group as a whole, title and contents together.
  GroupPrintService = lPrint.Group;
  CBAddPrintServiceLink = SettingCheckBox(lPrint.Group, QStringLiteral("Add link to online photo printing service"),
                                          &S::ImagePage_AddLinkToPrintService, fSettingGUI);
  ButtonPrintServiceOptions = OptionsButton(lPrint.Group, [] { ShowFormOnlinePrintService(); });
  lPrint.Add(QString(), {CBAddPrintServiceLink, ButtonPrintServiceOptions});
  lLayout->addWidget(lPrint.Group);
  lLayout->addStretch(1);
  return lTab;
}

// ---- filling and changes

void TFormImagePagesAdv::FillControls()
{
  // A reference, not a copy: if a handler changes Settings during the fill, the lines after it
  // read the changed values.
  const TKelnoSettings &s = Settings;
  CBCreateImagePages->setChecked(s.ImagePagesCreate);
  SetComboRowValue(CBPageAlignment, kAlignRows, s.ImagePageAlignment);
  SEImageHTMLBorder->setValue(s.ImageHTMLBorderWidth);
  CBPreloadImages->setChecked(s.PreloadImages);
  CBDisableIEImageToolBar->setChecked(s.DisableIEImageToolBar);
  CBDisableRightClick->setChecked(s.DisableRightClick);
  CBAddRSSFeed->setChecked(s.AddRSSFeedToImagePage);
  SetComboRowValue(CBLinkTo, kLinkRows, s.ImagePage.LinkType);
  // setEditText puts the stored text in the edit part of the combo, so a link that is not among
  // the list entries is still shown as it stands.
  CBCustomLink->setEditText(s.ImageCustomLink);
  CBLinkTarget->setEditText(s.ImageLinkTarget);
  CBLinkNonImages->setChecked(s.ImageLinkNonImagesToOriginal);
  CBEmbedMovies->setChecked(s.ImagePageEmbedMovies);
  CBMovieAutostart->setChecked(s.ImagePageMovieAutostart);
  CBMovieShowControls->setChecked(s.ImagePageMovieShowControls);
  CBMovieFitToSize->setChecked(s.ImagePageMovieFitToSize);
  CBAddPrintServiceLink->setChecked(s.ImagePage_AddLinkToPrintService);
  CBAddSizeInfo->setChecked(s.IsAddHTMLSizeInfo);
  // Copies: a percentage question while filling may change both settings.
  const QString lHeight = s.ImageHeight;
  const QString lWidth = s.ImageWidth;
  // setText emits textChanged before it returns, so HeightChange has finished, with any question
  // it asks, before the width is filled. If the box already holds the same text, no signal is sent
  // and HeightChange does not run.
  EditHeight->setText(lHeight);
  EditWidth->setText(lWidth);
  // Called outright, because Qt sends no change signal when a control is given the value it
  // already has, so the callbacks cannot be relied on to bring the enabling up to date. It comes
  // last so that it sees what the height question may have changed.
  SetEnabling();
}

// Applies the answer of ImagePagesAdvEnabling to the widgets. The two link rows are hidden when
// they do not apply, while the other dependent controls stay visible and are greyed out.
void TFormImagePagesAdv::SetEnabling()
{
  const TImagePagesAdvEnabling e = ImagePagesAdvEnabling(Settings);
  LabelLinkTarget->setVisible(e.LinkTargetVisible);
  CBLinkTarget->setVisible(e.LinkTargetVisible);
  LabelCustomLink->setVisible(e.CustomLinkVisible);
  CBCustomLink->setVisible(e.CustomLinkVisible);
  for (QWidget *w : std::initializer_list<QWidget *>{CBMovieAutostart, CBMovieShowControls, CBMovieFitToSize})
    w->setEnabled(e.MovieOptions);
  // The element type is spelled out because the list mixes QLabel and QLineEdit pointers, from
  // which no common type would be deduced.
  for (QWidget *w : std::initializer_list<QWidget *>{LabelWidth, EditWidth, LabelHeight, EditHeight})
    w->setEnabled(e.SizeControls);
  ButtonRightClickOptions->setEnabled(e.RightClickOptions);
  ButtonRSSOptions->setEnabled(e.RSSOptions);
}

// Runs after a new link type has been stored. The index page options window is refreshed as well
// if it is open; its pointer is null while it is closed.
void TFormImagePagesAdv::LinkChange()
{
  SetEnabling();
  if (FormIndexPageAdv)
    FormIndexPageAdv->SetGUI();
}

void TFormImagePagesAdv::HeightChange(const QString &aText)
{
  // The flag belongs to the window object, so each new window starts with it false.
  switch (StoreImageHeight(aText, fPercentageQuestionAsked)) {
  case TImageHeightAnswer::TitleCleared:
    // A title setting was cleared along with the height change, so the windows that may be showing
    // the old title are refreshed, each only if it exists.
    if (FormKelnoMain)
      FormKelnoMain->SetGUI();
    if (FormTitles)
      FormTitles->SetGUI();
    break;
  // Clearing a box that still holds text emits textChanged again, so HeightChange is entered a
  // second time with an empty string, inside this call. With "50%" in the box, the inner call
  // passes "" to StoreImageHeight and then the outer one ends.
  case TImageHeightAnswer::HeightCleared: EditHeight->clear(); break;
  default: break;
  }
}

void TFormImagePagesAdv::showEvent(QShowEvent *aEvent)
{
  // Decided at each show; FillControls and SetEnabling leave the group's visibility alone.
  GroupPrintService->setVisible(Settings.PrintServiceVisible);
  TOptionWindow::showEvent(aEvent);
  // Set after the base class has handled the event, so a value change of the border box during
  // that handling is not stored. It is not set back to false here, so later shows do not block
  // storing.
  fFormShown = true;
}

TFormImagePagesAdv *ShowFormImagePagesAdv(QWidget *aDesigner)
{
  return OpenOptionWindow<TFormImagePagesAdv, FormImagePagesAdv>(aDesigner);
}
