/*
 * Lets the user choose which of a window's commands stand on which toolbar, and turns that choice
 * into a list of names and back. ToolbarButtonCaptions and ShowToolbarButtons are the two halves
 * of storing it and must agree on StoredName. In the dialog, choosing a toolbar refills the
 * checklist from the actions it holds, and each tick changes the toolbar at once, so closing has
 * nothing left to apply. Toolbars and actions are held as plain pointers and must outlive the
 * dialog.
 */
#include "core/twshared/TwFormToolbarCustomizer.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString StoredName(const QAction *a)
{
  return a->objectName().isEmpty() ? a->text() : a->objectName();
}

} // namespace

// The names come in the order of aCommands, not in that of the toolbar.
QStringList ToolbarButtonCaptions(const QToolBar &aToolbar, const QList<QAction *> &aCommands)
{
  QStringList lShown;
  for (QAction *a : aCommands)
    if (aToolbar.actions().contains(a))
      lShown << StoredName(a);
  return lShown;
}

// Actions on the toolbar that are not in aCommands are left alone, and commands already shown keep
// their place.
void ShowToolbarButtons(QToolBar &aToolbar, const QList<QAction *> &aCommands, const QStringList &aShown)
{
  for (QAction *a : aCommands) {
    const bool lOn = aShown.contains(StoredName(a));
    if (lOn && !aToolbar.actions().contains(a))
      aToolbar.addAction(a);
    else if (!lOn)
      aToolbar.removeAction(a);
  }
}

TtwFormToolbarCustomizer::TtwFormToolbarCustomizer(const QList<QToolBar *> &aToolbars,
                                                   const QList<QAction *> &aCommands, QWidget *aParent)
    : QDialog(aParent), fToolbarList(aToolbars), fCommandList(aCommands), fToolbars(new QComboBox(this)),
      fCommands(new QListWidget(this))
{
  setWindowTitle(tr("Customize"));
  auto *lLayout = new QVBoxLayout(this);
  auto *lToolbarLabel = new QLabel(tr("&Toolbar:"), this);
  lToolbarLabel->setBuddy(fToolbars);
  lLayout->addWidget(lToolbarLabel);
  for (QToolBar *t : fToolbarList)
    fToolbars->addItem(t->windowTitle());
  lLayout->addWidget(fToolbars);
  auto *lCommandsLabel = new QLabel(tr("&Commands:"), this);
  lCommandsLabel->setBuddy(fCommands);
  lLayout->addWidget(lCommandsLabel);
  lLayout->addWidget(fCommands);
  auto *lButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  lLayout->addWidget(lButtons);
  connect(lButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected after the choice was filled, so adding the first toolbar does not fill the list
  // early; the call below does it once.
  connect(fToolbars, &QComboBox::currentIndexChanged, this, [this] { FillCommands(); });
  connect(fCommands, &QListWidget::itemChanged, this, [this](QListWidgetItem *i) { CommandChanged(i); });
  FillCommands();
  // The lists are short: every command in sight without scrolling.
  int lHeight = 2 * fCommands->frameWidth();
  for (int i = 0; i < fCommands->count(); ++i)
    lHeight += fCommands->sizeHintForRow(i);
  fCommands->setMinimumHeight(lHeight);
}

QToolBar *TtwFormToolbarCustomizer::CurrentToolbar() const
{
  const int i = fToolbars->currentIndex();
  // Entries were added in the order of fToolbarList, so the index fits both. Without toolbars it
  // is -1 and the result is null.
  return i >= 0 && i < fToolbarList.size() ? fToolbarList.at(i) : nullptr;
}

void TtwFormToolbarCustomizer::FillCommands()
{
  // Setting flags and check states emits itemChanged; the flag keeps CommandChanged from taking
  // these for the user's clicks.
  fFilling = true;
  fCommands->clear();
  const QToolBar *lToolbar = CurrentToolbar();
  for (QAction *a : fCommandList) {
    auto *lItem = new QListWidgetItem(a->icon(), a->iconText(), fCommands);
    lItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    lItem->setCheckState(lToolbar && lToolbar->actions().contains(a) ? Qt::Checked : Qt::Unchecked);
  }
  fFilling = false;
}

void TtwFormToolbarCustomizer::CommandChanged(QListWidgetItem *aItem)
{
  QToolBar *lToolbar = CurrentToolbar();
  // Row n of the list is command n, as FillCommands adds them in order; sorting the list would
  // break this.
  const int i = fCommands->row(aItem);
  if (fFilling || !lToolbar || i < 0 || i >= fCommandList.size())
    return;
  QAction *a = fCommandList.at(i);
  if (aItem->checkState() == Qt::Checked) {
    if (!lToolbar->actions().contains(a))
      lToolbar->addAction(a);
  } else {
    lToolbar->removeAction(a);
  }
}
