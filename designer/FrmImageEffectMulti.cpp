/*
 * Edits a chain of nested effects: a list shows the chain in order, and a panel beside it shows
 * the option frame of the selected entry. Add, Remove and MoveEntry change the chain first, then
 * refill the list with FillList, which ends in ShowSelectedFrame, and signal the change last. List
 * rows and chain indices have to stay equal, since effects are looked up by row. An option frame
 * is made when its entry is first selected and is afterwards only hidden and shown.
 */
#include "designer/FrmImageEffectMulti.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFlagGuard.h"
#include "designer/EffectChainEdits.h"
#include "designer/EffectFrameRules.h"
#include "designer/FrmSelectBorderType.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Reports where an entry is dragged; the frame moves the effects first.
class TNestedEffectList : public QListWidget {
public:
  using QListWidget::QListWidget;
  std::function<void(int aSource)> OnDragStart;
  std::function<bool(int aTarget)> OnDragOver;
  std::function<void()> OnDropped;

protected:
  void startDrag(Qt::DropActions aActions) override
  {
    // Reported before the base call, because that call runs the whole drag and returns only when
    // it has ended.
    OnDragStart(currentRow());
    QListWidget::startDrag(aActions);
  }
  void dragMoveEvent(QDragMoveEvent *aEvent) override
  {
    // The base class goes first for its scrolling and drop indicator; its verdict is then replaced
    // by the one below.
    QListWidget::dragMoveEvent(aEvent);
    if (aEvent->source() == this && OnDragOver(indexAt(aEvent->position().toPoint()).row()))
      aEvent->accept();
    else
      aEvent->ignore();
  }
  void dropEvent(QDropEvent *aEvent) override
  {
    // Asking again with the drop position also leaves the final target in fDropTargetIndex, which
    // OnDropped reads.
    if (aEvent->source() != this || !OnDragOver(indexAt(aEvent->position().toPoint()).row())) {
      aEvent->ignore();
      return;
    }
    // A copy for the drag's source, which then removes nothing itself.
    aEvent->setDropAction(Qt::CopyAction);
    aEvent->accept();
    OnDropped();
  }
};

} // namespace

TFormImageEffectMulti::TFormImageEffectMulti(QWidget *aOwner, TImageEffect_Multi &aChain)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectMulti"), &aChain), BorderMulti(aChain)
{
  auto *l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(8);
  auto *lLeft = new QVBoxLayout;
  lLeft->addWidget(new QLabel(QStringLiteral("Borders:"), this));
  auto *lList = new TNestedEffectList(this);
  ListBorders = lList;
  ListBorders->setDragEnabled(true);
  ListBorders->setAcceptDrops(true);
  ListBorders->setDropIndicatorShown(true);
  ListBorders->setDragDropMode(QAbstractItemView::DragDrop);
  ListBorders->setMaximumWidth(160);
  lLeft->addWidget(ListBorders, 1);
  auto *lButtons = new QHBoxLayout;
  ButtonAdd = new QPushButton(QStringLiteral("Add"), this);
  ButtonRemove = new QPushButton(QStringLiteral("Remove"), this);
  ButtonAdd->setAutoDefault(false);
  ButtonRemove->setAutoDefault(false);
  lButtons->addWidget(ButtonAdd);
  lButtons->addWidget(ButtonRemove);
  lLeft->addLayout(lButtons);
  l->addLayout(lLeft);
  fFramePanel = new QWidget(this);
  fFrameLayout = new QVBoxLayout(fFramePanel);
  fFrameLayout->setContentsMargins(0, 0, 0, 0);
  l->addWidget(fFramePanel, 1);

  AskBorderType = [this](TImageEffectType &aType) {
    TFormSelectBorderType lPicker(window());
    if (lPicker.exec() != QDialog::Accepted)
      return false;
    aType = lPicker.BorderType;
    return true;
  };
  lList->OnDragStart = [this](int aSource) {
    fDropSourceIndex = aSource;
    // No target is known until the first move over the list.
    fDropTargetIndex = -1;
  };
  lList->OnDragOver = [this](int aTarget) {
    fDropTargetIndex = aTarget;
    const int n = ListBorders->count();
    // With three entries and source 0, targets 1 and 2 pass, while 0 (the entry itself) and -1
    // (the empty area below the rows) fail.
    return fDropSourceIndex >= 0 && fDropSourceIndex < n && aTarget >= 0 && aTarget < n && aTarget != fDropSourceIndex;
  };
  lList->OnDropped = [this] { RunGuarded([this] { MoveEntry(fDropSourceIndex, fDropTargetIndex); }); };
  // Clearing and filling the list also emit this signal; the flag keeps them from switching frames
  // while rows and effects do not match yet.
  connect(ListBorders, &QListWidget::currentRowChanged, this, [this] {
    if (!fSettingGui)
      RunGuarded([this] { ShowSelectedFrame(); });
  });
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { RunGuarded([this] { Add(); }); });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] { RunGuarded([this] { Remove(); }); });
}

void TFormImageEffectMulti::FillList(int aSelect)
{
  {
    // The block ends the guard before ShowSelectedFrame, which runs once on the finished list.
    TFlagGuard lGuard(fSettingGui);
    ListBorders->clear();
    for (const auto &e : BorderMulti.Effects())
      ListBorders->addItem(QString::fromUtf8(NestedEffectCaption(e->EffectType)));
    if (aSelect < 0 && ListBorders->count() > 0)
      aSelect = 0;
    // With two rows, -1 has become 0 by now and a request for 2 gives -1, no selection. An empty
    // list ends at -1 too.
    ListBorders->setCurrentRow(aSelect < ListBorders->count() ? aSelect : -1);
  }
  ShowSelectedFrame();
}

void TFormImageEffectMulti::FillControls()
{
  // The row is read before FillList clears the list, so the selection survives a refill.
  FillList(ListBorders->currentRow());
}

void TFormImageEffectMulti::ShowSelectedFrame()
{
  if (fCurrentOptionsForm)
    fCurrentOptionsForm->hide();
  // Both are reset before the early returns below, so that no path leaves them on the entry shown
  // before.
  fCurrentOptionsForm = nullptr;
  fCurrentBorder = nullptr;
  const int lIndex = ListBorders->currentRow();
  const bool lSelected = lIndex >= 0 && lIndex < BorderMulti.Count();
  ButtonRemove->setEnabled(lSelected);
  if (!lSelected)
    return;
  TImageEffect *e = BorderMulti.Items(lIndex);
  // FormEdit is kept by the effect, so a second visit finds the frame already made and placed in
  // the layout.
  if (!e->FormEdit) {
    e->CreateOptionsForm(fFramePanel);
    if (!e->FormEdit)
      return;
    // Names are compared without regard to case among all descendants of this frame. The new form
    // is left out, or its own name would count as taken.
    e->FormEdit->setObjectName(UniqueComponentName(e->FormEdit->objectName(), [this, e](const QString &aName) {
      for (const QObject *o : findChildren<QObject *>())
        if (o != e->FormEdit && o->objectName().compare(aName, Qt::CaseInsensitive) == 0)
          return true;
      return false;
    }));
    fFrameLayout->addWidget(e->FormEdit);
  }
  fCurrentBorder = e;
  fCurrentOptionsForm = e->FormEdit;
  // A kept frame may have been hidden while its effect changed, so it is refreshed before it is
  // shown.
  e->RefreshGUI();
  fCurrentOptionsForm->show();
}

void TFormImageEffectMulti::Add()
{
  TImageEffectType lType = ietSolidBorder;
  if (!AskBorderType || !AskBorderType(lType))
    return;
  BorderMulti.Add(CreateImageEffect(lType));
  FillList(BorderMulti.Count() - 1);
  DoChange();
}

void TFormImageEffectMulti::Remove()
{
  const int lIndex = ListBorders->currentRow();
  if (lIndex < 0 || lIndex >= BorderMulti.Count())
    return;
  TImageEffect *e = BorderMulti.Items(lIndex);
  // fCurrentBorder is a plain pointer that does not clear itself, so it is dropped before the
  // effect goes.
  if (fCurrentBorder == e) {
    fCurrentBorder = nullptr;
    fCurrentOptionsForm = nullptr;
  }
  // The option frame goes before the effect is taken out of the chain, and FormEdit is cleared so
  // that it cannot dangle.
  delete e->FormEdit;
  e->FormEdit = nullptr;
  BorderMulti.Delete(lIndex);
  // Count is read after the deletion, so the new selection is worked out for the shortened chain.
  FillList(SelectionAfterRemove(lIndex, BorderMulti.Count()));
  DoChange();
}

void TFormImageEffectMulti::MoveEntry(int aFrom, int aTo)
{
  // A refused move neither refills the list nor signals a change.
  if (!MoveEffect(BorderMulti, aFrom, aTo))
    return;
  FillList(aTo);
  DoChange();
}
