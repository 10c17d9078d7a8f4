/*
 * Shows the progress of a TGalleryRun in a dialog and turns the user's clicks into requests to it.
 * The window owns the run and hands itself over as its view: the methods in the lower half copy
 * the run's current rows, texts and thread bars into widgets. They touch widgets, so Qt needs them
 * called on the GUI thread. Work starts through a queued call after the first show, and while the
 * run is active each way of closing asks it for the cancel dialog instead. The status column is
 * drawn by a delegate that sees only what RowChanged stored in the item.
 */
#include "generator/FrmActionProgress.h"

#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/UserDefs.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/threadsprogress.h"
#include "core/twshared/twProgressBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// RowChanged writes these three roles on the status column and TStatusDelegate::paint reads them
// back, so both must change together.
constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kProgressRole = Qt::UserRole + 2;
constexpr int kColorRole = Qt::UserRole + 3;
constexpr int kColumnStatus = 1;

QColor ArgbColor(uint32_t aColor)
{
  // fromRgba keeps the alpha byte, while the QColor constructor that takes a QRgb would make the
  // colour opaque: 0x80FF0000 stays half transparent here.
  return QColor::fromRgba(aColor);
}

// The state pictures: running, done, failed or cancelled.
QIcon StateIcon(TActionState aState)
{
  QPixmap lPixmap(16, 16);
  lPixmap.fill(Qt::transparent);
  if (aState == tsNone) // keeps the task texts in line
    return QIcon(lPixmap);
  QPainter p(&lPixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPen lPen(Qt::white, 2.2);
  switch (aState) {
  case tsExecuting:
    p.setBrush(QColor(0x2f, 0x6f, 0xd0));
    p.setPen(Qt::NoPen);
    // The disc leaves one pixel free on each side of the 16 pixel picture, so its antialiased edge
    // is not cut.
    p.drawEllipse(1, 1, 14, 14);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(12, 8), QPointF(6, 11.5)}));
    break;
  case tsCompleted:
    p.setBrush(QColor(0x2e, 0x9e, 0x44));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(lPen);
    p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
    break;
  // Any state without a case of its own gets the red cross, so a new TActionState value would look
  // like a failure until it is given a case.
  default:
    p.setBrush(QColor(0xc8, 0x2a, 0x2a));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(lPen);
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    break;
  }
  return QIcon(lPixmap);
}

// An executing row gets no text, since the delegate paints its bar in place of the item's own
// content.
QString StateText(TActionState aState)
{
  switch (aState) {
  case tsCompleted: return QStringLiteral("Completed");
  case tsFailed: return QStringLiteral("Failed");
  case tsCancelled: return QStringLiteral("Cancelled");
  default: return QString();
  }
}

// An executing row's Status cell is a bar: black frame, white inside, the
// done part a gradient of the task's colour, the percent centred.
class TStatusDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *aPainter, const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const override
  {
    if (aIndex.column() != kColumnStatus || aIndex.data(kStateRole).toInt() != tsExecuting)
      return QStyledItemDelegate::paint(aPainter, aOption, aIndex);
    // The clamp keeps the fill inside the frame: a stored 130 is drawn as 100, and a missing value
    // reads as 0.
    const int lPercent = std::clamp(aIndex.data(kProgressRole).toInt(), 0, 100);
    const QColor lColor = ArgbColor(aIndex.data(kColorRole).toUInt());
    // The view uses the same painter for other cells, so the pen and brush set here must be put
    // back.
    aPainter->save();
    const QRect lFrame = aOption.rect.adjusted(1, 1, -2, -2);
    aPainter->setPen(Qt::black);
    aPainter->setBrush(Qt::white);
    aPainter->drawRect(lFrame);
    // One white pixel stays between the frame line and the fill. A cell 120 wide gives a frame of
    // 117 and a fill of 114, so 50 percent paints 57 pixels; 0 percent leaves an empty rectangle
    // and paints nothing.
    QRect lFill = lFrame.adjusted(2, 2, -1, -1);
    lFill.setWidth(lFill.width() * lPercent / 100);
    QLinearGradient lGradient(lFill.topLeft(), lFill.bottomLeft());
    lGradient.setColorAt(0, ArgbColor(LightenColor(lColor.rgba(), 50)));
    lGradient.setColorAt(1, lColor);
    aPainter->fillRect(lFill, lGradient);
    aPainter->setPen(Qt::black);
    aPainter->drawText(lFrame, Qt::AlignCenter, QString::number(lPercent) + QLatin1Char('%'));
    aPainter->restore();
  }
};

} // namespace

TFormActionProgress::TFormActionProgress(QWidget *aOwner) : QDialog(aOwner)
{
  setWindowTitle(QApplication::applicationDisplayName());
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(6, 6, 6, 0);

  fProgressPanel = new QWidget(this);
  auto *lPanel = new QVBoxLayout(fProgressPanel);
  lPanel->setContentsMargins(0, 0, 0, 0);
  auto *lTop = new QHBoxLayout;
  fTotalBar = new TtwProgressBar(fProgressPanel);
  fTotalBar->SetBackgroundColor(0xFF9EFAFA);
  fTotalBar->setMinimumHeight(24);
  fTotalBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fButtonCancel = new QPushButton(QStringLiteral("Cancel"), fProgressPanel);
  lTop->addWidget(fTotalBar, 1);
  lTop->addWidget(fButtonCancel);
  lPanel->addLayout(lTop);
  fThreadsPanel = new TThreadsProgressPanel(fProgressPanel);
  lPanel->addWidget(fThreadsPanel);
  fProgressPanel->hide();
  lLayout->addWidget(fProgressPanel);

  fTaskList = new QTreeWidget(this);
  fTaskList->setHeaderLabels({QStringLiteral("Task"), QStringLiteral("Status"), QStringLiteral("Info")});
  fTaskList->setRootIsDecorated(false);
  fTaskList->setSelectionMode(QAbstractItemView::NoSelection);
  fTaskList->setFocusPolicy(Qt::NoFocus);
  fTaskList->header()->resizeSection(0, 200);
  fTaskList->header()->resizeSection(1, 120);
  fTaskList->header()->resizeSection(2, 300);
  // The view does not take ownership of a column's delegate; the parent given here is what deletes
  // it.
  fTaskList->setItemDelegateForColumn(kColumnStatus, new TStatusDelegate(fTaskList));
  lLayout->addWidget(fTaskList, 2);

  lLayout->addWidget(new QLabel(QStringLiteral("Warnings and errors:"), this));
  fMemo = new QPlainTextEdit(this);
  fMemo->setReadOnly(true);
  fMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lLayout->addWidget(fMemo, 1);
  fAutoClose = new QCheckBox(QStringLiteral("Automatically close if finished without warnings"), this);
  lLayout->addWidget(fAutoClose);

  auto *lStatusBar = new QStatusBar(this);
  // The dialog has a size grip of its own, and a QStatusBar would show a second one by default.
  lStatusBar->setSizeGripEnabled(false);
  for (int i = 0; i < 2; ++i) {
    fStatus[i] = new QLabel(lStatusBar);
    lStatusBar->addWidget(fStatus[i], i == 0 ? 0 : 1);
  }
  fStatus[0]->setMinimumWidth(200);
  fStatus[1]->setMinimumWidth(50);
  lLayout->addWidget(lStatusBar);

  connect(fButtonCancel, &QPushButton::clicked, this, &TFormActionProgress::ButtonCancelClick);
  connect(fAutoClose, &QCheckBox::toggled, this, [](bool aOn) { Settings.CloseProgressWindowIfNoWarnings = aOn; });
  resize(660, 480);

  // Made after the widgets, because the view methods reach into them without checking for null.
  fRun = std::make_unique<TGalleryRun>(this, false);
  FormActionProgress = this;
}

TFormActionProgress::~TFormActionProgress()
{
  // The workers end (and report) while the window still stands.
  fRun.reset();
  TFormActionProgressIntf *lThis = this;
  // The global pointer is cleared only if it still names this window, so one that has since
  // replaced it stays registered. The exchange needs a variable it can overwrite on failure, hence
  // lThis.
  FormActionProgress.compare_exchange_strong(lThis, nullptr);
}

void TFormActionProgress::showEvent(QShowEvent *aEvent)
{
  QDialog::showEvent(aEvent);
  // Only the size is remembered, when both sides are above 300.
  TFormPlace lPlace;
  lPlace.Width = &FormSettings.FormActionProgressWidth;
  lPlace.Height = &FormSettings.FormActionProgressHeight;
  lPlace.MinSide = 300;
  RestoreFormPlace(this, lPlace);
  {
    // Without the blocker, setChecked would fire the toggled handler, which writes the setting
    // this line has just read.
    const QSignalBlocker lBlock(fAutoClose);
    fAutoClose->setChecked(Settings.CloseProgressWindowIfNoWarnings);
  }
  // Later shows still refresh the size and the check box, but must not start the actions again.
  if (!fFirstShow)
    return;
  fFirstShow = false;
  // Start once the window is on screen and its loop runs.
  if (PerformActionsAfterShow)
    QMetaObject::invokeMethod(this, &TFormActionProgress::WMStartActions, Qt::QueuedConnection);
}

void TFormActionProgress::WMStartActions()
{
  fRun->PerformActions(true);
}

void TFormActionProgress::closeEvent(QCloseEvent *aEvent)
{
  if (fRun->Running()) {
    aEvent->ignore();
    fRun->ShowCancelDialog();
    return;
  }
  FormSettings.FormActionProgressWidth = width();
  FormSettings.FormActionProgressHeight = height();
  // For a visible dialog the base class calls reject(), which leads to CloseView, so the title
  // bar's close button also ends with Accepted.
  QDialog::closeEvent(aEvent);
}

// Escape arrives here as well. The base reject() is not called, so the result is Accepted rather
// than Rejected.
void TFormActionProgress::reject()
{
  if (fRun->Running())
    fRun->ShowCancelDialog();
  else
    CloseView();
}

// A running run always leads to the cancel dialog, whatever the button's label says. With no run
// active and the label still "Cancel", a click does nothing.
void TFormActionProgress::ButtonCancelClick()
{
  if (fRun->CancelButtonIsClose && !fRun->Running())
    CloseView();
  else if (fRun->Running())
    fRun->ShowCancelDialog();
}

void TFormActionProgress::CloseView()
{
  FormSettings.FormActionProgressWidth = width();
  FormSettings.FormActionProgressHeight = height();
  done(QDialog::Accepted);
}

// ---- the view

void TFormActionProgress::RowsChanged()
{
  // Rebuilds the whole list, deleting the old items. Item i must stand for row i, because
  // RowChanged finds it by position, and it must be in the tree before that call.
  fTaskList->clear();
  for (size_t i = 0; i < fRun->Rows().size(); ++i) {
    new QTreeWidgetItem(fTaskList);
    RowChanged(int(i));
  }
}

void TFormActionProgress::RowChanged(int aRow)
{
  QTreeWidgetItem *lItem = fTaskList->topLevelItem(aRow);
  // The list and the run's rows may differ in length, so both are checked. A negative index gives
  // no item, and the sign test comes before the cast that would turn -1 into a huge number.
  if (!lItem || aRow < 0 || size_t(aRow) >= fRun->Rows().size())
    return;
  const TKelnoTaskNodeData &r = fRun->Rows()[size_t(aRow)];
  lItem->setText(0, r.TaskText);
  lItem->setIcon(0, StateIcon(r.ActionState));
  lItem->setText(1, StateText(r.ActionState));
  // Relies on the enum's order: tsFailed and whatever is declared after it are red. The empty
  // brush returns a row to the normal text colour when it leaves such a state.
  lItem->setForeground(1, r.ActionState >= tsFailed ? QBrush(Qt::red) : QBrush());
  lItem->setData(1, kStateRole, int(r.ActionState));
  lItem->setData(1, kProgressRole, r.Progress100);
  lItem->setData(1, kColorRole, TaskColor(r.ActionType));
  lItem->setText(2, r.StatusText);
}

void TFormActionProgress::TotalChanged()
{
  fTotalBar->SetText(fRun->TotalText);
  fTotalBar->SetColorProgress(fRun->TotalPosition, Color32ToWinColor(TaskColor(fRun->TotalType)));
}

void TFormActionProgress::StatusChanged()
{
  fStatus[0]->setText(fRun->StatusText[0]);
  fStatus[1]->setText(fRun->StatusText[1]);
}

void TFormActionProgress::LogLineAdded(const QString &aLine)
{
  // Each call makes a paragraph of its own, so a line break at the end of aLine would leave a
  // blank line.
  fMemo->appendPlainText(aLine);
}

void TFormActionProgress::LogCleared()
{
  fMemo->clear();
}

void TFormActionProgress::ButtonChanged()
{
  // ButtonCancelClick tests the same flag, so the label is right only if this is called after each
  // change of it.
  fButtonCancel->setText(fRun->CancelButtonIsClose ? QStringLiteral("Close") : QStringLiteral("Cancel"));
}

void TFormActionProgress::ProgressPanelShown()
{
  setWindowTitle(QApplication::applicationDisplayName());
  // Cleared before the panel appears, so that it does not come up with an earlier total.
  fTotalBar->Clear();
  fProgressPanel->show();
  FitProgressPanel();
}

// The window's layout gives the panel its height from the bars shown; the
// panel itself sized to its hint would shrink the total bar to a stub that
// cut its text, until something else laid the window out again.
void TFormActionProgress::FitProgressPanel()
{
  // A hidden panel takes no room in the layout, so with no bars only the total row remains. Every
  // method that changes the number of bars has to end with this call.
  fThreadsPanel->setVisible(fThreadsPanel->Count() > 0);
  if (fThreadsPanel->Count() > 0)
    fThreadsPanel->FitHeight();
}

void TFormActionProgress::ThreadBarAdded(int32_t aThreadID, uint32_t aColor)
{
  // The bar starts without text; ThreadBarChanged fills it in later under the same thread ID.
  fThreadsPanel->Add(aThreadID, QString(), aColor);
  FitProgressPanel();
}

void TFormActionProgress::ThreadBarChanged(int32_t aThreadID, bool aEnabled, uint32_t aColor, int aPercent,
                                           const QString &aText)
{
  // A report for a thread whose bar does not exist, for instance one already removed, is dropped.
  TThreadProgressItem *lItem = fThreadsPanel->GetItemByThreadID(aThreadID);
  if (!lItem)
    return;
  lItem->SetEnabled(aEnabled);
  lItem->SetBGColor(aColor);
  lItem->SetProgress100(aPercent);
  lItem->SetText(aText);
  // Asked for once, after all four values are set, so the repaint shows them together.
  fThreadsPanel->InvalidateItem(lItem);
}

void TFormActionProgress::ThreadBarRemoved(int32_t aThreadID)
{
  fThreadsPanel->DeleteByThreadID(aThreadID);
  // Removing the last bar makes the count 0, which hides the thread panel.
  FitProgressPanel();
}

void TFormActionProgress::ThreadBarsCleared()
{
  fThreadsPanel->Clear();
  FitProgressPanel();
}
