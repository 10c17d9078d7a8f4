/*
 * Edits the slide show settings on two tabs whose controls write straight into the shared Settings
 * as they change. The constructor only builds the controls and connects them; FillControls then
 * loads the stored values. Loading fires the same change signals as the user does, so several
 * handlers check fSettingGUI to ignore it, while the text edits and the "At end" list simply store
 * back what they were just given.
 */
#include "designer/FrmSlideShow.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "designer/FrmNavigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

TFormSlideShow *FormSlideShow = nullptr;

namespace {

using S = TKelnoSettings;

constexpr int32_t kSlideShowHelp = 1530;

} // namespace

TFormSlideShow::TFormSlideShow(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Slideshow Options"), kSlideShowHelp)
{
  setObjectName(QStringLiteral("FormSlideShow"));
  PageControl = new QTabWidget(this);
  PageControl->addTab(CreateGeneralTab(), QStringLiteral("General"));
  PageControl->addTab(CreateStatusTab(), QStringLiteral("Status bar messages"));
  PageControl->setCurrentIndex(0);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(PageControl);
  lLayout->addLayout(CreateButtonRow());
}

// The pointer to member lets one handler serve every text setting. It has no fSettingGUI check, so
// a setText() from code is stored just like typing.
QLineEdit *TFormSlideShow::TextEdit(QWidget *aParent, QString S::*aSetting)
{
  auto *e = new QLineEdit(aParent);
  connect(e, &QLineEdit::textChanged, this, [aSetting](const QString &aText) { Settings.*aSetting = aText; });
  return e;
}

QWidget *TFormSlideShow::CreateGeneralTab()
{
  auto *lTab = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lTab);
  auto *lStatus = new QGroupBox(QStringLiteral("Initial status"), lTab);
  auto *lStatusLayout = new QHBoxLayout(lStatus);
  RBRunning = new QRadioButton(QStringLiteral("Running"), lStatus);
  RBStopped = new QRadioButton(QStringLiteral("Stopped"), lStatus);
  lStatusLayout->addWidget(RBRunning);
  lStatusLayout->addWidget(RBStopped);
  lStatusLayout->addStretch(1);
  // One connection covers both buttons: they exclude each other, so choosing "Stopped" switches
  // RBRunning off and this handler stores false.
  connect(RBRunning, &QRadioButton::toggled, this, [this](bool v) {
    if (!fSettingGUI)
      Settings.SlideshowDefaultStatusRunning = v;
  });
  lLayout->addWidget(lStatus);

  auto *lOptions = new QGroupBox(QStringLiteral("Options"), lTab);
  auto *f = new QFormLayout(lOptions);
  SEDelay = new QSpinBox(lOptions);
  // Set before connecting, because raising the minimum to 1 moves the spin box from its initial 0
  // to 1 and emits valueChanged.
  SEDelay->setRange(1, 60);
  connect(SEDelay, &QSpinBox::valueChanged, this, [this](int v) {
    if (fFormShown && !fSettingGUI)
      Settings.SlideShowDelay = v;
  });
  CBAtEnd = new QComboBox(lOptions);
  // The row number is cast straight to TSlideShowEnd below, so the items must stay in the order of
  // that enum. They are added before connecting because the first item added to an empty combo box
  // becomes current, and the signal would overwrite the stored choice with row 0.
  CBAtEnd->addItems({QStringLiteral("Go to index page"), QStringLiteral("Restart"), QStringLiteral("Stop")});
  connect(CBAtEnd, &QComboBox::currentIndexChanged, this, [](int aRow) {
    if (aRow >= 0)
      Settings.SlideShowEnd = TSlideShowEnd(aRow);
  });
  CBAddStartStop = new QCheckBox(QStringLiteral("Add Start/Stop button"), lOptions);
  // Leaving early while the window is being filled keeps the message from popping up for a box
  // that was already ticked in the settings. The new value is stored before FormNavigation, if it
  // is open, refreshes itself.
  connect(CBAddStartStop, &QCheckBox::toggled, this, [this](bool v) {
    if (fSettingGUI)
      return;
    Settings.SlideShowAddStartStop = v;
    if (FormNavigation)
      FormNavigation->SetGUI();
    if (v)
      KelnoDialog(QStringLiteral("You can set Start/Stop button options in the Navigation Options Window."),
                  mtInformation, MsgDlgButtons({mbOK}));
  });
  f->addRow(QStringLiteral("Delay [Sec]:"), SEDelay);
  f->addRow(QStringLiteral("At end:"), CBAtEnd);
  f->addRow(CBAddStartStop);
  lLayout->addWidget(lOptions);
  lLayout->addStretch(1);
  return lTab;
}

QWidget *TFormSlideShow::CreateStatusTab()
{
  auto *lTab = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lTab);
  auto *lRemaining = new QGroupBox(QStringLiteral("Time remaining"), lTab);
  auto *g = new QGridLayout(lRemaining);
  CBShowStatus = new QCheckBox(QStringLiteral("Show time remaining message in browser status bar"), lRemaining);
  connect(CBShowStatus, &QCheckBox::toggled, this, [this](bool v) {
    if (!fSettingGUI)
      Settings.SlideShowShowStatus = v;
  });
  EditStatusMessage = TextEdit(lRemaining, &S::SlideShowStatusMessage);
  // The word after a number needs two forms: this edit holds the one shown beside the sample "5",
  // the next the one beside "1".
  EditStatusSeconds = TextEdit(lRemaining, &S::SlideShowStatusSeconds);
  EditStatusSecond = TextEdit(lRemaining, &S::SlideShowStatusSecond);
  EditStatusMessage->setMinimumWidth(260);
  EditStatusSeconds->setMaximumWidth(100);
  EditStatusSecond->setMaximumWidth(100);
  g->addWidget(CBShowStatus, 0, 0, 1, 4);
  g->addWidget(new QLabel(QStringLiteral("Time remaining message:"), lRemaining), 1, 0, 1, 4);
  g->addWidget(EditStatusMessage, 2, 0);
  g->addWidget(new QLabel(QStringLiteral("5"), lRemaining), 2, 1, Qt::AlignRight);
  g->addWidget(EditStatusSeconds, 2, 2);
  g->addWidget(new QLabel(QStringLiteral("1"), lRemaining), 3, 1, Qt::AlignRight);
  g->addWidget(EditStatusSecond, 3, 2);
  g->setColumnStretch(0, 1);
  lLayout->addWidget(lRemaining);

  auto *lStartStop = new QGroupBox(QStringLiteral("Start/Stop statusbar messages"), lTab);
  auto *f = new QFormLayout(lStartStop);
  EditStatusStopped = TextEdit(lStartStop, &S::SlideShowStatusStopped);
  EditStatusStarted = TextEdit(lStartStop, &S::SlideShowStatusStarted);
  EditStatusStartStop = TextEdit(lStartStop, &S::SlideShowStatusStartStop);
  f->addRow(QStringLiteral("Slideshow stopped:"), EditStatusStopped);
  f->addRow(QStringLiteral("Slideshow started:"), EditStatusStarted);
  f->addRow(QStringLiteral("Start/Stop button:"), EditStatusStartStop);
  lLayout->addWidget(lStartStop);
  lLayout->addStretch(1);
  return lTab;
}

void TFormSlideShow::FillControls()
{
  const TKelnoSettings &s = Settings;
  // The spin box clamps to 1..60: a stored 90 is shown as 60.
  SEDelay->setValue(s.SlideShowDelay);
  // A stored value outside the enum's range clears the selection; the handler ignores row -1, so
  // the setting keeps its value.
  CBAtEnd->setCurrentIndex(s.SlideShowEnd >= seIndex && s.SlideShowEnd <= seStop ? s.SlideShowEnd : -1);
  CBAddStartStop->setChecked(s.SlideShowAddStartStop);
  CBShowStatus->setChecked(s.SlideShowShowStatus);
  (s.SlideshowDefaultStatusRunning ? RBRunning : RBStopped)->setChecked(true);
  // Each edit stores what it is given: copy the texts first.
  const QString lTexts[] = {s.SlideShowStatusMessage, s.SlideShowStatusSeconds, s.SlideShowStatusSecond,
                            s.SlideShowStatusStopped, s.SlideShowStatusStarted, s.SlideShowStatusStartStop};
  // Must list the edits in the same order as lTexts, since the loop pairs them by index.
  QLineEdit *const lEdits[] = {EditStatusMessage, EditStatusSeconds, EditStatusSecond,
                               EditStatusStopped, EditStatusStarted, EditStatusStartStop};
  for (size_t i = 0; i < std::size(lEdits); ++i)
    lEdits[i]->setText(lTexts[i]);
  // Set last: until the first fill is complete, the SEDelay handler stores nothing.
  fFormShown = true;
}
