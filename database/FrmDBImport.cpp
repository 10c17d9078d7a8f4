/*
 * Loads a delimited text file into a grid, lets the user map its columns and pick its rows, and
 * hands the result to TDBImporter. Leaving the file page checks the name and calls
 * ImportDataIntoGrid, which fills fDataArray and the grid and guesses the column names;
 * StartFromRowChange and UpdateGridColors then keep check boxes and colours in step with the
 * choices until Finish gathers them. fLoading marks changes made by the code itself, so that the
 * grid's itemChanged signal does not act on them.
 */
#include "database/FrmDBImport.h"

#include "core/ExplorerServices.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModule1.h"
#include "database/FrmDBDelimiters.h"
#include "database/sqlcall/SQLiteCall.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int32_t kDBImportHelp = 12500;
constexpr int kChooserRow = 0;

// Draws a 2-pixel black line under the row just before the start row.
class TStartRowDelegate : public QStyledItemDelegate {
public:
  TStartRowDelegate(QObject *aParent, const int &aStartFromRow) : QStyledItemDelegate(aParent), fStart(aStartFromRow) {}
  // With a start row of 3 the line goes under row 2. With 1 the row before is the chooser row,
  // which gets no line. The cell is painted first so that the line lies on top of it.
  void paint(QPainter *aPainter, const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const override
  {
    QStyledItemDelegate::paint(aPainter, aOption, aIndex);
    // Grid row r holds line r; the line before the start row is line start - 1.
    if (aIndex.row() != fStart - 1 || aIndex.row() == kChooserRow)
      return;
    aPainter->fillRect(QRect(aOption.rect.left(), aOption.rect.bottom() - 1, aOption.rect.width(), 2), Qt::black);
  }

private:
  // Refers to the form's fStartFromRow, so a new start row shows at the next repaint without the
  // delegate being told; StartFromRowChange asks for that repaint.
  const int &fStart;
};

} // namespace

TFormDBImport::TFormDBImport(QWidget *aOwner)
    : TFormDBWizard(aOwner, QStringLiteral("Import Into Database"), kDBImportHelp)
{
  // Step 1
  QVBoxLayout *lPage = AddPage(QStringLiteral("Step 1 of 3: What do you want to import?"));
  AddTableChoice(lPage);
  lPage->addStretch();

  // Step 2
  QPushButton *lBrowse =
      AddFilePage(QStringLiteral("Step 2 of 3: Select import file"), QStringLiteral("Text is escaped"));

  // Step 3
  lPage = AddPage(QStringLiteral("Step 3 of 3: Select column types and records"));
  Grid = new QTableWidget(lPage->parentWidget());
  Grid->horizontalHeader()->setDefaultSectionSize(150);
  Grid->horizontalHeader()->hide();
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setItemDelegate(new TStartRowDelegate(Grid, fStartFromRow));
  lPage->addWidget(Grid, 1);
  auto *lStartRow = new QHBoxLayout;
  SpinStartFromRow = new QSpinBox(lPage->parentWidget());
  SpinStartFromRow->setRange(1, 100000);
  lStartRow->addWidget(new QLabel(QStringLiteral("Start from row:"), lPage->parentWidget()));
  lStartRow->addWidget(SpinStartFromRow);
  lStartRow->addStretch();
  lPage->addLayout(lStartRow);

  setSizeGripEnabled(true);
  setMinimumSize(300, 200);
  resize(640, 460);
  connect(SpinStartFromRow, &QSpinBox::valueChanged, this, [this](int v) { StartFromRowChange(v); });
  // Meant for the user's ticks. Setting a colour or check state from code also raises itemChanged,
  // and without the test UpdateGridColors would call itself again through its own changes.
  connect(Grid, &QTableWidget::itemChanged, this, [this] {
    if (!fLoading)
      UpdateGridColors();
  });
  connect(lBrowse, &QPushButton::clicked, this, [this] {
    const QFileInfo lTyped(EditFileName->text());
    const QString lName = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select import file"), DialogStartFolder({lTyped.filePath(), lTyped.path()}),
        QStringLiteral("All Files (*.*);;Comma Separated Values (*.csv);;Text File (*.txt)"));
    if (!lName.isEmpty())
      EditFileName->setText(lName);
  });
}

QComboBox *TFormDBImport::ColumnChooser(int aColumn) const
{
  return qobject_cast<QComboBox *>(Grid->cellWidget(kChooserRow, aColumn));
}

void TFormDBImport::LeaveStep(int aStep)
{
  if (aStep != 1)
    return;
  const QString lName = EditFileName->text().trimmed();
  if (lName.isEmpty())
    KelnoException(QStringLiteral("No import file specified."));
  if (!QFileInfo::exists(lName))
    KelnoException(QStringLiteral("Import file \"%1\" does not exist.\"").arg(lName));
  TWaitCursor lWait;
  ImportDataIntoGrid();
}

void TFormDBImport::ImportDataIntoGrid()
{
  // lDone clears the flag on every way out, also when reading raises; a flag left set would make
  // later ticks go unnoticed.
  fLoading = true;
  struct TDone {
    bool &Flag;
    ~TDone() { Flag = false; }
  } lDone{fLoading};
  // Read before the grid is touched, so a file that cannot be read leaves the old preview
  // standing.
  fDataArray = ReadImportFile(EditFileName->text().trimmed(), Delimiters->Format());
  fTableFieldNames = ImportTableFieldNames(*DataModule1->SQLiteDatabase, Table());

  Grid->setRowCount(0); // also drops the previous file's choosers
  Grid->setColumnCount(fDataArray.ColumnCount);
  // One extra row for the choosers: three lines give four rows, and line r, counted from 1, sits
  // in grid row r. The row labels and the start row use the same count.
  Grid->setRowCount(int(fDataArray.Rows.size()) + 1);
  QStringList lRowLabels{QString()};
  for (size_t r = 0; r < fDataArray.Rows.size(); ++r) {
    lRowLabels << QString::number(r + 1);
    for (int c = 0; c < fDataArray.ColumnCount; ++c) {
      auto *lItem = new QTableWidgetItem(fDataArray.Rows[r].value(c));
      if (c == 0) {
        lItem->setFlags(lItem->flags() | Qt::ItemIsUserCheckable);
        lItem->setCheckState(Qt::Checked);
      }
      Grid->setItem(int(r) + 1, c, lItem);
    }
  }
  Grid->setVerticalHeaderLabels(lRowLabels);
  for (int c = 0; c < fDataArray.ColumnCount; ++c) {
    auto *lChooser = new QComboBox(Grid);
    lChooser->addItems(fTableFieldNames);
    lChooser->setMaxVisibleItems(20);
    Grid->setCellWidget(kChooserRow, c, lChooser);
    connect(lChooser, &QComboBox::currentIndexChanged, this, [this] { UpdateGridColors(); });
  }
  int lStartRow = SpinStartFromRow->value();
  const QStringList lNames = AutoSetFieldNames(fDataArray, fTableFieldNames, lStartRow);
  // A name that is not in the list gives -1, which max turns into 0, the entry treated as no
  // column.
  for (int c = 0; c < lNames.size(); ++c)
    ColumnChooser(c)->setCurrentIndex(std::max<int>(0, int(fTableFieldNames.indexOf(lNames[c]))));
  fLoading = false;
  SpinStartFromRow->setValue(lStartRow);
  // Called directly because setValue sends no signal when the value stays the same. With the spin
  // box already at 3, a newly loaded file would otherwise keep the boxes on rows 1 and 2.
  StartFromRowChange(lStartRow);
}

// Moves the start and adapts the boxes in column 0. Going from 3 to 5 takes the boxes off rows 3
// and 4; going back to 3 returns them ticked, even if they had been unticked before. Rows that
// still have a box keep their state.
void TFormDBImport::StartFromRowChange(int aValue)
{
  fStartFromRow = aValue;
  fLoading = true;
  for (int r = 1; r < Grid->rowCount(); ++r)
    if (QTableWidgetItem *i = Grid->item(r, 0)) {
      if (r < fStartFromRow)
        i->setData(Qt::CheckStateRole, QVariant()); // rows before the start lose their box
      else if (!i->data(Qt::CheckStateRole).isValid())
        i->setCheckState(Qt::Checked);
    }
  fLoading = false;
  UpdateGridColors();
  Grid->viewport()->update();
}

void TFormDBImport::UpdateGridColors()
{
  fLoading = true;
  const QPalette &p = palette();
  for (int r = 1; r < Grid->rowCount(); ++r) {
    const QTableWidgetItem *lFirst = Grid->item(r, 0);
    const bool lRowOn = r >= fStartFromRow && lFirst && lFirst->checkState() == Qt::Checked;
    for (int c = 0; c < Grid->columnCount(); ++c) {
      QTableWidgetItem *i = Grid->item(r, c);
      if (!i)
        continue;
      // A cell looks active when its row will be imported and its column has a name other than
      // entry 0.
      const bool lOn = lRowOn && ColumnChooser(c) && ColumnChooser(c)->currentIndex() > 0;
      i->setBackground(lOn ? p.base() : p.button());
      i->setForeground(lOn ? p.text() : QBrush(Qt::gray));
    }
  }
  fLoading = false;
}

void TFormDBImport::Finish()
{
  TDBImportRun lRun;
  lRun.Table = Table();
  lRun.StartFromRow = fStartFromRow;
  // One name per grid column, so that the position in ColumnNames matches the position in the
  // file's rows.
  for (int c = 0; c < Grid->columnCount(); ++c)
    lRun.ColumnNames << (ColumnChooser(c) ? ColumnChooser(c)->currentText() : QString());
  // Entry r - 1 belongs to fDataArray.Rows[r - 1], so every row needs its entry, ticked or not. A
  // row before the start has no check state, which reads as unchecked.
  for (int r = 1; r < Grid->rowCount(); ++r)
    lRun.Checked.push_back(Grid->item(r, 0) && Grid->item(r, 0)->checkState() == Qt::Checked);
  TDBImporter(*DataModule1).ImportDataIntoDatabase(fDataArray, lRun);
  if (FormImageExplorer)
    FormImageExplorer->RefreshView();
  KelnoDialog(QStringLiteral("Data imported successfully."), mtInformation, MsgDlgButtons({mbOK}));
}
