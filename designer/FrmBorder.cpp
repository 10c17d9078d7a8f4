// The effect-chain editor: its panels, the effect list and the option frame.

#include "designer/FrmBorder.h"

#include "core/ImageInfo.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwSizeGripPanel.h"
#include "designer/EffectPresets.h"
#include "designer/EffectWindowPlace.h"
#include "designer/FrmImageEffectText.h"
#include "designer/TitlePopupMenu.h"
#include "imaging/twImageborders/ImageEffectChain.h"

#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 16100;

// The effect list: moving rows by dragging is the editor's, which moves the
// effects first; the list only reports where a row was dropped.
class TEffectListView : public QTreeWidget {
public:
  using QTreeWidget::QTreeWidget;
  // Gets top-level row numbers as they stand before the move, since the list itself has moved
  // nothing yet.
  std::function<void(int aDragged, int aTarget, TEffectDropMode aMode)> OnDropped;

protected:
  bool Accepts(QDropEvent *aEvent) const
  {
    // A drop counts only when it comes from this list and lands on a row other than the dragged
    // one; empty space below the rows is no target.
    const QTreeWidgetItem *lTarget = itemAt(aEvent->position().toPoint());
    return aEvent->source() == this && currentItem() && lTarget && lTarget != currentItem();
  }
  void dragMoveEvent(QDragMoveEvent *aEvent) override
  {
    // The base class runs first, for its scrolling and drop indicator; its verdict on the event is
    // then replaced by the rule in Accepts.
    QTreeWidget::dragMoveEvent(aEvent);
    if (Accepts(aEvent))
      aEvent->accept();
    else
      aEvent->ignore();
  }
  void dropEvent(QDropEvent *aEvent) override
  {
    if (!Accepts(aEvent)) {
      aEvent->ignore();
      return;
    }
    TEffectDropMode lMode = edmOnNode;
    switch (dropIndicatorPosition()) {
    case AboveItem: lMode = edmAbove; break;
    case BelowItem: lMode = edmBelow; break;
    default: lMode = edmOnNode; break;
    }
    // Both row numbers are taken before the callback, because the editor rebuilds the list there
    // and deletes the items.
    const int lDragged = indexOfTopLevelItem(currentItem());
    const int lTarget = indexOfTopLevelItem(itemAt(aEvent->position().toPoint()));
    // A copy for the drag's source, which then removes nothing itself.
    aEvent->setDropAction(Qt::CopyAction);
    aEvent->accept();
    // QTreeWidget::dropEvent is not called, so Qt inserts no row of its own; the new order appears
    // once the editor has moved the effect and rebuilt the list.
    if (OnDropped)
      OnDropped(lDragged, lTarget, lMode);
  }
};

QToolButton *ToolButton(const QString &aText, const QString &aHint, QWidget *aParent)
{
  auto *b = new QToolButton(aParent);
  b->setText(aText);
  b->setToolTip(aHint);
  b->setAutoRaise(true);
  return b;
}

QHBoxLayout *ToolbarRow(QVBoxLayout *aPanel)
{
  auto *lRow = new QHBoxLayout;
  lRow->setContentsMargins(4, 2, 4, 2);
  aPanel->addLayout(lRow);
  return lRow;
}

QVBoxLayout *PanelLayout(QWidget *aPanel)
{
  auto *l = new QVBoxLayout(aPanel);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  return l;
}

} // namespace

TFormBorder::TFormBorder(QWidget *aOpener, const TBorderWindowKind &aKind)
    : TOptionWindow(aOpener, QLatin1String(aKind.Caption), kHelpContext), fKind(aKind),
      fImageInfo(std::make_unique<TKelnoImageInfo>())
{
  // The constructor only builds the window and its presets. The effect list stays empty until
  // FillControls attaches the chain.
  setObjectName(QLatin1String(aKind.FormName));
  setSizeGripEnabled(false);
  setMinimumSize(TEffectWindowPlace::kMinWidth, TEffectWindowPlace::kMinHeight);
  fElapsed.start();
  // Milliseconds since the window was built, cut to 32 bits: the count starts over after about
  // 49.7 days.
  Clock = [this] { return uint32_t(fElapsed.elapsed()); };
  AskPresetName = [this](QString &aName) {
    bool lOK = false;
    const QString lName = QInputDialog::getText(this, QStringLiteral("Save Preset"), QStringLiteral("Name:"),
                                                QLineEdit::Normal, aName, &lOK);
    // On Cancel the caller's name stays as it was.
    if (lOK)
      aName = lName;
    return lOK;
  };

  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setChildrenCollapsible(false);
  Splitter->addWidget(CreateEffectsPanel());
  Splitter->addWidget(CreateOptionsPanel());
  Splitter->addWidget(CreateExamplePanel());
  // Panel 2 is the example, so the order of the addWidget calls matters: it alone takes the extra
  // width when the window grows.
  Splitter->setStretchFactor(2, 1);
  // Wide enough for the caption frame until the user chooses otherwise.
  Splitter->setSizes({TEffectWindowPlace::kEffectsWidth, 380, 400});
  l->addWidget(Splitter, 1);
  l->addWidget(CreateBottomBar());
  resize(1000, 560);

  fTimer.setInterval(int(TExampleSchedule::kTickInterval));
  connect(&fTimer, &QTimer::timeout, this, [this] { TimerTick(); });
  auto *lF5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  // F5 draws the example at once, without the delay that follows an edit.
  connect(lF5, &QShortcut::activated, this, [this] { SetExample(); });
  FillPresetList();
}

TFormBorder::~TFormBorder()
{
  if (isVisible())
    StoreBorderPlace();
  // Done while the chain can still be asked and the child widgets still exist; the base class
  // deletes those after this body.
  FreeOptionsFrame();
  // The chain outlives the window: it must not call back into it.
  if (TImageEffect_Multi *c = GetCurrentBorder()) {
    c->SetOnChanged(nullptr);
    c->SetOnDrawText(nullptr);
  }
}

TImageEffect_Multi *TFormBorder::GetCurrentBorder() const
{
  // Looked up on each call and not kept, so a chain that replaces the former one in Settings is
  // found. The result can be null.
  return ImageEffectChain(Settings.*fKind.Chain);
}

QWidget *TFormBorder::CreateEffectsPanel()
{
  auto *lPanel = new QWidget(this);
  lPanel->setMinimumWidth(150);
  QVBoxLayout *l = PanelLayout(lPanel);
  QHBoxLayout *t = ToolbarRow(l);
  t->addWidget(new QLabel(QStringLiteral("Effects"), lPanel));
  t->addStretch(1);
  ButtonAdd = ToolButton(QStringLiteral("Add"), QStringLiteral("Add new image effect"), lPanel);
  // A click opens the menu directly, so the button needs no clicked handler.
  ButtonAdd->setPopupMode(QToolButton::InstantPopup);
  auto *lAddMenu = new QMenu(ButtonAdd);
  FillAddMenu(lAddMenu);
  ButtonAdd->setMenu(lAddMenu);
  ButtonDelete = ToolButton(QStringLiteral("Delete"), QStringLiteral("Delete"), lPanel);
  // Slots do their work through RunGuarded, because Qt does not support exceptions that leave a
  // slot.
  connect(ButtonDelete, &QToolButton::clicked, this, [this] { RunGuarded([this] { DeleteSelectedEffect(); }); });
  t->addWidget(ButtonAdd);
  t->addWidget(ButtonDelete);

  auto *lList = new TEffectListView(lPanel);
  EffectList = lList;
  EffectList->setColumnCount(2);
  EffectList->setHeaderHidden(true);
  EffectList->setRootIsDecorated(false);
  EffectList->header()->setStretchLastSection(true);
  EffectList->setColumnWidth(0, 50);
  EffectList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  EffectList->setDragEnabled(true);
  EffectList->setAcceptDrops(true);
  EffectList->setDropIndicatorShown(true);
  // This mode would let drags from elsewhere in as well; TEffectListView::Accepts turns them away.
  EffectList->setDragDropMode(QAbstractItemView::DragDrop);
  EffectList->setDefaultDropAction(Qt::MoveAction);
  EffectList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  EffectList->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter see Insert and Delete before the list handles them.
  EffectList->installEventFilter(this);
  lList->OnDropped = [this](int aDragged, int aTarget, TEffectDropMode aMode) {
    RunGuarded([&] { DropEffect(aDragged, aTarget, aMode); });
  };
  connect(EffectList, &QTreeWidget::currentItemChanged, this, [this] {
    // While the list is being filled the current row changes several times; RebuildList shows the
    // frame once itself when it is done.
    if (!fFillingList)
      RunGuarded([this] { ShowOptionsFrame(); });
  });
  connect(EffectList, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem *aItem, int aColumn) { RunGuarded([&] { ListItemChanged(aItem, aColumn); }); });

  MenuList = new QMenu(EffectList);
  FillAddMenu(MenuList->addMenu(QStringLiteral("Add")));
  // These actions need an effect to work on and are greyed without one. "Add" is left out of the
  // group, as it must work on an empty list too.
  QList<QAction *> lOnEffect{
      MenuList->addAction(QStringLiteral("Duplicate"), this,
                          [this] { RunGuarded([this] { DuplicateCurrentEffect(); }); }),
      MenuList->addAction(QStringLiteral("Delete"), this, [this] { RunGuarded([this] { DeleteSelectedEffect(); }); })};
  MenuList->addSeparator();
  lOnEffect << MenuList->addAction(QStringLiteral("Rename"), this, [this] {
    // Column 1 holds the name. When the editor closes, itemChanged brings the new text to
    // ListItemChanged.
    if (QTreeWidgetItem *i = EffectList->currentItem())
      EffectList->editItem(i, 1);
  });
  connect(EffectList, &QWidget::customContextMenuRequested, this, [this, lOnEffect](const QPoint &aAt) {
    // Set each time just before the menu opens, so no other code has to keep the actions up to
    // date.
    for (QAction *a : lOnEffect)
      a->setEnabled(FocusedIndex() >= 0);
    MenuList->popup(EffectList->viewport()->mapToGlobal(aAt));
  });
  l->addWidget(EffectList, 1);
  return lPanel;
}

void TFormBorder::FillAddMenu(QMenu *aMenu)
{
  for (const TEffectAddRow &r : EffectAddRows()) {
    // A row without a caption stands for a separator. The Add button and the list's context menu
    // are both filled here and so offer the same kinds.
    if (!r.Caption) {
      aMenu->addSeparator();
      continue;
    }
    // The kind is copied into the action's handler, which runs long after this loop.
    const TImageEffectType lType = r.EffectType;
    aMenu->addAction(QLatin1String(r.Caption), this, [this, lType] { RunGuarded([&] { AddNewEffect(lType); }); });
  }
}

QWidget *TFormBorder::CreateOptionsPanel()
{
  auto *lPanel = new QWidget(this);
  lPanel->setMinimumWidth(200);
  QVBoxLayout *l = PanelLayout(lPanel);
  LabelOptionsCaption = new QLabel(QStringLiteral("Effect options"), lPanel);
  // Without this a long effect name would force the whole panel to its full width.
  LabelOptionsCaption->setMinimumWidth(1);
  ToolbarRow(l)->addWidget(LabelOptionsCaption, 1);
  PanelOptions = new QScrollArea(lPanel);
  PanelOptions->setWidgetResizable(true);
  PanelOptions->setFrameShape(QFrame::NoFrame);
  PanelOptions->setContentsMargins(8, 8, 8, 8);
  l->addWidget(PanelOptions, 1);
  return lPanel;
}

QWidget *TFormBorder::CreateBottomBar()
{
  auto *lBar = new TSizeGripPanel(this);
  auto *l = new QHBoxLayout(lBar);
  // The wider right margin keeps the buttons clear of the size grip in the corner.
  l->setContentsMargins(8, 6, 24, 6);
  CBPresets = new QComboBox(lBar);
  CBPresets->setMaxVisibleItems(25);
  CBPresets->setMinimumContentsLength(16);
  ButtonSavePreset = ToolButton(QString(), QStringLiteral("Save effects as preset..."), lBar);
  ButtonSavePreset->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  ButtonDeletePreset = ToolButton(QString(), QStringLiteral("Delete selected preset"), lBar);
  ButtonDeletePreset->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  ButtonReset = new QPushButton(QStringLiteral("Reset"), lBar);
  ButtonClose = new QPushButton(QStringLiteral("&Close"), lBar);
  ButtonHelp = new QPushButton(QStringLiteral("&Help"), lBar);
  // As automatic defaults these two would take Enter when focused; this way Enter stays with
  // Close.
  ButtonReset->setAutoDefault(false);
  ButtonHelp->setAutoDefault(false);
  ButtonClose->setDefault(true);
  l->addWidget(new QLabel(QStringLiteral("Presets:"), lBar));
  l->addWidget(CBPresets);
  l->addWidget(ButtonSavePreset);
  l->addWidget(ButtonDeletePreset);
  // The label exists only in debug mode, so code that uses it has to test for it.
  if (DebugMode) {
    LabelDebug = new QLabel(lBar);
    l->addWidget(LabelDebug);
  }
  l->addStretch(1);
  l->addWidget(ButtonReset);
  l->addWidget(ButtonClose);
  l->addWidget(ButtonHelp);
  // textActivated comes only from the user's choice, so filling the box in code loads no preset.
  // currentTextChanged below also follows changes made in code, which keeps the delete button
  // right.
  connect(CBPresets, &QComboBox::textActivated, this,
          [this](const QString &aName) { RunGuarded([&] { ChoosePreset(aName); }); });
  // Only the user's own presets can be deleted.
  connect(CBPresets, &QComboBox::currentTextChanged, this, [this](const QString &aName) {
    ButtonDeletePreset->setEnabled(TEffectPresets::FromSettings().UserFileExists(aName));
  });
  connect(ButtonSavePreset, &QToolButton::clicked, this, [this] { RunGuarded([this] { SavePreset(); }); });
  connect(ButtonDeletePreset, &QToolButton::clicked, this, [this] { RunGuarded([this] { DeletePreset(); }); });
  connect(ButtonReset, &QPushButton::clicked, this, [this] { RunGuarded([this] { ResetImageEffects(); }); });
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonHelp, &QPushButton::clicked, this, [] { ShowKelnoHelp(kHelpContext); });
  return lBar;
}

// ---- settings into the window

void TFormBorder::FillControls()
{
  TImageEffect_Multi *c = GetCurrentBorder();
  if (!c)
    return;
  c->SetOnChanged([this](TImageEffect *aSender) { BorderChanged(aSender); });
  // ShowOptionsFrame keeps the frame when the focused effect is the same object. Freeing it first
  // makes RebuildList build a new one that shows the current values.
  FreeOptionsFrame();
  RebuildList(c->Count() > 0 ? 0 : -1);
  SetExample();
}

void TFormBorder::BorderChanged(TImageEffect *)
{
  // Reached both from the chain's callback and from the list actions here. The sender does not
  // matter, since any change calls for the example to be drawn again after the edit delay.
  UpdateExampleWithDelay(TExampleSchedule::kEditDelay);
}

bool TFormBorder::eventFilter(QObject *aObject, QEvent *aEvent)
{
  // Keys of an open name editor go to the editor, not here.
  if (aObject == EffectList && aEvent->type() == QEvent::KeyPress) {
    const int lKey = static_cast<QKeyEvent *>(aEvent)->key();
    if (lKey == Qt::Key_Insert) {
      // Returning true ends the key's handling, so the list does not act on it as well.
      ButtonAdd->showMenu();
      return true;
    }
    if (lKey == Qt::Key_Delete) {
      RunGuarded([this] { DeleteSelectedEffect(); });
      return true;
    }
  }
  return TOptionWindow::eventFilter(aObject, aEvent);
}

// ---- the list

void TFormBorder::ShowItem(QTreeWidgetItem *aItem, int aIndex)
{
  // Needs a chain and a valid index; both callers make sure of that. They also hold fFillingList,
  // because the setters below emit itemChanged and would lead back into ListItemChanged.
  const TImageEffect &e = *GetCurrentBorder()->Items(aIndex);
  aItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable
                  | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
  aItem->setText(0, QString::number(aIndex + 1));
  aItem->setText(1, e.Name);
  aItem->setCheckState(0, e.Enabled ? Qt::Checked : Qt::Unchecked);
  const QString lHint = EffectHint(aIndex + 1, e);
  aItem->setToolTip(0, lHint);
  aItem->setToolTip(1, lHint);
  // The row of a switched-off effect stays usable and is only drawn in the disabled text colour,
  // so it can be switched on again.
  aItem->setForeground(1,
                       EffectList->palette().brush(e.Enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
}

void TFormBorder::RebuildList(int aFocus)
{
  TImageEffect_Multi *c = GetCurrentBorder();
  {
    // Clearing, filling and focusing all emit signals. The flag silences them until the end of
    // this block, and the frame is then updated once for the final focus.
    TFlagGuard lGuard(fFillingList);
    EffectList->clear();
    for (int i = 0; c && i < c->Count(); ++i) {
      auto *lItem = new QTreeWidgetItem(EffectList);
      ShowItem(lItem, i);
    }
    // An aFocus outside the list, such as -1 for an empty chain, leaves no current row, and
    // ShowOptionsFrame then empties the panel.
    if (aFocus >= 0 && aFocus < EffectList->topLevelItemCount()) {
      EffectList->setCurrentItem(EffectList->topLevelItem(aFocus));
      EffectList->topLevelItem(aFocus)->setSelected(true);
    }
  }
  ShowOptionsFrame();
}

int TFormBorder::FocusedIndex() const
{
  QTreeWidgetItem *i = EffectList->currentItem();
  return i ? EffectList->indexOfTopLevelItem(i) : -1;
}

void TFormBorder::FocusEffect(int aIndex)
{
  // Unlike in RebuildList the signal is not silenced, so the change of row brings up the effect's
  // frame.
  if (aIndex >= 0 && aIndex < EffectList->topLevelItemCount())
    EffectList->setCurrentItem(EffectList->topLevelItem(aIndex));
}

void TFormBorder::ListItemChanged(QTreeWidgetItem *aItem, int aColumn)
{
  if (fFillingList)
    return;
  const int lIndex = EffectList->indexOfTopLevelItem(aItem);
  TImageEffect_Multi *c = GetCurrentBorder();
  // Row n of the list stands for effect n of the chain; this guards against a moment when the two
  // differ.
  if (!c || lIndex < 0 || lIndex >= c->Count())
    return;
  TImageEffect &e = *c->Items(lIndex);
  const bool lEnabled = aItem->checkState(0) == Qt::Checked;
  // itemChanged also comes for other changes in column 0, so the check mark is compared with the
  // effect before it counts as switched.
  const bool lToggled = aColumn == 0 && lEnabled != e.Enabled;
  if (lToggled)
    e.Enabled = lEnabled;
  else if (aColumn == 1 && RenameEffect(e, aItem->text(1)) && &e == fCurrentImageEffect)
    LabelOptionsCaption->setText(EffectOptionsCaption(lIndex + 1, e));
  {
    TFlagGuard lGuard(fFillingList);
    // Writes the row again from the effect. This puts back the number if the user typed over it
    // and shows the name the effect really has.
    ShowItem(aItem, lIndex);
  }
  // Only switching an effect on or off is reported from here, not a new name.
  if (lToggled)
    BorderChanged(&e);
}

void TFormBorder::AddNewEffect(TImageEffectType aBorderType)
{
  TImageEffect_Multi *c = GetCurrentBorder();
  if (!c)
    return;
  c->Add(CreateImageEffect(aBorderType));
  // Add puts the effect at the end, so the last row gets the focus and its options open at once.
  RebuildList(c->Count() - 1);
  BorderChanged(c);
}

void TFormBorder::DeleteSelectedEffect()
{
  TImageEffect_Multi *c = GetCurrentBorder();
  const int lIndex = FocusedIndex();
  if (!c || lIndex < 0 || lIndex >= c->Count())
    return;
  // Takes the count before the deletion, so it is worked out while the effect is still in the
  // chain.
  const int lFocus = FocusAfterDelete(lIndex, c->Count());
  // The frame goes before its effect: freeing it clears references inside the effect, which must
  // still exist for that.
  FreeOptionsFrame();
  c->Delete(lIndex);
  RebuildList(lFocus);
  BorderChanged(c);
}

void TFormBorder::DuplicateCurrentEffect()
{
  TImageEffect_Multi *c = GetCurrentBorder();
  const int lIndex = FocusedIndex();
  if (!c || lIndex < 0 || lIndex >= c->Count())
    return;
  const TImageEffect &lSource = *c->Items(lIndex);
  // The copy is made by kind and then filled, because the source is known here only by its base
  // class. It goes directly below the source and gets the focus.
  std::unique_ptr<TImageEffect> lCopy = CreateImageEffect(lSource.EffectType);
  lCopy->Assign(lSource);
  c->Insert(lIndex + 1, std::move(lCopy));
  RebuildList(lIndex + 1);
  BorderChanged(c);
}

void TFormBorder::DropEffect(int aDragged, int aTarget, TEffectDropMode aMode)
{
  TImageEffect_Multi *c = GetCurrentBorder();
  if (!c || aDragged == aTarget)
    return;
  // The index is the row the effect ends up at, so the same number serves for the move and for the
  // focus afterwards.
  const int lTo = EffectDropIndex(aDragged, aTarget, aMode);
  if (!MoveEffect(*c, aDragged, lTo))
    return;
  RebuildList(lTo);
  BorderChanged(c);
}

// ---- the option frame

bool TFormBorder::ChainContains(const TImageEffect *aEffect) const
{
  const TImageEffect_Multi *c = GetCurrentBorder();
  for (int i = 0; c && i < c->Count(); ++i)
    if (c->Items(i) == aEffect)
      return true;
  return false;
}

void TFormBorder::FreeOptionsFrame()
{
  // An effect freed meanwhile (a chain loaded anew) is not touched.
  if (fCurrentImageEffect && ChainContains(fCurrentImageEffect))
    ClearFrameReferences(*fCurrentImageEffect);
  fCurrentImageEffect = nullptr;
  // Takes the frame back from the scroll area, which owns the widget it shows, so that the delete
  // below is the only one. With no frame there is nothing to take or delete, and repeated calls do
  // no harm.
  if (PanelOptions && PanelOptions->widget() == fCurrentOptionsForm)
    PanelOptions->takeWidget();
  delete fCurrentOptionsForm.data();
  fCurrentOptionsForm = nullptr;
}

void TFormBorder::ShowOptionsFrame()
{
  const int lIndex = FocusedIndex();
  TImageEffect_Multi *c = GetCurrentBorder();
  TImageEffect *lFocused = c && lIndex >= 0 && lIndex < c->Count() ? c->Items(lIndex) : nullptr;
  ButtonDelete->setEnabled(lFocused != nullptr);
  if (!lFocused) {
    FreeOptionsFrame();
    LabelOptionsCaption->setText(QStringLiteral("Effect options"));
    return;
  }
  // Set before the test for the same effect: after a move the frame can stay while the number in
  // the caption changes.
  LabelOptionsCaption->setText(EffectOptionsCaption(lIndex + 1, *lFocused));
  if (lFocused == fCurrentImageEffect)
    return;
  FreeOptionsFrame();
  fCurrentImageEffect = lFocused;
  lFocused->CreateOptionsForm(this);
  QWidget *lFrame = lFocused->FormEdit;
  // Without a frame the panel stays empty, but the effect still counts as the current one.
  if (!lFrame)
    return;
  fCurrentOptionsForm = lFrame;
  // The text effect's tag button gets its menu here, tied to the frame's edit, unless it already
  // has one.
  if (auto *lText = qobject_cast<TFormImageEffectText *>(lFrame); lText && !lText->ButtonInsertTag->menu())
    lText->ButtonInsertTag->setMenu(new TTitlePopupMenu(lText, lText->EditText, true, true));
  // Names are compared without regard to case with those of the window's other child objects; the
  // frame itself is skipped, or it would always clash with its own name.
  lFrame->setObjectName(UniqueComponentName(lFrame->objectName(), [this, lFrame](const QString &aName) {
    for (const QObject *o : findChildren<QObject *>())
      if (o != lFrame && o->objectName().compare(aName, Qt::CaseInsensitive) == 0)
        return true;
    return false;
  }));
  lFrame->setContentsMargins(4, 4, 4, 4);
  PanelOptions->setWidget(lFrame);
  // A frame that fails to fill is not shown; the editor stays usable.
  if (!RunGuarded([lFocused] { lFocused->RefreshGUI(); })) {
    // Also forgets the current effect, so focusing it again makes a new attempt.
    FreeOptionsFrame();
    return;
  }
  // A widget put into a scroll area that is already visible stays hidden until it is shown
  // explicitly.
  lFrame->show();
}
