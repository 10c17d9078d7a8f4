/*
 * Lets the user edit the settings of a framed gallery on three tabs, and decides which style
 * window belongs to the current gallery style. FillControls loads Settings into the controls, and
 * their handlers write changes straight back. Some handlers also run during filling and merely
 * store the value just loaded; those where that could do harm or start a check are held back by
 * fSettingGUI. SetEnabling then derives the usable controls from Settings. The two functions at
 * the end open the window that fits the style and close those that do not.
 */
#include "designer/FrmGalleryStyle.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "designer/FrmPopupStyleOptions.h"
#include "designer/GalleryStyleRules.h"
#include "designer/OptionWindows.h"
#include "generator/PreRunChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TFormGalleryStyle *FormGalleryStyle = nullptr;

namespace {

using S = TKelnoSettings;

constexpr int32_t kGalleryStyleHelp = 6300;

// The items go in before the caller connects a handler. Adding the first item moves the box to row
// 0, and a handler connected earlier would store that row as if the user had picked it.
QComboBox *ListCombo(QWidget *aParent, const QStringList &aItems)
{
  auto *c = new QComboBox(aParent);
  c->addItems(aItems);
  return c;
}

} // namespace

TFormGalleryStyle::TFormGalleryStyle(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Frames Options"), kGalleryStyleHelp)
{
  setObjectName(QStringLiteral("FormGalleryStyle"));
  PageControl = new QTabWidget(this);
  // The General tab has to be built before Dynamics: it creates CBHideScrollbar, which
  // CreateDynamicsTab connects and which would still be null in the other order.
  PageControl->addTab(CreateGeneralTab(), QStringLiteral("General"));
  PageControl->addTab(CreateDynamicsTab(), QStringLiteral("Dynamics"));
  PageControl->addTab(CreateHTMLTab(), QStringLiteral("HTML"));
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(PageControl);
  lLayout->addLayout(CreateButtonRow());
}

QWidget *TFormGalleryStyle::CreateGeneralTab()
{
  auto *lTab = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lTab);
  auto *lSizes = new QGroupBox(QStringLiteral("Frame size and margins"), lTab);
  auto *g = new QGridLayout(lSizes);
  int lRow = 0;
  for (auto [lEdit, lCaption, lSetting] : {std::tuple{&EditMarginWidth, "Margin width:", &S::FrameMarginWidth},
                                           std::tuple{&EditMarginHeight, "Margin height:", &S::FrameMarginHeight}}) {
    auto *e = new QLineEdit(lSizes);
    e->setMaximumWidth(80);
    // Also runs while the window is being filled, where it stores the same number again. Text that
    // gives no integer, such as an emptied field, stores kDefaultFrameMargin, and the field keeps
    // what was typed.
    connect(e, &QLineEdit::textChanged, this, [lSetting = lSetting](const QString &aText) {
      Settings.*lSetting = IntegerTextOr(aText, kDefaultFrameMargin);
    });
    *lEdit = e;
    g->addWidget(new QLabel(QLatin1String(lCaption), lSizes), lRow, 0);
    g->addWidget(e, lRow++, 1);
  }
  for (auto [lSpin, lAuto, lCaption, lSize, lAutoSetting] :
       {std::tuple{&SEIndexFrameWidth, &CBIndexFrameWidthAuto, "Left/right index frame width:", &S::IndexFrameWidth,
                   &S::IndexFrameWidthAuto},
        std::tuple{&SEIndexFrameHeight, &CBIndexFrameHeightAuto, "Top/bottom index frame height:", &S::IndexFrameHeight,
                   &S::IndexFrameHeightAuto}}) {
    auto *e = new QSpinBox(lSizes);
    e->setRange(1, 100000);
    e->setSingleStep(5);
    // The spin box limits what it is given to its range: a stored 200000 is shown as 100000. The
    // two conditions keep such an adjusted value out of Settings until the user changes it in the
    // visible window.
    connect(e, &QSpinBox::valueChanged, this, [this, lSize = lSize](int v) {
      if (fFormShown && !fSettingGUI)
        Settings.*lSize = v;
    });
    auto *c = new QCheckBox(QStringLiteral("&Auto"), lSizes);
    // The setting is written first because SetEnabling reads it to decide whether the size box
    // beside this one can be used.
    connect(c, &QCheckBox::toggled, this, [this, lAutoSetting = lAutoSetting](bool v) {
      Settings.*lAutoSetting = v;
      SetEnabling();
    });
    *lSpin = e;
    *lAuto = c;
    g->addWidget(new QLabel(QLatin1String(lCaption), lSizes), lRow, 0);
    g->addWidget(e, lRow, 1);
    g->addWidget(c, lRow++, 2);
  }
  g->setColumnStretch(3, 1);
  lLayout->addWidget(lSizes);

  auto *lStyle = new QGroupBox(QStringLiteral("Style"), lTab);
  auto *f = new QFormLayout(lStyle);
  // The row number is cast to TFramePosition, so the items must keep the order of that
  // enumeration. The border box below depends on TFrameBorderStyle in the same way.
  CBPosition = ListCombo(
      lStyle, {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Top"), QStringLiteral("Bottom")});
  CBBorder = ListCombo(lStyle, {QStringLiteral("None"), QStringLiteral("Standard"), QStringLiteral("Resizable")});
  CBHideScrollbar = new QCheckBox(QStringLiteral("Hide scrollbar"), lStyle);
  f->addRow(QStringLiteral("Index frame position:"), CBPosition);
  f->addRow(QStringLiteral("Border:"), CBBorder);
  f->addRow(CBHideScrollbar);
  lLayout->addWidget(lStyle);
  lLayout->addStretch(1);
  connect(CBPosition, &QComboBox::currentIndexChanged, this, [this](int aRow) {
    if (!fSettingGUI && aRow >= 0)
      RunGuarded([aRow] { ChooseFramePosition(TFramePosition(aRow)); });
  });
  connect(CBBorder, &QComboBox::currentIndexChanged, this, [this](int aRow) {
    if (!fSettingGUI && aRow >= 0)
      Settings.FrameBorderStyle = TFrameBorderStyle(aRow);
  });
  return lTab;
}

QWidget *TFormGalleryStyle::CreateDynamicsTab()
{
  auto *lTab = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lTab);
  CBAutoSync = new QCheckBox(QStringLiteral("Auto synchronize thumbnails with images"), lTab);
  connect(CBAutoSync, &QCheckBox::toggled, this, [](bool v) { Settings.FramesAutoSync = v; });
  lLayout->addWidget(CBAutoSync);
  auto *lScroll = new QGroupBox(QStringLiteral("Auto scroll"), lTab);
  auto *g = new QGridLayout(lScroll);
  CBAutoScroll = new QCheckBox(QStringLiteral("Auto scroll"), lScroll);
  connect(CBAutoScroll, &QCheckBox::toggled, this, [this](bool v) {
    Settings.FramesAutoScroll = v;
    SetEnabling();
  });
  LabelScrollSpeed = new QLabel(QStringLiteral("Scroll speed:"), lScroll);
  CBScrollSpeed = ListCombo(lScroll, {QStringLiteral("Very slow"), QStringLiteral("Slow"), QStringLiteral("Medium"),
                                      QStringLiteral("Fast"), QStringLiteral("Very fast")});
  // The rows stand for TAutoScrollSpeed in order. Row -1, which FillControls sets for an unknown
  // speed, is ignored, so the stored value stays.
  connect(CBScrollSpeed, &QComboBox::currentIndexChanged, this, [](int aRow) {
    if (aRow >= 0)
      Settings.FramesAutoScrollSpeed = TAutoScrollSpeed(aRow);
  });
  LabelAtEnd = new QLabel(QStringLiteral("At end:"), lScroll);
  CBAtEnd = ListCombo(lScroll, {QStringLiteral("Restart"), QStringLiteral("Reverse")});
  // Row 1 is Reverse and stores true; row 0, Restart, stores false.
  connect(CBAtEnd, &QComboBox::currentIndexChanged, this, [this](int aRow) {
    if (!fSettingGUI && aRow >= 0)
      Settings.FramesAutoScrollReverseAtEnd = aRow == 1;
  });
  CBStopOnMouseOver = new QCheckBox(QStringLiteral("Stop on mouse over"), lScroll);
  // The pairs copy the pointers at this moment, so both boxes must exist already. CBHideScrollbar
  // stands on the General tab but belongs to the auto scroll settings and is enabled along with
  // them.
  for (auto [lBox, lSetting] : {std::pair{CBStopOnMouseOver, &S::FramesAutoScrollStopOnMouseOver},
                                std::pair{CBHideScrollbar, &S::FramesAutoScrollHideScrollbar}})
    connect(lBox, &QCheckBox::toggled, this, [this, lSetting = lSetting](bool v) {
      if (!fSettingGUI)
        Settings.*lSetting = v;
    });
  g->addWidget(CBAutoScroll, 0, 0, 1, 2);
  g->addWidget(LabelScrollSpeed, 1, 0);
  g->addWidget(CBScrollSpeed, 1, 1);
  g->addWidget(LabelAtEnd, 2, 0);
  g->addWidget(CBAtEnd, 2, 1);
  g->addWidget(CBStopOnMouseOver, 3, 0, 1, 2);
  g->setColumnStretch(2, 1);
  lLayout->addWidget(lScroll);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormGalleryStyle::CreateHTMLTab()
{
  auto *lTab = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lTab);
  auto *lGroup = new QGroupBox(QStringLiteral("Frame HTML options"), lTab);
  auto *f = new QFormLayout(lGroup);
  f->setRowWrapPolicy(QFormLayout::WrapAllRows);
  EditFrameFileName = new QLineEdit(lGroup);
  CBLinkTarget = new QComboBox(lGroup);
  CBLinkTarget->setEditable(true);
  CBLinkTarget->addItems(
      {QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"), QStringLiteral("_top")});
  f->addRow(QStringLiteral("Index frame filename (without ext):"), EditFrameFileName);
  f->addRow(QStringLiteral("Thumbnail link target (recommended: _top):"), CBLinkTarget);
  lLayout->addWidget(lGroup);
  lLayout->addStretch(1);
  connect(EditFrameFileName, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (fSettingGUI)
      return;
    // Stored before the check, which takes no argument and so gets the new name from Settings. If
    // it reports a conflict, the typed name stays stored.
    Settings.IndexFrameFileNamePrefix = aText;
    RunGuarded([] { CheckHTMLFileNamingErrors(); });
  });
  connect(CBLinkTarget, &QComboBox::editTextChanged, this, [this](const QString &aText) {
    if (!fSettingGUI)
      Settings.IndexFrameThumbnailLinkTarget = aText;
  });
  return lTab;
}

void TFormGalleryStyle::FillControls()
{
  const TKelnoSettings &s = Settings;
  EditFrameFileName->setText(s.IndexFrameFileNamePrefix);
  CBLinkTarget->setEditText(s.IndexFrameThumbnailLinkTarget);
  EditMarginHeight->setText(QString::number(s.FrameMarginHeight));
  EditMarginWidth->setText(QString::number(s.FrameMarginWidth));
  // A value outside the enumeration selects row -1, which leaves the box blank. The handler
  // ignores negative rows, so the stored value is kept until the user picks a row. Position and
  // scroll speed are treated alike.
  CBBorder->setCurrentIndex(s.FrameBorderStyle >= fbsNone && s.FrameBorderStyle <= fbsResizeable ? s.FrameBorderStyle
                                                                                                 : -1);
  CBPosition->setCurrentIndex(s.FramePosition >= fpLeft && s.FramePosition <= fpBottom ? s.FramePosition : -1);
  CBAutoSync->setChecked(s.FramesAutoSync);
  CBIndexFrameWidthAuto->setChecked(s.IndexFrameWidthAuto);
  CBIndexFrameHeightAuto->setChecked(s.IndexFrameHeightAuto);
  SEIndexFrameWidth->setValue(s.IndexFrameWidth);
  SEIndexFrameHeight->setValue(s.IndexFrameHeight);
  CBAutoScroll->setChecked(s.FramesAutoScroll);
  CBStopOnMouseOver->setChecked(s.FramesAutoScrollStopOnMouseOver);
  CBHideScrollbar->setChecked(s.FramesAutoScrollHideScrollbar);
  CBScrollSpeed->setCurrentIndex(
      s.FramesAutoScrollSpeed >= assVerySlow && s.FramesAutoScrollSpeed <= assVeryFast ? s.FramesAutoScrollSpeed : -1);
  CBAtEnd->setCurrentIndex(s.FramesAutoScrollReverseAtEnd ? 1 : 0);
  // The check boxes call this only when their state really changes. If the loaded values match
  // what is already shown, no signal comes, so the call is made here in any case.
  SetEnabling();
}

void TFormGalleryStyle::SetEnabling()
{
  const TFramesEnabling e = FramesEnabling(Settings);
  SEIndexFrameWidth->setEnabled(e.IndexFrameWidth);
  SEIndexFrameHeight->setEnabled(e.IndexFrameHeight);
  for (QWidget *w : std::initializer_list<QWidget *>{CBStopOnMouseOver, CBHideScrollbar, LabelScrollSpeed,
                                                     CBScrollSpeed, LabelAtEnd, CBAtEnd})
    w->setEnabled(e.AutoScrollControls);
}

// The flag is set after the base class has handled the event, so spin box changes during that
// handling are not yet stored. It is not reset here when the window is hidden.
void TFormGalleryStyle::showEvent(QShowEvent *aEvent)
{
  TOptionWindow::showEvent(aEvent);
  fFormShown = true;
}

// Opens the window that fits the current gallery style. Styles other than frames and popup have
// none here, so the caller must be ready for nullptr.
TOptionWindow *OpenGalleryStyleOptions(QWidget *aDesigner)
{
  switch (Settings.GalleryStyle) {
  case gsFrames: return OpenOptionWindow<TFormGalleryStyle, FormGalleryStyle>(aDesigner);
  case gsPopup: return OpenOptionWindow<TFormPopupStyleOptions, FormPopupStyleOptions>(aDesigner);
  default: return nullptr;
  }
}

// Closes the style windows that do not fit aStyle; a null pointer means there is nothing to close.
// With gsFrames the popup window goes, with gsPopup the frames window, and with any other style
// both.
void CloseOtherGalleryStyleWindows(TGalleryStyle aStyle)
{
  if (FormGalleryStyle && aStyle != gsFrames)
    FormGalleryStyle->close();
  if (FormPopupStyleOptions && aStyle != gsPopup)
    FormPopupStyleOptions->close();
}
