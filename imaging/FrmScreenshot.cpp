/*
 * Runs a screen capture from the chosen options to the saved picture. Start hides the program's
 * visible windows and arms either a global hot key or a one-shot timer; both lead to
 * TakeScreenshot, which grabs the screen, brings the windows back, writes the PNG and closes the
 * form. Changed options go into Settings at once, and the capture reads them there, not from the
 * controls. The list of hidden windows also tells hideEvent that a capture is under way.
 */
#include "imaging/FrmScreenshot.h"

#include "core/ExplorerServices.h"
#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/StickForm.h"
#include "core/UserDefs.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "imaging/ImgUtils.h"
#include "imaging/PngCodec.h"
#include "imaging/Screenshot.h"
#include "platform/X11Desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

// Becomes null by itself when the closed form is deleted, so the next ShowFormScreenshot builds a
// new one.
QPointer<TFormScreenshot> FormScreenshot;

namespace {

// Empty when there is no explorer, which the callers treat like an explorer without a folder.
QString CurrentExplorerFolder()
{
  return FormImageExplorer ? FormImageExplorer->CurrentFolder().FullName : QString();
}

} // namespace

void ShowFormScreenshot(QWidget *aOwner)
{
  if (!FormScreenshot)
    FormScreenshot = new TFormScreenshot(aOwner);
  FormScreenshot->show();
  FormScreenshot->raise();
  FormScreenshot->activateWindow();
}

bool TFormScreenshot::HotKeyAvailable()
{
  return X11Available();
}

// Builds and connects the controls but leaves them unfilled: showEvent loads the stored options
// through SetGUI. Controls created without a parent get one when their layout takes them in.
TFormScreenshot::TFormScreenshot(QWidget *aOwner)
    : QWidget(aOwner, Qt::Window), RBFullScreen(new QRadioButton(QStringLiteral("&Full screen"))),
      RBActiveWindow(new QRadioButton(QStringLiteral("&Active window"))),
      RBHotkey(new QRadioButton(QStringLiteral("&Hotkey"))), RBTimer(new QRadioButton(QStringLiteral("&Timer"))),
      HotKeyScreenshot(new QKeySequenceEdit), cxSpinEditSeconds(new QSpinBox),
      CBIncludeCursor(new QCheckBox(QStringLiteral("Include mouse &cursor"))),
      ButtonStart(new QPushButton(QStringLiteral("&Start"))), ButtonClose(new QPushButton(QStringLiteral("Cancel"))),
      Timer(new QTimer(this)), fHotKey(std::make_unique<TX11HotKey>([this] { WMHotkey(); }))
{
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Take Screenshot"));
  cxSpinEditSeconds->setRange(1, 60);
  Timer->setSingleShot(true);

  auto *lArea = new QGroupBox(QStringLiteral("Capture what?"));
  auto *lAreaLayout = new QVBoxLayout(lArea);
  lAreaLayout->addWidget(RBFullScreen);
  lAreaLayout->addWidget(RBActiveWindow);
  auto *lMethod = new QGroupBox(QStringLiteral("Capture method"));
  auto *lMethodLayout = new QGridLayout(lMethod);
  lMethodLayout->addWidget(RBHotkey, 0, 0);
  lMethodLayout->addWidget(HotKeyScreenshot, 0, 1, 1, 2);
  lMethodLayout->addWidget(RBTimer, 1, 0);
  lMethodLayout->addWidget(cxSpinEditSeconds, 1, 1);
  auto *lSeconds = new QLabel(QStringLiteral("seconds"));
  lSeconds->setBuddy(cxSpinEditSeconds);
  lMethodLayout->addWidget(lSeconds, 1, 2);
  if (!HotKeyAvailable())
    RBHotkey->setToolTip(QStringLiteral("Global hot keys exist on X11 only; use the timer."));
  auto *lOptions = new QGroupBox(QStringLiteral("Options"));
  auto *lOptionsLayout = new QVBoxLayout(lOptions);
  lOptionsLayout->addWidget(CBIncludeCursor);
  auto *lButtons = new QHBoxLayout;
  lButtons->addStretch();
  lButtons->addWidget(ButtonStart);
  lButtons->addWidget(ButtonClose);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(lArea);
  lLayout->addWidget(lMethod);
  lLayout->addWidget(lOptions);
  lLayout->addLayout(lButtons);
  ButtonStart->setDefault(true);

  // Every change is stored at once.
  const auto lStore = [this](auto aStore) {
    // Wraps a setter into a slot. While SetGUI fills the controls, their toggled and valueChanged
    // signals arrive here too and must not write half-loaded values back to Settings.
    return [this, aStore] {
      if (fSettingGUI)
        return;
      aStore();
      EnableGUI();
    };
  };
  connect(RBFullScreen, &QRadioButton::clicked, this, lStore([] { Settings.ScreenshotCaptureArea = ssaFullScreen; }));
  connect(RBActiveWindow, &QRadioButton::clicked, this,
          lStore([] { Settings.ScreenshotCaptureArea = ssaActiveWindow; }));
  connect(RBHotkey, &QRadioButton::clicked, this, lStore([] { Settings.ScreenshotCaptureMethod = sscHotkey; }));
  connect(RBTimer, &QRadioButton::clicked, this, lStore([] { Settings.ScreenshotCaptureMethod = sscTimer; }));
  connect(CBIncludeCursor, &QCheckBox::toggled, this,
          lStore([this] { Settings.ScreenshotIncludeCursor = CBIncludeCursor->isChecked(); }));
  connect(cxSpinEditSeconds, &QSpinBox::valueChanged, this,
          lStore([this] { Settings.ScreenshotTimer = cxSpinEditSeconds->value(); }));
  connect(HotKeyScreenshot, &QKeySequenceEdit::editingFinished, this, lStore([this] {
            const QKeySequence s = HotKeyScreenshot->keySequence();
            // An emptied field leaves the stored hot key as it was.
            if (s.isEmpty())
              return;
            // One combination only: the first one typed.
            const int32_t lShortCut = KeyCombinationToShortCut(s[0]);
            if (lShortCut != 0)
              Settings.ScreenshotHotkey = lShortCut;
            // Shows what is really stored: a combination that converts to 0 is replaced by the
            // previous hot key, and one of several parts is cut to its first. The blocker keeps
            // this rewrite from signalling a new edit.
            const QSignalBlocker lBlock(HotKeyScreenshot);
            HotKeyScreenshot->setKeySequence(QKeySequence(ShortCutToKeyCombination(Settings.ScreenshotHotkey)));
          }));
  connect(ButtonStart, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonStartClick(); }); });
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

  SetStickFormWindow(swFormScreenshot, this);
  InstallStickForm(this);
}

TFormScreenshot::~TFormScreenshot()
{
  // The hot key's callback uses this form, so it goes before anything else is torn down.
  fHotKey.reset();
  RestoreAllWindows();
}

void TFormScreenshot::SetGUI()
{
  fSettingGUI = true;
  // Any stored value but ssaActiveWindow counts as full screen, the same choice TakeScreenshot
  // makes.
  RBFullScreen->setChecked(Settings.ScreenshotCaptureArea != ssaActiveWindow);
  RBActiveWindow->setChecked(Settings.ScreenshotCaptureArea == ssaActiveWindow);
  // Where no hot key can be had, the timer is shown as chosen, but the stored method stays.
  // ButtonStartClick tests the same two conditions, so the window shows what Start will do.
  const bool lHotKey = Settings.ScreenshotCaptureMethod == sscHotkey && HotKeyAvailable();
  RBHotkey->setChecked(lHotKey);
  RBTimer->setChecked(!lHotKey);
  HotKeyScreenshot->setKeySequence(QKeySequence(ShortCutToKeyCombination(Settings.ScreenshotHotkey)));
  cxSpinEditSeconds->setValue(std::clamp(Settings.ScreenshotTimer, 1, 60));
  CBIncludeCursor->setChecked(Settings.ScreenshotIncludeCursor);
  fSettingGUI = false;
  EnableGUI();
}

void TFormScreenshot::EnableGUI()
{
  RBHotkey->setEnabled(HotKeyAvailable());
  HotKeyScreenshot->setEnabled(RBHotkey->isChecked());
  cxSpinEditSeconds->setEnabled(RBTimer->isChecked());
}

void TFormScreenshot::showEvent(QShowEvent *aEvent)
{
  QWidget::showEvent(aEvent);
  // Also runs when the form comes back after a capture; it then returns to the place
  // MinimizeAllWindows stored.
  RestoreFormPlace(this, TFormPlace{&FormSettings.ScreenshotFormLeft, &FormSettings.ScreenshotFormTop});
  SetGUI();
}

void TFormScreenshot::hideEvent(QHideEvent *aEvent)
{
  QWidget::hideEvent(aEvent);
  // Hidden for the capture itself is no move by the user.
  if (!fHiddenWindows.empty())
    return;
  StoreFormPlace(this, TFormPlace{&FormSettings.ScreenshotFormLeft, &FormSettings.ScreenshotFormTop});
}

void TFormScreenshot::MinimizeAllWindows()
{
  // Stored here because hideEvent skips it once the list below is filled.
  StoreFormPlace(this, TFormPlace{&FormSettings.ScreenshotFormLeft, &FormSettings.ScreenshotFormTop});
  fHiddenWindows.clear();
  // Hidden rather than minimised: without a window manager nothing would
  // minimise them.
  const auto lWindows = QApplication::topLevelWidgets();
  // The whole list is gathered before the first window hides, so this form's own hideEvent already
  // finds it filled.
  for (QWidget *w : lWindows)
    if (w->isVisible())
      fHiddenWindows.emplace_back(w);
  for (const QPointer<QWidget> &w : fHiddenWindows)
    w->hide();
}

void TFormScreenshot::RestoreAllWindows()
{
  // Emptied before the windows show again, so a later hide of this form counts as the user's and
  // stores its place. The clear() is needed since a moved-from vector has no promised content.
  const auto lWindows = std::move(fHiddenWindows);
  fHiddenWindows.clear();
  // Windows deleted meanwhile are null and skipped. This form is left out because the destructor
  // calls this too and must not show a form being destroyed; other callers show it themselves.
  for (const QPointer<QWidget> &w : lWindows)
    if (w && w != this)
      w->show();
}

void TFormScreenshot::ButtonStartClick()
{
  // Tested before any window hides, so a refusal changes nothing on the screen.
  if (CurrentExplorerFolder().isEmpty())
    KelnoException(QStringLiteral("Cannot take screenshot: no folder is shown."));
  // A second Start replaces the first: the old trigger must not fire beside the new one.
  fHotKey->Unregister();
  Timer->stop();
  MinimizeAllWindows();
  if (Settings.ScreenshotCaptureMethod == sscHotkey && HotKeyAvailable()) {
    const QKeyCombination lKeys = ShortCutToKeyCombination(Settings.ScreenshotHotkey);
    if (!fHotKey->Register(lKeys.key(), lKeys.keyboardModifiers())) {
      // No trigger is armed, so nothing else would bring the windows back.
      RestoreAllWindows();
      show();
      KelnoException(QStringLiteral("Cannot take screenshot with this hotkey."));
    }
    return;
  }
  // Seconds to milliseconds, within the spin box's range: 5 gives 5000, and a stored 0 gives 1000.
  Timer->start(std::clamp(Settings.ScreenshotTimer, 1, 60) * 1000);
}

void TFormScreenshot::TimerTimer()
{
  Timer->stop();
  RunGuarded([this] { TakeScreenshot(); });
}

void TFormScreenshot::WMHotkey()
{
  RunGuarded([this] { TakeScreenshot(); });
  // The form still exists after TakeScreenshot closed it, since Qt deletes such a form later, from
  // the event loop. Unregistering here also frees the key when the capture failed and the form
  // stays open.
  if (fHotKey)
    fHotKey->Unregister();
}

void TFormScreenshot::TakeScreenshot()
{
  // Grabbed while the program's windows are still hidden. They return right afterwards, before the
  // steps that can fail, so an error in saving does not leave them hidden.
  QImage lBitmap = Settings.ScreenshotCaptureArea == ssaActiveWindow
                       ? ScreenshotForegroundWindow(Settings.ScreenshotIncludeCursor)
                       : ScreenshotFullScreen(Settings.ScreenshotIncludeCursor);
  RestoreAllWindows();
  show();
  // Asked anew, because the explorer may have closed or changed folder since Start.
  const QString lFolder = CurrentExplorerFolder();
  if (lFolder.isEmpty())
    KelnoException(QStringLiteral("Cannot take screenshot: no folder is shown."));
  const QString lFileName = GetUniqueFileName(IncludeTrailingSlash(lFolder) + QStringLiteral("screenshot.png"));
  SaveBitmapAsPNG(lFileName, lBitmap, kPngFilterPaeth);
  LastFileName = lFileName;
  if (FormImageExplorer) {
    // The view is refreshed first so that it knows the new file when it is to be selected.
    FormImageExplorer->RefreshView();
    FormImageExplorer->SelectImage(lFileName);
  }
  // An exception above skips this, and the form stays open for another try.
  close();
}
