/*
 * Shows the EXIF tags of one picture in a two-column list. ShowEXIFInfo reads the file into
 * fEXIFInfo, and FillList turns that into rows for the current tab, so switching tabs or hiding
 * unknown tags does not read the file again. Rows reach the list through SetRows, which tries to
 * keep the scroll position and the selected tag from picture to picture. The window's place and
 * its two menu switches go to FormSettings when it hides.
 */
#include "explorer/FrmImageExif.h"

#include "core/FormPlaceOwnSize.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/ProgramOptions.h"
#include "core/StickForm.h"
#include "core/twshared/TwCloseOnEscapeUI.h"
#include "explorer/FrmImageExplorer.h"
#include "metadata/FrmSelectEXIFFields.h"
#include "metadata/TwExif.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

QPointer<TFormImageExif> FormImageExif;

namespace {

constexpr int32_t kImageExifHelp = 11800;
constexpr int kColumnWidth = 150;
constexpr int kMinColumnWidth = 50;

TFormPlace ExifPlace()
{
  return TFormPlace{&FormSettings.ImageExifLeft, &FormSettings.ImageExifTop, &FormSettings.ImageExifWidth,
                    &FormSettings.ImageExifHeight, 200};
}

} // namespace

TFormImageExif::TFormImageExif(TFormImageExplorer *aExplorer)
    : QWidget(aExplorer, Qt::Tool), fEXIFInfo(std::make_unique<TExifInfo>())
{
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormImageExif"));
  fOriginalCaption = QStringLiteral("Image Exif Information");
  setWindowTitle(fOriginalCaption);
  SetHelpContext(this, kImageExifHelp);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  TabControl1 = new QTabBar(this);
  // The order counts: FillList and TabChanged take index 1 for the summary.
  TabControl1->addTab(QStringLiteral("All"));
  TabControl1->addTab(QStringLiteral("Summary"));
  TabControl1->setExpanding(false);
  lLayout->addWidget(TabControl1);
  ListView = new QTreeWidget(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Information")});
  ListView->setRootIsDecorated(false);
  ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setAlternatingRowColors(true);
  ListView->setUniformRowHeights(true);
  ListView->header()->setMinimumSectionSize(kMinColumnWidth);
  ListView->header()->setStretchLastSection(false);
  ListView->setColumnWidth(0, kColumnWidth);
  ListView->setColumnWidth(1, kColumnWidth);
  lLayout->addWidget(ListView, 1);
  PanelSummary = new QWidget(this);
  auto *lSummaryLayout = new QHBoxLayout(PanelSummary);
  lSummaryLayout->setContentsMargins(4, 4, 4, 4);
  auto *lSelect = new QPushButton(QStringLiteral("Select Fields..."), PanelSummary);
  lSummaryLayout->addWidget(lSelect);
  lSummaryLayout->addStretch(1);
  PanelSummary->setVisible(false);
  lLayout->addWidget(PanelSummary);
  StatusBar = new QLabel(this);
  // Tag values come from the picture file; as plain text, markup in them is shown and not
  // interpreted.
  StatusBar->setTextFormat(Qt::PlainText);
  StatusBar->setContentsMargins(4, 2, 4, 2);
  lLayout->addWidget(StatusBar);

  ActionCopy = new QAction(QStringLiteral("&Copy"), this);
  ActionCopy->setShortcut(QKeySequence::Copy);
  ActionCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  ActionHideUnknown = new QAction(QStringLiteral("&Hide unknown tags"), this);
  ActionHideUnknown->setCheckable(true);
  ActionHideUnknown->setChecked(FormSettings.ImageExifHideUnknown);
  ActionStayOnTop = new QAction(QStringLiteral("&Stay on top"), this);
  ActionStayOnTop->setCheckable(true);
  ActionStayOnTop->setChecked(FormSettings.ImageExifStayOnTop);
  auto *lSeparator = new QAction(this);
  lSeparator->setSeparator(true);
  ListView->addActions({ActionCopy, lSeparator, ActionHideUnknown, ActionStayOnTop});
  ListView->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The toggled signal is not connected yet, so the saved state has to be applied by hand.
  SetStayOnTop(FormSettings.ImageExifStayOnTop);

  CloseOnEscape(this);
  connect(ActionCopy, &QAction::triggered, this, [this] { CopyToClipboard(); });
  connect(ActionHideUnknown, &QAction::toggled, this, [this] { RunGuarded([this] { FillList(); }); });
  connect(ActionStayOnTop, &QAction::toggled, this, [this](bool aOn) { SetStayOnTop(aOn); });
  connect(TabControl1, &QTabBar::currentChanged, this, [this] { RunGuarded([this] { TabChanged(); }); });
  connect(lSelect, &QPushButton::clicked, this, [this] { RunGuarded([this] { SelectFields(); }); });
  connect(ListView, &QTreeWidget::currentItemChanged, this, [this] { FocusChanged(); });
  // FitColumns resizes section 1, which reports here again; reacting to section 0 alone ends that
  // loop.
  connect(ListView->header(), &QHeaderView::sectionResized, this, [this](int aSection) {
    if (aSection == 0)
      FitColumns();
  });
  // A first window fits the usual names and values, and a screenful of tags,
  // in the font shown.
  const QFontMetrics lFont = ListView->fontMetrics();
  ListView->setColumnWidth(0, std::max(kColumnWidth, lFont.averageCharWidth() * 26));
  resize(ListView->columnWidth(0) + std::max(kColumnWidth, lFont.averageCharWidth() * 44) + 60,
         std::max(500, lFont.height() * 34));
  SetStickFormWindow(swFormImageExif, this);
  InstallStickForm(this);
  FormImageExif = this;
}

// Defined here, where TExifInfo is complete: the header just declares it, and unique_ptr needs the
// full type to delete it.
TFormImageExif::~TFormImageExif()
{
  if (FormImageExif == this)
    FormImageExif = nullptr;
}

void TFormImageExif::showEvent(QShowEvent *aEvent)
{
  QWidget::showEvent(aEvent);
  // Later shows, such as the one in SetStayOnTop, must not move the window back to the stored
  // place.
  if (fFormShown)
    return;
  fFormShown = true;
  RestoreFormPlace(this, OwnSizeUntilPlaced(ExifPlace()));
}

void TFormImageExif::hideEvent(QHideEvent *aEvent)
{
  SaveFormPositionData();
  QWidget::hideEvent(aEvent);
}

void TFormImageExif::resizeEvent(QResizeEvent *aEvent)
{
  QWidget::resizeEvent(aEvent);
  // The list takes its new width once the layout has run.
  QTimer::singleShot(0, this, [this] { FitColumns(); });
}

void TFormImageExif::SaveFormPositionData()
{
  if (fFormShown)
    StoreFormPlace(this, ExifPlace());
  FormSettings.ImageExifStayOnTop = ActionStayOnTop->isChecked();
  FormSettings.ImageExifHideUnknown = ActionHideUnknown->isChecked();
}

void TFormImageExif::SetStayOnTop(bool aOn)
{
  // Setting the flags hides a visible window, so a state that already fits is left alone. Before
  // the native window exists the flag is set regardless.
  if (testAttribute(Qt::WA_WState_Created) && bool(windowFlags() & Qt::WindowStaysOnTopHint) == aOn)
    return;
  const bool lVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, aOn);
  if (lVisible)
    show(); // changing the flags hides the window
}

void TFormImageExif::FitColumns()
{
  const int lRest = ListView->viewport()->width() - ListView->columnWidth(0);
  // With a viewport of 600 and a first column of 208 the second gets 392. With 240 just 32 are
  // left, so it keeps its width and the list scrolls sideways.
  if (lRest > kMinColumnWidth)
    ListView->setColumnWidth(1, lRest);
}

// ---- contents

void TFormImageExif::ShowSingleRow(const QString &aText)
{
  // The status text comes last, because SetRows can drop the current row and FocusChanged would
  // then blank it.
  SetRows({{aText, QString(), false}});
  StatusBar->setText(aText);
}

void TFormImageExif::ClearForm()
{
  // fEXIFInfo keeps the old tags, but the empty name makes FillList come back here instead of
  // showing them.
  fFullFileName.clear();
  setWindowTitle(fOriginalCaption);
  StatusBar->clear();
  SetRows({{kNoExifInfo, QString(), false}});
}

void TFormImageExif::ShowEXIFInfo(const QString &aFullFileName)
{
  // aFullFileName may be fFullFileName itself, as from SelectFields, so ClearForm can empty it. A
  // hidden window stays hidden on this path.
  if (aFullFileName.isEmpty() || !QFileInfo(aFullFileName).isFile()) {
    ClearForm();
    return;
  }
  fFullFileName = aFullFileName;
  setWindowTitle(fOriginalCaption + QStringLiteral(" - ") + QFileInfo(aFullFileName).fileName());
  try {
    // Cleared first, so a failed read does not leave the last picture's tags under the new name.
    fEXIFInfo->Clear();
    fEXIFInfo->LoadFromFile(aFullFileName, hptEXIF);
    FillList();
  } catch (const std::exception &) {
    ShowSingleRow(QStringLiteral("Error: Unable to read EXIF info"));
  }
  if (isHidden())
    show();
}

void TFormImageExif::FillList()
{
  if (fFullFileName.isEmpty()) {
    ClearForm();
    return;
  }
  if (TabControl1->currentIndex() == 1) {
    SetRows(ExifSummaryRows(*fEXIFInfo, EXIFSummaryFieldNames));
    if (EXIFSummaryFieldNames.isEmpty())
      StatusBar->setText(kNoExifInfo);
  } else {
    SetRows(ExifAllRows(*fEXIFInfo, ActionHideUnknown->isChecked()));
  }
}

void TFormImageExif::SetRows(const QList<TExifRow> &aRows)
{
  // The same place in the list for the next picture.
  const int lTop = ListView->topLevelItemCount() > 0
                       ? std::max(0, ListView->indexOfTopLevelItem(ListView->itemAt(QPoint(1, 1))))
                       : 0;
  // clear deletes the items, so the name is copied out before it.
  const QList<QTreeWidgetItem *> lSelected = ListView->selectedItems();
  const QString lSelectedName = lSelected.isEmpty() ? QString() : lSelected.first()->text(0);
  ListView->clear();
  QList<QTreeWidgetItem *> lItems;
  for (const TExifRow &r : aRows) {
    auto *i = new QTreeWidgetItem({r.Name, r.Value});
    if (r.Header) {
      QFont f = i->font(0);
      f.setBold(true);
      i->setFont(0, f);
      i->setBackground(0, palette().button());
      i->setBackground(1, palette().button());
      i->setData(0, Qt::UserRole, true);
    }
    lItems.append(i);
  }
  ListView->addTopLevelItems(lItems);
  // scrollToItem moves no further than needed, so aiming at the last row of the page brings lTop
  // to its top: lTop 10 with 20 rows a page aims at row 29. A shorter list stops at its last row,
  // and max(1, ...) prevents a division by zero.
  if (lTop > 0 && !lItems.isEmpty()) {
    const int lPage = std::max(1, ListView->viewport()->height() / std::max(1, ListView->sizeHintForRow(0)));
    ListView->scrollToItem(lItems[std::min(int(lItems.size()) - 1, lTop + lPage - 1)]);
  }
  // lItems has one item for each of aRows in the same order, so the index fits both. A negative
  // result leaves nothing selected.
  const int lRow = FindExifRow(aRows, lSelectedName);
  if (lRow >= 0) {
    ListView->setCurrentItem(lItems[lRow]);
    ListView->scrollToItem(lItems[lRow]);
  }
}

void TFormImageExif::FocusChanged()
{
  const QTreeWidgetItem *i = ListView->currentItem();
  StatusBar->setText(i && !i->text(1).isEmpty() ? i->text(0) + QStringLiteral(": ") + i->text(1) : QString());
}

void TFormImageExif::CopyToClipboard()
{
  QStringList lTexts;
  // Walking the list gives the texts in the order shown, which selectedItems does not promise.
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *lItem = ListView->topLevelItem(i);
    if (lItem->isSelected())
      lTexts.append(ExifRowText({lItem->text(0), lItem->text(1), false}));
  }
  if (!lTexts.isEmpty())
    QApplication::clipboard()->setText(lTexts.join(QStringLiteral("\r\n")));
}

void TFormImageExif::TabChanged()
{
  PanelSummary->setVisible(TabControl1->currentIndex() == 1);
  FillList();
}

void TFormImageExif::SelectFields()
{
  TFormSelectEXIFFields lPicker(this);
  lPicker.EXIFFieldNames = &EXIFSummaryFieldNames;
  lPicker.EXIFFileFullname = fFullFileName;
  if (lPicker.exec() != QDialog::Accepted)
    return;
  SaveEXIFSummaryFields();
  // Reads the file again and rebuilds the rows; without a picture it ends in ClearForm.
  ShowEXIFInfo(fFullFileName);
}
