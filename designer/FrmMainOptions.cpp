// The designer's preferences, templates, help and about commands, the help
// buttons of its tabs, and its toolbar's layout kept between sessions.

#include "designer/FrmMain.h"

#include "core/ExplorerServices.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/twshared/TwFormToolbarCustomizer.h"
#include "core/twshared/twdialogs.h"
#include "designer/FrmAbout.h"
#include "designer/FrmEnvironmentOptions.h"
#include "designer/FrmTemplates.h"
#include "designer/OptionWindows.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Sets up the designer's option commands and the tabs' help buttons, and carries the toolbar from
// one session to the next. The commands are actions owned by the window, and their work passes
// through Guarded. For the toolbar, loading and saving use the same settings key and the same list
// from ToolbarCommands, so a caption written by one session is matched against the actions of the
// next. Both therefore need the actions and the toolbar named General to exist first.
constexpr char kToolbarsKey[] = "Toolbars\\Web";
const QString kCommandSeparator = QStringLiteral(";");
// The commands on the toolbar. Lists written before Browse and Show could be
// switched (under "Commands") named neither, so they are not read.
const QString kCommandsValue = QStringLiteral("Buttons");

// The tabs' help contexts in tab order; 0: the designer's own.
constexpr int32_t kTabHelpContexts[] = {1100, 1200, 1300, 1400, 0, 0};

} // namespace

void TFormKelnoMain::CreateOptionCommands()
{
  auto New = [this](const QString &aCaption, const QKeySequence &aKey, const std::function<void()> &aExecute) {
    auto *a = new QAction(aCaption, this);
    a->setShortcut(aKey);
    // The function is captured by copy: aExecute is a reference to a temporary that is gone long
    // before the action is triggered.
    connect(a, &QAction::triggered, this, [this, aExecute] { Guarded(aExecute); });
    // Adding the action to the window itself keeps its shortcut working even when no menu or
    // toolbar shows it.
    addAction(a);
    return a;
  };
  ActionEditTemplates = New(QStringLiteral("HTML Templates..."), Qt::CTRL | Qt::Key_T,
                            [this] { OpenOptionWindow<TFormTemplates, FormTemplates>(this); });
  ActionEnvironmentOptions =
      New(QStringLiteral("Options..."), QKeySequence(), [this] { ShowEnvironmentOptions(this); });
  ActionEditBrowserList = New(QStringLiteral("Edit Browser List..."), QKeySequence(),
                              [this] { ShowEnvironmentOptions(this, &TFormEnvironmentOptions::TabBrowsers); });
  ActionEditBrowserList->setToolTip(QStringLiteral("Add or remove browsers for preview"));
  ActionSwitchDebugMode = New(QStringLiteral("Switch debug mode"), Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_D,
                              [this] { SwitchDebugMode(); });
  // The icon text is what a toolbar button displays, so the button gets a short word while the
  // action keeps its own caption. The action must have been created before this runs.
  ActionPublishFiles->setIconText(QStringLiteral("Publish"));
}

void TFormKelnoMain::AddTabHelpButtons()
{
  // Stops at the shorter of the two, so a tab added beyond the table gets no help button until the
  // table has an entry for it.
  for (int i = 0; i < PageControl->count() && i < int(std::size(kTabHelpContexts)); ++i) {
    // A page may be wrapped in a scroll area. The layout to extend then belongs to the widget
    // inside it, not to the page the tab control holds.
    auto *lScroll = qobject_cast<QScrollArea *>(PageControl->widget(i));
    QWidget *lTab = lScroll ? lScroll->widget() : PageControl->widget(i);
    auto *lLayout = qobject_cast<QVBoxLayout *>(lTab->layout());
    if (!lLayout)
      continue;
    // A tab with 0 gets no context of its own but still gets the button.
    if (kTabHelpContexts[i] != 0)
      SetHelpContext(PageControl->widget(i), kTabHelpContexts[i]);
    auto *lHelp = new QPushButton(QStringLiteral("&Help"), lTab);
    // The context is looked up at the click, so one set after this loop still counts.
    connect(lHelp, &QPushButton::clicked, this, [lTab] { ShowKelnoHelp(HelpContextOf(lTab)); });
    auto *lRow = new QHBoxLayout;
    lRow->addStretch(1);
    lRow->addWidget(lHelp);
    lLayout->addLayout(lRow);
  }
}

void TFormKelnoMain::ShowAbout()
{
  ShowAboutBox(this, fOriginalCaption, QStringLiteral("Kelno Image Zed Ired Ozizize"));
}

void TFormKelnoMain::SwitchDebugMode()
{
  // With the explorer open the switch is left to it; otherwise the global flag is flipped here.
  // The display is refreshed in both cases.
  if (FormImageExplorer)
    FormImageExplorer->SwitchDebugMode();
  else
    DebugMode = !DebugMode;
  EnableDEBUGGUI();
}

QList<QAction *> TFormKelnoMain::ToolbarCommands() const
{
  return {ActionViewImageExplorer, ActionCreateAll, ActionCreateThumbnails,      ActionCreateImages,
          ActionCreateHTML,        fShowButton,     ActionMultiFolderProcessing, ActionPublishFiles};
}

// The toolbar's place as the window's state, and which of the customizer's
// commands it holds, by caption.
void TFormKelnoMain::LoadToolbarLayout()
{
  auto *lToolbar = findChild<QToolBar *>(QStringLiteral("General"));
  const TSettingsStore lStore;
  QString lState;
  QString lCommands;
  // State and button list are read separately: if one is missing, the other is still applied.
  if (lStore.ReadString(QLatin1String(kToolbarsKey), QStringLiteral("State"), lState) == TSettingsStore::rrOk)
    restoreState(QByteArray::fromBase64(lState.toLatin1()));
  if (!lToolbar || lStore.ReadString(QLatin1String(kToolbarsKey), kCommandsValue, lCommands) != TSettingsStore::rrOk)
    return;
  // Empty parts are skipped so that a stored empty list means no buttons, not one button with an
  // empty caption.
  ShowToolbarButtons(*lToolbar, ToolbarCommands(), lCommands.split(kCommandSeparator, Qt::SkipEmptyParts));
}

void TFormKelnoMain::SaveToolbarLayout()
{
  auto *lToolbar = findChild<QToolBar *>(QStringLiteral("General"));
  // While fFirstShow is set nothing is written, and the layout stored earlier stays as it is.
  if (fFirstShow || !lToolbar)
    return;
  const QStringList lShown = ToolbarButtonCaptions(*lToolbar, ToolbarCommands());
  try {
    TSettingsStore lStore;
    // The window state is binary, so it is stored as Base64 text; LoadToolbarLayout decodes it the
    // same way.
    lStore.WriteString(QLatin1String(kToolbarsKey), QStringLiteral("State"),
                       QString::fromLatin1(saveState().toBase64()));
    lStore.WriteString(QLatin1String(kToolbarsKey), kCommandsValue, lShown.join(kCommandSeparator));
    lStore.Flush();
  } catch (const std::exception &e) {
    // A failed save costs only the layout: it is logged and the caller carries on.
    KelnoLogWarning(QStringLiteral("The toolbar layout could not be saved: ") + QString::fromUtf8(e.what()));
  }
}
