/*
 * Fills a list with tickable lines and reads the ticked captions back. Ticks change in bulk in two
 * ways: the buttons set each line, the pop-up menu only the highlighted ones, so selection and
 * ticks stay independent.
 */
#include "database/FrmDBWindows.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

TDBCheckList::TDBCheckList(QWidget *aParent) : QListWidget(aParent)
{
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The pop-up menu is made of the widget's own actions, so the two addAction calls below are what
  // fills it.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto *lSelect = new QAction(QStringLiteral("Select Checkbox"), this);
  auto *lUnselect = new QAction(QStringLiteral("Unselect Checkbox"), this);
  connect(lSelect, &QAction::triggered, this, [this] { SetSelectedChecked(true); });
  connect(lUnselect, &QAction::triggered, this, [this] { SetSelectedChecked(false); });
  addAction(lSelect);
  addAction(lUnselect);
}

void TDBCheckList::SetItems(const QStringList &aCaptions, bool aChecked)
{
  clear();
  for (const QString &c : aCaptions) {
    // Given the list as parent, the item appends itself and belongs to it; clear() above deletes
    // those of an earlier call.
    auto *lItem = new QListWidgetItem(c, this);
    lItem->setFlags(lItem->flags() | Qt::ItemIsUserCheckable);
    lItem->setCheckState(aChecked ? Qt::Checked : Qt::Unchecked);
  }
}

QStringList TDBCheckList::CheckedCaptions() const
{
  QStringList r;
  for (int i = 0; i < count(); ++i)
    if (item(i)->checkState() == Qt::Checked)
      r << item(i)->text();
  return r;
}

void TDBCheckList::SetAllChecked(bool aChecked)
{
  for (int i = 0; i < count(); ++i)
    item(i)->setCheckState(aChecked ? Qt::Checked : Qt::Unchecked);
}

void TDBCheckList::SetSelectedChecked(bool aChecked)
{
  for (QListWidgetItem *i : selectedItems())
    i->setCheckState(aChecked ? Qt::Checked : Qt::Unchecked);
}

QWidget *TDBCheckList::CreateSelectButtons(QWidget *aParent)
{
  // The panel belongs to aParent, but the list is the connections' context: once the list is gone,
  // the buttons do nothing.
  auto *lPanel = new QWidget(aParent);
  auto *lLayout = new QHBoxLayout(lPanel);
  lLayout->setContentsMargins(0, 0, 0, 0);
  auto *lAll = new QPushButton(QStringLiteral("Select All"), lPanel);
  auto *lNone = new QPushButton(QStringLiteral("Select None"), lPanel);
  connect(lAll, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(lNone, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  lLayout->addWidget(lAll);
  lLayout->addWidget(lNone);
  lLayout->addStretch();
  return lPanel;
}
