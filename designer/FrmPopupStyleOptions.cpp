/*
 * Edits the popup settings and keeps controls that depend on one another in step. The constructor
 * builds three groups, FillControls loads Settings into them, and SetEnabling greys out what does
 * not apply to the current Settings. Most handlers simply store their value, even during filling.
 * The size type and the box for closing by a click check fSettingGUI first, because they do more
 * than store: one can be refused with a message, the other refills another window.
 */
#include "designer/FrmPopupStyleOptions.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "designer/GalleryStyleRules.h"
#include "designer/OptionControls.h"
#include "designer/OptionWindowRefresh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPopupStyleOptions *FormPopupStyleOptions = nullptr;

namespace {

using S = TKelnoSettings;

// Each row pairs a stored value with its caption. The same table serves to fill the list, read it
// and select in it, so a row's position need not equal the value it stands for.
const TComboRows kSizeTypeRows = {{pstAuto, "Auto"}, {pstFixed, "Fixed"}, {pstFullScreen, "Full screen"}};
const TComboRows kPositionRows = {{ppDefault, "Default"}, {ppScreenCenter, "Screen center"}};

} // namespace

TFormPopupStyleOptions::TFormPopupStyleOptions(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Popup Options"), 0)
{
  setObjectName(QStringLiteral("FormPopupStyleOptions"));
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(CreateSizeGroup());
  lLayout->addWidget(CreateCloseGroup());
  lLayout->addWidget(CreateOptionsGroup());
  lLayout->addLayout(CreateButtonRow());
}

QWidget *TFormPopupStyleOptions::CreateSizeGroup()
{
  auto *lGroup = new QGroupBox(QStringLiteral("Size and position"), this);
  auto *g = new QGridLayout(lGroup);
  CBSizeType = new QComboBox(lGroup);
  FillComboRows(CBSizeType, kSizeTypeRows);
  // Only a choice by the user goes through SizeTypeChange. Without the check, merely showing the
  // stored size type could bring up the refusal message.
  connect(CBSizeType, &QComboBox::currentIndexChanged, this, [this] {
    if (!fSettingGUI)
      RunGuarded([this] { SizeTypeChange(); });
  });
  g->addWidget(new QLabel(QStringLiteral("Size type:"), lGroup), 0, 0);
  g->addWidget(CBSizeType, 0, 1, 1, 3);
  int lColumn = 0;
  // Each entry names the members to fill in and the setting behind them. The column counter puts
  // both pairs on one grid row: width label 0, width edit 1, height label 2, height edit 3.
  for (auto [lLabel, lEdit, lCaption, lSetting] :
       {std::tuple{&LabelWidth, &EditWidth, "Width:", &S::PopupImagePageWidth},
        std::tuple{&LabelHeight, &EditHeight, "Height:", &S::PopupImagePageHeight}}) {
    *lLabel = new QLabel(QLatin1String(lCaption), lGroup);
    auto *e = new QLineEdit(lGroup);
    e->setMaximumWidth(80);
    // The member pointer is copied into the handler, which outlives the loop. Text that gives no
    // integer, such as an emptied edit, stores kDefaultPopupSize while the edit keeps showing what
    // was typed.
    connect(e, &QLineEdit::textChanged, this, [lSetting = lSetting](const QString &aText) {
      Settings.*lSetting = IntegerTextOr(aText, kDefaultPopupSize);
    });
    *lEdit = e;
    g->addWidget(*lLabel, 1, lColumn++);
    g->addWidget(e, 1, lColumn++);
  }
  CBPosition = new QComboBox(lGroup);
  FillComboRows(CBPosition, kPositionRows);
  // Connected only after the rows are in. This handler does not check fSettingGUI, so a row
  // selected while the list is being filled with rows could replace the stored position.
  connect(CBPosition, &QComboBox::currentIndexChanged, this, [this] {
    Settings.PopupPosition = TPopupPosition(ComboRowValue(CBPosition, kPositionRows, Settings.PopupPosition));
  });
  g->addWidget(new QLabel(QStringLiteral("Position:"), lGroup), 2, 0);
  g->addWidget(CBPosition, 2, 1, 1, 3);
  g->setColumnStretch(4, 1);
  return lGroup;
}

QWidget *TFormPopupStyleOptions::CreateCloseGroup()
{
  auto *lGroup = new QGroupBox(QStringLiteral("Close"), this);
  auto *g = new QGridLayout(lGroup);
  CBAddCloseLink = new QCheckBox(QStringLiteral("Add close link"), lGroup);
  // Also runs during filling. The setting is stored before SetEnabling, which works from Settings,
  // and SetEnabling reaches into the other groups, so the box must not toggle before all three
  // groups are built.
  connect(CBAddCloseLink, &QCheckBox::toggled, this, [this](bool v) {
    Settings.PopupImagePageAddCloseLink = v;
    SetEnabling();
  });
  LabelCloseText = new QLabel(QStringLiteral("Close text:"), lGroup);
  EditCloseText = new QLineEdit(lGroup);
  connect(EditCloseText, &QLineEdit::textChanged, this,
          [](const QString &aText) { Settings.PopupImagePageCloseText = aText; });
  LabelCloseButton = new QLabel(QStringLiteral("Close button image:"), lGroup);
  const TPictureField lField =
      CreatePictureField(lGroup, QStringLiteral("Select close button image"), [] { return Settings.ButtonsFolder; });
  EditCloseButton = lField.Edit;
  ButtonCloseButton = lField.Button;
  ButtonCloseButton->setToolTip(QStringLiteral("Browse for image"));
  connect(EditCloseButton, &QLineEdit::textChanged, this,
          [](const QString &aText) { Settings.PopupImagePageCloseButton = aText; });
  CBImageCloses = new QCheckBox(QStringLiteral("Clicking the image closes the popup"), lGroup);
  // This box has no setting of its own: it shows whether ImagePage.LinkType is iltCloseWindow.
  // Filling has to be skipped, or displaying the link type could rewrite it and refill the image
  // pages window.
  connect(CBImageCloses, &QCheckBox::toggled, this, [this](bool v) {
    if (fSettingGUI)
      return;
    SetEnabling();
    // The current link type is passed along with the box's state, so the result can depend on
    // both.
    Settings.ImagePage.LinkType = CloseImageLinkType(v, Settings.ImagePage.LinkType);
    RefillImagePagesWindow();
  });
  g->addWidget(CBAddCloseLink, 0, 0, 1, 3);
  g->addWidget(LabelCloseText, 1, 0);
  g->addWidget(EditCloseText, 1, 1, 1, 2);
  g->addWidget(LabelCloseButton, 2, 0);
  g->addWidget(EditCloseButton, 2, 1);
  g->addWidget(ButtonCloseButton, 2, 2);
  g->addWidget(CBImageCloses, 3, 0, 1, 3);
  g->setColumnStretch(1, 1);
  EditCloseButton->setMinimumWidth(220);
  return lGroup;
}

QWidget *TFormPopupStyleOptions::CreateOptionsGroup()
{
  auto *lGroup = new QGroupBox(QStringLiteral("Options"), this);
  auto *l = new QVBoxLayout(lGroup);
  for (auto [lBox, lCaption, lSetting] :
       {std::tuple{&CBResizable, "Resizable window", &S::PopupImagePageResizable},
        std::tuple{&CBShowStatus, "Show statusbar", &S::PopupImagePageShowStatus},
        std::tuple{&CBShowToolbar, "Show toolbar", &S::PopupImagePageToolbar},
        std::tuple{&CBSingleWindow, "Open each image in same window", &S::PopupImagePageSingleWindow}}) {
    *lBox = new QCheckBox(QLatin1String(lCaption), lGroup);
    // As with the sizes, each handler keeps its own copy of the member pointer and so stays tied
    // to one setting after the loop ends.
    connect(*lBox, &QCheckBox::toggled, this, [lSetting = lSetting](bool v) { Settings.*lSetting = v; });
    l->addWidget(*lBox);
  }
  return lGroup;
}

// Hands the chosen size type to ChoosePopupSizeType, which may refuse it, and does not store
// anything itself. Accepted or refused, the method ends by bringing the enabling in line with
// Settings.
void TFormPopupStyleOptions::SizeTypeChange()
{
  const auto lChosen = TPopupSizeType(ComboRowValue(CBSizeType, kSizeTypeRows, Settings.PopupSizeType));
  if (!ChoosePopupSizeType(lChosen)) {
    KelnoDialog(QLatin1String(kPopupFullScreenRefused), mtError, MsgDlgButtons({mbOK}));
    // The list shows what is stored.
    TFlagGuard lGuard(fSettingGUI);
    // Setting the row reports a change again, and the flag keeps that from running this method a
    // second time. If pstFixed is stored and "Full screen" is refused, the list returns to "Fixed"
    // without another message.
    SetComboRowValue(CBSizeType, kSizeTypeRows, Settings.PopupSizeType);
  }
  SetEnabling();
}

void TFormPopupStyleOptions::FillControls()
{
  const TKelnoSettings &s = Settings;
  SetComboRowValue(CBSizeType, kSizeTypeRows, s.PopupSizeType);
  SetComboRowValue(CBPosition, kPositionRows, s.PopupPosition);
  // The edits' handlers run here and parse the number back: a stored 640 becomes the text 640 and
  // is stored as 640 again.
  EditWidth->setText(QString::number(s.PopupImagePageWidth));
  EditHeight->setText(QString::number(s.PopupImagePageHeight));
  CBResizable->setChecked(s.PopupImagePageResizable);
  CBShowStatus->setChecked(s.PopupImagePageShowStatus);
  CBShowToolbar->setChecked(s.PopupImagePageToolbar);
  CBSingleWindow->setChecked(s.PopupImagePageSingleWindow);
  CBAddCloseLink->setChecked(s.PopupImagePageAddCloseLink);
  CBImageCloses->setChecked(s.ImagePage.LinkType == iltCloseWindow);
  EditCloseText->setText(s.PopupImagePageCloseText);
  EditCloseButton->setText(s.PopupImagePageCloseButton);
  // Needed even though the close link box calls it too: toggled is sent only when a box's state
  // really changes, and the size type's handler does nothing during filling.
  SetEnabling();
}

// The decisions come from PopupEnabling and depend on Settings, not on what the controls show.
void TFormPopupStyleOptions::SetEnabling()
{
  const TPopupEnabling e = PopupEnabling(Settings);
  // The element type is spelled out because labels and edits have different pointer types, from
  // which no common list type can be deduced.
  for (QWidget *w : std::initializer_list<QWidget *>{LabelWidth, EditWidth, LabelHeight, EditHeight})
    w->setEnabled(e.Size);
  CBSingleWindow->setEnabled(e.SingleWindow);
  CBResizable->setEnabled(e.ResizableAndStatusBar);
  CBShowStatus->setEnabled(e.ResizableAndStatusBar);
  CBAddCloseLink->setEnabled(e.AddCloseLink);
  for (QWidget *w : std::initializer_list<QWidget *>{LabelCloseText, EditCloseText, LabelCloseButton, EditCloseButton,
                                                     ButtonCloseButton})
    w->setEnabled(e.CloseControls);
}
