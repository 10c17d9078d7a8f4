/*
 * Builds the window that edits the navigation settings and keeps it in step with the global
 * Settings. User input runs from a control's signal to a lambda that writes Settings, often
 * through pointers to members, while FillControls goes the other way and copies Settings into the
 * controls. The flag fSettingGUI separates the two directions: handlers that check it ignore
 * signals caused by the program's own changes. Two TNavigationPart objects, one per kind of page,
 * report changes that concern the rest of the window through the callbacks installed by
 * ConnectPart. Loading a preset changes Settings first and refills the controls afterwards.
 */
#include "designer/FrmNavigation.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/PresetFolder.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/FrmFont.h"
#include "designer/FrmMain.h"
#include "designer/FrmNavigationPart.h"
#include "designer/FrmSlideShow.h"
#include "designer/GalleryStyleRules.h"
#include "designer/OptionWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFormNavigation *FormNavigation = nullptr;

namespace {

using S = TKelnoSettings;

constexpr int32_t kNavigationHelp = 1475;
constexpr int32_t kDefaultNavSpacing = 3;

// Ties a caption to the setting it edits by a pointer to member, so one loop can build and fill
// the shortcut fields. The row number is also the index into EditShortcuts, so both must keep the
// same order and length.
struct TShortcutRow {
  const char *Caption;
  QString S::*Setting;
};
constexpr TShortcutRow kShortcuts[7] = {{"First:", &S::NavShortcutFirst},
                                        {"Previous:", &S::NavShortcutPrevious},
                                        {"Next:", &S::NavShortcutNext},
                                        {"Last:", &S::NavShortcutLast},
                                        {"Index:", &S::NavShortcutIndex},
                                        {"Home:", &S::NavShortcutHome},
                                        {"Start/Stop slideshow:", &S::NavShortcutStartStop}};

TPresetFolder NavigationPresets()
{
  return TPresetFolder::FromSettings(QStringLiteral("Navigation"));
}

} // namespace

TFormNavigation::TFormNavigation(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Navigation Options"), kNavigationHelp)
{
  setObjectName(QStringLiteral("FormNavigation"));
  // The name goes in as the proposal and comes back as the answer. On Cancel it is left unchanged
  // and the result is false.
  AskPresetName = [this](QString &aName) {
    bool lOK = false;
    const QString lName = QInputDialog::getText(this, QStringLiteral("Save Preset"), QStringLiteral("Name:"),
                                                QLineEdit::Normal, aName, &lOK);
    if (lOK)
      aName = lName;
    return lOK;
  };
  PageControl = new QTabWidget(this);
  // Both parts receive fSettingGUI by reference, not a copy of its value, so that a guard set here
  // also silences the handlers inside the parts.
  IndexPage = new TNavigationPart(PageControl, true, fSettingGUI);
  ImagePages = new TNavigationPart(PageControl, false, fSettingGUI);
  PageControl->addTab(IndexPage->Tab, QStringLiteral("Index page"));
  PageControl->addTab(ImagePages->Tab, QStringLiteral("Image pages"));
  PageControl->addTab(CreateAccessibilityTab(), QStringLiteral("Accessiblity"));
  PageControl->addTab(CreateOptionsTab(), QStringLiteral("Options"));
  PageControl->setCurrentIndex(0);
  ConnectPart(IndexPage, ImagePages);
  ConnectPart(ImagePages, IndexPage);
  // Connected after the tabs are added and the first one is chosen, so building the window doesn't
  // trigger a refill. Later tab changes refill the controls from Settings.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (!fSettingGUI)
      SetGUI();
  });
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(CreatePresetRow());
  lLayout->addWidget(PageControl);
  lLayout->addLayout(CreateButtonRow());
  FillPresetList();
}

QWidget *TFormNavigation::CreatePresetRow()
{
  auto *lRow = new QWidget(this);
  auto *l = new QHBoxLayout(lRow);
  l->setContentsMargins(0, 0, 0, 0);
  CBPresets = new QComboBox(lRow);
  CBPresets->setMinimumWidth(220);
  ButtonSavePreset = new QToolButton(lRow);
  ButtonSavePreset->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  ButtonSavePreset->setToolTip(QStringLiteral("Save preset as..."));
  // The clicked signal doesn't tell which keys were held, so eventFilter picks them up from the
  // mouse release, which it sees before the button turns it into a click.
  ButtonSavePreset->installEventFilter(this);
  ButtonDeletePreset = new QToolButton(lRow);
  ButtonDeletePreset->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  ButtonDeletePreset->setToolTip(QStringLiteral("Delete preset"));
  l->addWidget(new QLabel(QStringLiteral("Presets:"), lRow));
  l->addWidget(CBPresets);
  l->addWidget(ButtonSavePreset);
  l->addWidget(ButtonDeletePreset);
  l->addStretch(1);
  // textActivated is sent when the user picks an entry, not when the code changes the index, so
  // FillPresetList can reselect a name without loading that preset.
  connect(CBPresets, &QComboBox::textActivated, this, [this](const QString &aName) {
    if (!fSettingGUI)
      RunGuarded([this, aName] { PresetChosen(aName); });
  });
  connect(ButtonSavePreset, &QToolButton::clicked, this, [this] { RunGuarded([this] { SavePreset(); }); });
  connect(ButtonDeletePreset, &QToolButton::clicked, this, [this] { RunGuarded([this] { DeletePreset(); }); });
  return lRow;
}

QWidget *TFormNavigation::CreateAccessibilityTab()
{
  auto *lTab = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lTab);
  auto *lGroup = new QGroupBox(QStringLiteral("Shortcut keys"), lTab);
  auto *g = new QGridLayout(lGroup);
  CBUseShortcutKeys = new QCheckBox(QStringLiteral("Enable shortcut keys"), lGroup);
  connect(CBUseShortcutKeys, &QCheckBox::toggled, this, [this](bool v) {
    if (fSettingGUI)
      return;
    Settings.NavUseShortcutKeys = v;
    // The setting is written first because SetShortcutEnabling reads it from Settings, not from
    // the check box.
    SetShortcutEnabling();
  });
  g->addWidget(CBUseShortcutKeys, 0, 0, 1, 3);
  for (int i = 0; i < 7; ++i) {
    auto *lLabel = new QLabel(QLatin1String(kShortcuts[i].Caption), lGroup);
    auto *lAlt = new QLabel(QStringLiteral("Alt +"), lGroup);
    auto *e = new QLineEdit(lGroup);
    e->setMaxLength(1);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    // The pointer to member is captured by value, as the loop variable is gone by the time the
    // text changes. For i = 2 the handler writes NavShortcutNext.
    connect(e, &QLineEdit::textChanged, this, [this, lSetting = kShortcuts[i].Setting](const QString &aText) {
      if (!fSettingGUI)
        Settings.*lSetting = aText;
    });
    EditShortcuts[i] = e;
    // The labels are collected so that SetShortcutEnabling can grey them together with the fields.
    fShortcutLabels << lLabel << lAlt;
    g->addWidget(lLabel, i + 1, 0);
    g->addWidget(lAlt, i + 1, 1);
    g->addWidget(e, i + 1, 2);
  }
  g->setColumnStretch(3, 1);
  lLayout->addWidget(lGroup);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormNavigation::CreateOptionsTab()
{
  auto *lTab = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lTab);
  ButtonEditFonts = new QPushButton(QStringLiteral("Edit fonts..."), lTab);
  ButtonEditFonts->setAutoDefault(false);
  connect(ButtonEditFonts, &QPushButton::clicked, this, [this] { OpenOptionWindow<TFormFont, FormFont>(this); });
  lLayout->addWidget(ButtonEditFonts, 0, Qt::AlignLeft);

  // Off and On point at the window's own button fields, so the loop below can create the buttons
  // and assign them. Setting is true when the On button is chosen.
  struct TRadioPair {
    const char *Group;
    QRadioButton **Off;
    QRadioButton **On;
    const char *OnCaption;
    bool S::*Setting;
  };
  const TRadioPair lPairs[] = {
      {"Disabled buttons", &RBDisabledButtonsHide, &RBDisabledButtonsSpacer, "Replace with spacer",
       &S::NavUseSpacerWhenDisabled},
      {"Disabled text", &RBDisabledTextHide, &RBDisabledTextShow, "Show disabled", &S::NavTextShowWhenDisabled}};
  for (const TRadioPair &p : lPairs) {
    auto *lGroup = new QGroupBox(QLatin1String(p.Group), lTab);
    auto *g = new QGridLayout(lGroup);
    *p.Off = new QRadioButton(QStringLiteral("Hide"), lGroup);
    *p.On = new QRadioButton(QLatin1String(p.OnCaption), lGroup);
    g->addWidget(*p.Off, 0, 0, 1, 3);
    g->addWidget(*p.On, 1, 0, 1, 3);
    // Connecting the On button is enough: radio buttons with the same parent exclude each other,
    // so choosing "Hide" switches this one off and the handler stores false. Each pair has a group
    // box of its own, which keeps the two choices independent.
    connect(*p.On, &QRadioButton::toggled, this, [this, lSetting = p.Setting](bool v) {
      if (fSettingGUI)
        return;
      Settings.*lSetting = v;
      SetOptionsEnabling();
    });
    // The colour row belongs to the disabled text alone; SetOptionsEnabling greys it while that
    // text is hidden.
    if (p.Setting == &S::NavTextShowWhenDisabled) {
      LabelDisabledColor = new QLabel(QStringLiteral("Disabled color:"), lGroup);
      DisabledColor = new TColorEditPair(lGroup, &S::NavTextDisabledColor, fSettingGUI);
      g->addWidget(LabelDisabledColor, 2, 0);
      g->addWidget(DisabledColor->Edit, 2, 1);
      g->addWidget(DisabledColor->Button, 2, 2);
      g->setColumnStretch(3, 1);
    }
    lLayout->addWidget(lGroup);
  }
  auto *lLayoutGroup = new QGroupBox(QStringLiteral("Navigation layout"), lTab);
  auto *h = new QHBoxLayout(lLayoutGroup);
  EditSpacing = new QLineEdit(lLayoutGroup);
  EditSpacing->setMaximumWidth(80);
  // Unlike its neighbours this handler doesn't look at fSettingGUI, so it also runs when
  // FillControls sets the text, with the number that was just read from Settings.
  connect(EditSpacing, &QLineEdit::textChanged, this,
          [](const QString &aText) { Settings.NavSpacing = IntegerTextOr(aText, kDefaultNavSpacing); });
  h->addWidget(new QLabel(QStringLiteral("Spacing:"), lLayoutGroup));
  h->addWidget(EditSpacing);
  h->addStretch(1);
  lLayout->addWidget(lLayoutGroup);
  lLayout->addStretch(1);
  return lTab;
}

// Called once for each part with the other as aOther. The languages and the Twitter account are
// shared by both kinds of page, so a change in one part has to be shown in the other too.
void TFormNavigation::ConnectPart(TNavigationPart *aPart, TNavigationPart *aOther)
{
  aPart->OnRefill = [this] { SetGUI(); };
  aPart->OnItemChecked = [this, aPart](const TNavigationItem &aItem, bool aChecked) {
    RunGuarded([&] { ItemChecked(aPart, aItem, aChecked); });
  };
  aPart->OnLanguageChosen = [this, aOther](TSocialService aService, int aRow) {
    LanguageChosen(aOther, aService, aRow);
  };
  aPart->OnTwitterAccountChanged = [this, aOther](const QString &aAccount) {
    {
      // Without the guard the other part would report the new text as a change of its own and call
      // back here.
      TFlagGuard lGuard(fSettingGUI);
      aOther->EditTwitterAccount->setText(aAccount);
    }
    Settings.IndexNavTwitterAccount = aAccount;
  };
}

// Stores a ticked or unticked item. Most items write their switch directly; the slide show's
// start/stop item goes through SetSlideShowStartStop, which may ask a question and returns the
// state that really applies.
void TFormNavigation::ItemChecked(TNavigationPart *aPart, const TNavigationItem &aItem, bool aChecked)
{
  if (aItem.Switch != &S::SlideShowAddStartStop) {
    Settings.*aItem.Switch = aChecked;
    return;
  }
  const bool lChecked = SetSlideShowStartStop(aChecked, [] {
    return KelnoDialog(QLatin1String(kAddSlideShowQuestion), mtConfirmation, MsgDlgButtons({mbYes, mbNo})) == mrYes;
  });
  // The row already shows what the user clicked. If aChecked is true but the result is false, the
  // tick is taken back here, under the guard so that the correction doesn't arrive as another
  // click.
  if (lChecked != aChecked) {
    TFlagGuard lGuard(fSettingGUI);
    aPart->SetItemChecked(aItem, lChecked);
  }
  // Passes the slide show option on to the main window's check box, provided that window and its
  // box exist.
  if (lChecked && aChecked && Settings.AddSlideShow)
    if (TFormKelnoMain *lDesigner = FormKelnoMainWindow(); lDesigner && lDesigner->CBAddSlideShow)
      lDesigner->CBAddSlideShow->setChecked(true);
  if (FormSlideShow)
    FormSlideShow->SetGUI();
}

// The same row number fits both parts because their lists are built from the same names for the
// service. Settings gets the language code that belongs to the row, not the row itself.
void TFormNavigation::LanguageChosen(TNavigationPart *aOther, TSocialService aService, int aRow)
{
  {
    TFlagGuard lGuard(fSettingGUI);
    aOther->Languages[aService]->setCurrentIndex(aRow);
  }
  Settings.*SocialLanguageSetting(aService) = SocialLanguageCode(aService, aRow);
}

void TFormNavigation::SetShowImagePagesTab(bool aShowImagePagesTab)
{
  // The numbers follow the order of the addTab calls in the constructor.
  PageControl->setCurrentIndex(aShowImagePagesTab ? 1 : 0);
}

void TFormNavigation::showEvent(QShowEvent *aEvent)
{
  {
    // Selects the second row of both lists, as rows count from 0. The guard keeps each selection
    // from asking for a refill of the whole window.
    TFlagGuard lGuard(fSettingGUI);
    IndexPage->SelectRow(1);
    ImagePages->SelectRow(1);
  }
  TOptionWindow::showEvent(aEvent);
}

// Copies Settings into the controls of all tabs, visible or not. The two enabling methods are
// called directly, since a check box or radio button whose state doesn't change sends no toggled
// signal.
void TFormNavigation::FillControls()
{
  const TKelnoSettings &s = Settings;
  IndexPage->SetGUI();
  ImagePages->SetGUI();
  CBUseShortcutKeys->setChecked(s.NavUseShortcutKeys);
  for (int i = 0; i < 7; ++i)
    EditShortcuts[i]->setText(s.*kShortcuts[i].Setting);
  SetShortcutEnabling();
  EditSpacing->setText(QString::number(s.NavSpacing));
  (s.NavUseSpacerWhenDisabled ? RBDisabledButtonsSpacer : RBDisabledButtonsHide)->setChecked(true);
  (s.NavTextShowWhenDisabled ? RBDisabledTextShow : RBDisabledTextHide)->setChecked(true);
  DisabledColor->SetGUI();
  SetOptionsEnabling();
}

void TFormNavigation::SetShortcutEnabling()
{
  const bool lOn = Settings.NavUseShortcutKeys;
  for (QLineEdit *e : EditShortcuts)
    e->setEnabled(lOn);
  for (QWidget *w : fShortcutLabels)
    w->setEnabled(lOn);
}

// Greys the colour controls without touching the stored colour, so it is still there when the text
// is shown again.
void TFormNavigation::SetOptionsEnabling()
{
  const bool lOn = Settings.NavTextShowWhenDisabled;
  for (QWidget *w : std::initializer_list<QWidget *>{LabelDisabledColor, DisabledColor->Edit, DisabledColor->Button})
    w->setEnabled(lOn);
}

// ---- presets

bool TFormNavigation::eventFilter(QObject *aWatched, QEvent *aEvent)
{
  // Saving acts on the release: the keys held then choose the proposed name.
  if (aWatched == ButtonSavePreset && aEvent->type() == QEvent::MouseButtonRelease)
    fSaveModifiers = static_cast<QMouseEvent *>(aEvent)->modifiers();
  return TOptionWindow::eventFilter(aWatched, aEvent);
}

// Rereads the preset names and keeps the current choice by name, since its row may have moved. A
// name that is gone gives -1 and leaves nothing selected. Delete is enabled only if the user has a
// file for the selected name.
void TFormNavigation::FillPresetList()
{
  TFlagGuard lGuard(fSettingGUI);
  // Must be read before clear, which empties the current text.
  const QString lCurrent = CBPresets->currentText();
  const TPresetFolder lPresets = NavigationPresets();
  CBPresets->clear();
  CBPresets->addItems(lPresets.Names());
  CBPresets->setCurrentIndex(CBPresets->findText(lCurrent));
  ButtonDeletePreset->setEnabled(lPresets.UserFileExists(CBPresets->currentText()));
}

// Loads the chosen preset into Settings and refreshes this window and, if open, the slide show
// window. A name without a file changes nothing but the state of the delete button.
void TFormNavigation::PresetChosen(const QString &aName)
{
  const TPresetFolder lPresets = NavigationPresets();
  ButtonDeletePreset->setEnabled(lPresets.UserFileExists(aName));
  const QString lFile = lPresets.FileOf(aName);
  if (lFile.isEmpty())
    return;
  OpenNavigationPreset(lFile);
  SetGUI();
  if (FormSlideShow)
    FormSlideShow->SetGUI();
}

void TFormNavigation::SavePreset()
{
  // The keys are taken and cleared at once, so they count for one save. A click made with the
  // keyboard sends no mouse release and therefore proposes "Untitled".
  const Qt::KeyboardModifiers lModifiers = fSaveModifiers;
  fSaveModifiers = Qt::NoModifier;
  // The comparison is exact: Ctrl alone proposes the current preset's name, while Ctrl+Shift, or
  // Ctrl with nothing selected, proposes "Untitled".
  QString lName = lModifiers == Qt::ControlModifier && !CBPresets->currentText().isEmpty() ? CBPresets->currentText()
                                                                                           : QStringLiteral("Untitled");
  if (!AskPresetName(lName))
    return;
  SaveNavigationPreset(NavigationPresets().FileToSave(lName));
  // The refill reselects the preset that was current before, so the new name is selected
  // afterwards. The delete button is set again for the same reason, as its state was worked out
  // for the old name.
  FillPresetList();
  TFlagGuard lGuard(fSettingGUI);
  CBPresets->setCurrentIndex(CBPresets->findText(lName));
  ButtonDeletePreset->setEnabled(true);
}

// Deletes the selected preset after a question; any answer other than Yes keeps it.
void TFormNavigation::DeletePreset()
{
  const QString lName = CBPresets->currentText();
  if (lName.isEmpty())
    return;
  if (KelnoDialog(QStringLiteral("Are you sure you want to delete the \"%1\" preset?").arg(lName), mtConfirmation,
                  MsgDlgButtons({mbYes, mbNo}))
      != mrYes)
    return;
  NavigationPresets().Delete(lName, false);
  {
    TFlagGuard lGuard(fSettingGUI);
    // Drops the selection before the refill. FillPresetList restores the choice by name and would
    // otherwise select this name again if the list still contains it.
    CBPresets->setCurrentIndex(-1);
  }
  FillPresetList();
}

TFormNavigation *ShowFormNavigation(QWidget *aDesigner, bool aShowImagePagesTab)
{
  TFormNavigation *w = OpenOptionWindow<TFormNavigation, FormNavigation>(aDesigner);
  // Set after opening, because the tabs belong to the window. If this changes the tab,
  // currentChanged refills the controls.
  w->SetShowImagePagesTab(aShowImagePagesTab);
  return w;
}
