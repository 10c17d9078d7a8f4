/*
 * Runs a dialog that moves field names between an available and a selected list and lets the user
 * reorder the latter by dragging. Showing restores size and choices, then has the derived picker
 * fill the lists through SetLists, which also remembers whether each list is sorted. Buttons and
 * double clicks go through MoveFields, drags through the two callbacks into DropOnEntry. The
 * caller's list is read at showing and written on OK, so everything in between lives in the list
 * widgets.
 */
#include "metadata/FrmSelectFieldsBase.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwUtils.h"
#include "metadata/FrmSelectFieldBase.h"

#include <QDialogButtonBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Keeps a sorted list sorted; anything else gets the entry at its end.
void AddEntry(QListWidget *aList, const QString &aText, bool aSorted)
{
  // A sorted insert goes before the first greater entry, so equal names land behind each other:
  // "B" into "A", "b", "C" gets row 2. With no greater entry the row stays at the end.
  int lRow = aList->count();
  if (aSorted)
    for (int i = 0; i < aList->count(); ++i)
      if (aList->item(i)->text().compare(aText, Qt::CaseInsensitive) > 0) {
        lRow = i;
        break;
      }
  aList->insertItem(lRow, aText);
}

bool ContainsName(const QStringList &aNames, const QString &aName)
{
  return aNames.contains(aName, Qt::CaseInsensitive);
}

} // namespace

TFieldOrderList::TFieldOrderList(QWidget *aParent) : QListWidget(aParent)
{
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
}

int TFieldOrderList::TargetRow(const QPointF &aPos) const
{
  const QModelIndex lIndex = indexAt(aPos.toPoint());
  return lIndex.isValid() ? lIndex.row() : -1;
}

void TFieldOrderList::startDrag(Qt::DropActions aActions)
{
  // The base call does not return until the drag has ended, so the row is valid for the move and
  // drop events in between. Resetting it to -1 makes CanDropOnEntry refuse any drop without a drag
  // from here.
  fDragRow = currentRow();
  QListWidget::startDrag(aActions);
  fDragRow = -1;
}

void TFieldOrderList::dragMoveEvent(QDragMoveEvent *aEvent)
{
  if (aEvent->source() != this || !AcceptDrop) {
    aEvent->ignore();
    return;
  }
  // The base handler goes first, as it looks after scrolling and the drop indicator; the verdict
  // below then overrides its own answer.
  QListWidget::dragMoveEvent(aEvent);
  if (AcceptDrop(fDragRow, TargetRow(aEvent->position())))
    aEvent->acceptProposedAction();
  else
    aEvent->ignore();
}

void TFieldOrderList::dropEvent(QDropEvent *aEvent)
{
  // The move is ours: the view's own internal move would also accept drops
  // between entries and below the last one.
  const int lTarget = TargetRow(aEvent->position());
  if (aEvent->source() == this && AcceptDrop && Drop && AcceptDrop(fDragRow, lTarget)) {
    Drop(fDragRow, lTarget);
    aEvent->setDropAction(Qt::MoveAction);
    aEvent->accept();
  } else {
    aEvent->ignore();
  }
  viewport()->update();
}

TFormSelectFieldsBase::TFormSelectFieldsBase(const QString &aCaption, const QSize &aMinimumSize,
                                             const QSize &aDesignSize, int32_t *aStoredWidth, int32_t *aStoredHeight,
                                             const QString &aMissingListMessage, QWidget *aParent)
    : QDialog(aParent), fStoredWidth(aStoredWidth), fStoredHeight(aStoredHeight),
      fMissingListMessage(aMissingListMessage)
{
  setWindowTitle(aCaption);
  setMinimumSize(aMinimumSize);
  setSizeGripEnabled(true);
  resize(aDesignSize);
  LabelAvailable = new QLabel(QStringLiteral("Available"), this);
  LabelSelected = new QLabel(QStringLiteral("Selected"), this);
  ListAvailable = new QListWidget(this);
  ListAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListSelected = new TFieldOrderList(this);
  // The list holds no rule of its own and asks the dialog, so hovering and dropping are judged by
  // the same CanDropOnEntry.
  ListSelected->AcceptDrop = [this](int aSource, int aTarget) { return CanDropOnEntry(aSource, aTarget); };
  ListSelected->Drop = [this](int aSource, int aTarget) { DropOnEntry(aSource, aTarget); };
  ButtonAdd = new QPushButton(QStringLiteral("Add >"), this);
  ButtonRemove = new QPushButton(QStringLiteral("< Remove"), this);
  ButtonAddAll = new QPushButton(QStringLiteral("Add All >>"), this);
  ButtonRemoveAll = new QPushButton(QStringLiteral("<< Remove All"), this);
  auto *lButtons = new QDialogButtonBox(this);
  ButtonOK = lButtons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ButtonCancel = lButtons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  ButtonOK->setDefault(true);

  // The move buttons stay centred between the lists, 8 pixels from each.
  auto *lMoveButtons = new QVBoxLayout;
  lMoveButtons->setContentsMargins(8, 0, 8, 0);
  lMoveButtons->addStretch();
  for (QPushButton *lButton : {ButtonAdd, ButtonRemove, ButtonAddAll, ButtonRemoveAll})
    lMoveButtons->addWidget(lButton);
  lMoveButtons->addStretch();
  auto *lLists = new QGridLayout;
  // With no grid spacing, the margins of the button column alone set the gap.
  lLists->setHorizontalSpacing(0);
  lLists->addWidget(LabelAvailable, 0, 0);
  lLists->addWidget(LabelSelected, 0, 2);
  lLists->addWidget(ListAvailable, 1, 0);
  lLists->addLayout(lMoveButtons, 1, 1);
  lLists->addWidget(ListSelected, 1, 2);
  lLists->setColumnStretch(0, 1);
  lLists->setColumnStretch(2, 1);
  fTopLayout = new QVBoxLayout;
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addLayout(fTopLayout);
  lLayout->addLayout(lLists, 1);
  lLayout->addWidget(lButtons);

  connect(ButtonAdd, &QPushButton::clicked, this, [this] { AddFields(false); });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] { RemoveFields(false); });
  connect(ButtonAddAll, &QPushButton::clicked, this, [this] { AddFields(true); });
  connect(ButtonRemoveAll, &QPushButton::clicked, this, [this] { RemoveFields(true); });
  // A plain first click has already selected the entry, so moving the selection moves the one
  // double-clicked.
  connect(ListAvailable, &QListWidget::itemDoubleClicked, this, [this] { AddFields(false); });
  connect(ListSelected, &QListWidget::itemDoubleClicked, this, [this] { RemoveFields(false); });
  connect(ButtonOK, &QPushButton::clicked, this, &TFormSelectFieldsBase::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormSelectFieldsBase::exec()
{
  // Checked here, before the window appears. showEvent merely skips the setup when there is no
  // list.
  if (!CallerList())
    InternalError(fMissingListMessage);
  return QDialog::exec();
}

void TFormSelectFieldsBase::showEvent(QShowEvent *aEvent)
{
  if (QStringList *lCaller = CallerList()) {
    // A stored size below the minimum (nothing stored yet) keeps the design size.
    const QSize lMinimum = minimumSize();
    // The comparison is strict and made for each dimension: with a minimum width of 400 and a
    // current width of 560, a stored 700 is used, while 400 or 0 leaves 560.
    resize(*fStoredWidth > lMinimum.width() ? *fStoredWidth : width(),
           *fStoredHeight > lMinimum.height() ? *fStoredHeight : height());
    // The flag lets a picker ignore change signals during setup. The choices are loaded before the
    // lists because FillLists depends on them.
    fSettingGUI = true;
    LoadChoices();
    ListSelected->setDragEnabled(AllowDragToOrder);
    FillLists(*lCaller);
    fSettingGUI = false;
    SetValidFormPosition(this);
  }
  QDialog::showEvent(aEvent);
}

void TFormSelectFieldsBase::hideEvent(QHideEvent *aEvent)
{
  *fStoredWidth = width();
  *fStoredHeight = height();
  // Hiding follows Cancel as well as OK, so size and choices are remembered even when the field
  // list is not.
  StoreChoices();
  QDialog::hideEvent(aEvent);
}

void TFormSelectFieldsBase::changeEvent(QEvent *aEvent)
{
  // The event also arrives when the window loses activation, which the second test filters out.
  if (aEvent->type() == QEvent::ActivationChange && isActiveWindow())
    SetValidFormPosition(this);
  QDialog::changeEvent(aEvent);
}

void TFormSelectFieldsBase::SetLists(const QStringList &aSelected, bool aSelectedSorted, const QStringList &aSource,
                                     bool aAvailableSorted)
{
  // Kept so that later moves by AddFields and RemoveFields respect the order each list was filled
  // in.
  fSelectedSorted = aSelectedSorted;
  fAvailableSorted = aAvailableSorted;
  QStringList lSelected = aSelected;
  if (aSelectedSorted)
    SortFieldNames(lSelected);
  // Matching ignores case and blank source names are dropped: "make" selected from "Make", "" and
  // "Model" leaves "Model". Selected names that the source lacks stay selected.
  QStringList lAvailable;
  for (const QString &lName : aSource)
    if (!lName.trimmed().isEmpty() && !ContainsName(lSelected, lName))
      lAvailable.append(lName);
  if (aAvailableSorted)
    SortFieldNames(lAvailable);
  ListSelected->clear();
  ListSelected->addItems(lSelected);
  ListAvailable->clear();
  ListAvailable->addItems(lAvailable);
}

void TFormSelectFieldsBase::MoveFields(QListWidget *aFrom, QListWidget *aTo, bool aToSorted, bool aAll)
{
  // Going backwards keeps the rows still to be visited valid after a takeItem. In an unsorted
  // target the moved entries therefore end up reversed: A, B, C arrive as C, B, A.
  for (int i = aFrom->count() - 1; i >= 0; --i)
    if (aAll || aFrom->item(i)->isSelected()) {
      // takeItem hands over ownership. AddEntry makes a new item from the text, so the old one is
      // freed here.
      std::unique_ptr<QListWidgetItem> lItem(aFrom->takeItem(i));
      AddEntry(aTo, lItem->text(), aToSorted);
    }
}

void TFormSelectFieldsBase::AddFields(bool aAll)
{
  MoveFields(ListAvailable, ListSelected, fSelectedSorted, aAll);
}

void TFormSelectFieldsBase::RemoveFields(bool aAll)
{
  MoveFields(ListSelected, ListAvailable, fAvailableSorted, aAll);
}

bool TFormSelectFieldsBase::CanDropOnEntry(int32_t aSource, int32_t aTarget) const
{
  const int lCount = ListSelected->count();
  return AllowDragToOrder && aSource >= 0 && aTarget >= 0 && aSource < lCount && aTarget < lCount && aSource != aTarget;
}

bool TFormSelectFieldsBase::DropOnEntry(int32_t aSource, int32_t aTarget)
{
  // The attempted rows are recorded even when the drop is then refused.
  DropSourceIndex = aSource;
  DropTargetIndex = aTarget;
  if (!CanDropOnEntry(aSource, aTarget))
    return false;
  // Taking the item shifts later rows up by one, so inserting at aTarget gives it the target's
  // former row. In A, B, C, D a drop of 0 on 2 gives B, C, A, D, and 2 on 0 gives C, A, B, D. The
  // list owns the item again after the insert.
  QListWidgetItem *lItem = ListSelected->takeItem(aSource);
  ListSelected->insertItem(aTarget, lItem);
  ListSelected->setCurrentItem(lItem);
  return true;
}

QStringList TFormSelectFieldsBase::SelectedFields() const
{
  QStringList lNames;
  for (int i = 0; i < ListSelected->count(); ++i)
    lNames.append(ListSelected->item(i)->text());
  return lNames;
}

void TFormSelectFieldsBase::ButtonOKClick()
{
  // The list is written before accept, so it is complete when exec returns.
  if (QStringList *lCaller = CallerList())
    *lCaller = SelectedFields();
  accept();
}
