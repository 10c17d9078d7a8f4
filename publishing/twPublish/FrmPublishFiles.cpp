/*
 * Feeds a table view straight from the controller's rows: the model keeps no copy and reads each
 * cell when the view asks for it. A tick goes the other way, as a CheckToggled signal, and
 * RowChanged later announces the changed row. The proxy filters and sorts on the row records
 * themselves, while the delegate gets type and percent through two roles of its own. As nothing is
 * cached, a change in the number of rows has to be followed by RowsReset, or proxy and view go on
 * with stale indexes.
 */
#include "publishing/twPublish/FrmPublishFiles.h"

#include "core/twshared/TwUtils.h"
#include "publishing/twPublish/PublishController.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

// Model roles beyond Qt's.
constexpr int kPublishTypeRole = Qt::UserRole + 1;
// Both roles let the delegate ask through the index it is given, whatever proxy lies between it
// and the model.
constexpr int kProgressRole = Qt::UserRole + 2;

// Indexed by column number, so the order must follow TPublishFilesColumn.
const char *const kHeaders[pfcCount] = {"File", "Type", "Size", "Details"};

} // namespace

TPublishFilesModel::TPublishFilesModel(TPublishController &aController, QObject *aParent)
    : QAbstractTableModel(aParent), fController(aController)
{
  connect(&aController, &TPublishController::RowsReset, this, &TPublishFilesModel::Reset);
  // A row outside the list is dropped. The whole row is announced, since its state colours all
  // four cells.
  connect(&aController, &TPublishController::RowChanged, this, [this](int aRow) {
    if (aRow >= 0 && aRow < rowCount())
      emit dataChanged(index(aRow, 0), index(aRow, pfcCount - 1));
  });
}

void TPublishFilesModel::Reset()
{
  // Nothing happens between the two calls because the rows live in the controller; the pair only
  // makes proxy and view forget their indexes and read again.
  beginResetModel();
  endResetModel();
}

int TPublishFilesModel::rowCount(const QModelIndex &aParent) const
{
  // A valid parent is a cell, and cells of a flat table have no children.
  return aParent.isValid() ? 0 : int(fController.Rows().size());
}

int TPublishFilesModel::columnCount(const QModelIndex &aParent) const
{
  return aParent.isValid() ? 0 : pfcCount;
}

const TNodeData &TPublishFilesModel::Row(int aRow) const
{
  // Not range checked: compare with rowCount() first, and do not keep the reference over a change
  // of the rows.
  return fController.Rows()[size_t(aRow)];
}

QColor TPublishFilesModel::TextColor(const TNodeData &d) const
{
  // The order of the tests matters: errors and warnings stay white on their strong background even
  // when unticked, and only then does a missing tick grey the row.
  if (d.PublishType == fpsError || d.PublishType == fpsWarning)
    return Qt::white;
  if (!d.Checked)
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  if (d.PublishType == fpsUploading || d.PublishType == fpsDeleting)
    return Qt::black;
  if (d.PublishType == fpsDeleteFromServer)
    return Qt::red;
  return Qt::blue;
}

QVariant TPublishFilesModel::Background(const TNodeData &d) const
{
  switch (d.PublishType) {
  case fpsError: return QColor(Qt::red);
  case fpsWarning: return kPublishWarningColor;
  // The delegate reads this colour back to fill behind the bar, so an uploading row needs a real
  // colour here.
  case fpsUploading: return QApplication::palette().color(QPalette::Button);
  default: return QVariant();
  }
}

QVariant TPublishFilesModel::data(const QModelIndex &aIndex, int aRole) const
{
  // A valid index can still lie past the end if the list shrank before Reset() ran.
  if (!aIndex.isValid() || aIndex.row() >= rowCount())
    return QVariant();
  const TNodeData &d = Row(aIndex.row());
  switch (aRole) {
  case Qt::DisplayRole:
    switch (aIndex.column()) {
    case pfcFile: return d.GridFileName;
    case pfcType: return GetPublishTypeText(d.PublishType);
    case pfcSize: return d.Size > 0 ? FormatFileSize(d.Size) : QStringLiteral("-");
    case pfcDetails: return d.StatusText;
    default: return QVariant();
    }
  case Qt::CheckStateRole:
    // Any valid value for this role makes the view draw a box, so the other columns answer with an
    // empty one.
    return aIndex.column() == pfcFile ? QVariant(d.Checked ? Qt::Checked : Qt::Unchecked) : QVariant();
  case Qt::ForegroundRole: return TextColor(d);
  case Qt::BackgroundRole: return Background(d);
  case Qt::TextAlignmentRole:
    return aIndex.column() == pfcSize ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
  case kPublishTypeRole: return int(d.PublishType);
  case kProgressRole: return d.Progress100;
  default: return QVariant();
  }
}

QVariant TPublishFilesModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
  if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < pfcCount)
    return QString::fromLatin1(kHeaders[aSection]);
  if (aOrientation == Qt::Horizontal && aRole == Qt::TextAlignmentRole && aSection == pfcSize)
    return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
  return QVariant();
}

Qt::ItemFlags TPublishFilesModel::flags(const QModelIndex &aIndex) const
{
  Qt::ItemFlags lFlags = QAbstractTableModel::flags(aIndex);
  if (aIndex.column() == pfcFile)
    lFlags |= Qt::ItemIsUserCheckable;
  return lFlags;
}

bool TPublishFilesModel::setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole)
{
  // An invalid index has column -1 and fails here too. Nothing is stored below: true only means
  // that the request was passed on.
  if (aRole != Qt::CheckStateRole || aIndex.column() != pfcFile || aIndex.row() >= rowCount())
    return false;
  emit CheckToggled(aIndex.row(), aValue.toInt() == Qt::Checked);
  return true;
}

bool TPublishFilesProxy::filterAcceptsRow(int aSourceRow, const QModelIndex &) const
{
  const auto *lModel = static_cast<const TPublishFilesModel *>(sourceModel());
  return aSourceRow < lModel->rowCount() && lModel->Row(aSourceRow).Visible();
}

bool TPublishFilesProxy::lessThan(const QModelIndex &aLeft, const QModelIndex &aRight) const
{
  const auto *lModel = static_cast<const TPublishFilesModel *>(sourceModel());
  const TNodeData &l = lModel->Row(aLeft.row()), &r = lModel->Row(aRight.row());
  switch (aLeft.column()) {
  case pfcFile: return l.GridFileName.compare(r.GridFileName, Qt::CaseInsensitive) < 0;
  case pfcType:
    return GetPublishTypeText(l.PublishType).compare(GetPublishTypeText(r.PublishType), Qt::CaseInsensitive) < 0;
  // Compared as numbers: 9000 comes before 10000, which text order would reverse.
  case pfcSize: return l.Size < r.Size;
  default: return false;
  }
}

void TPublishProgressDelegate::paint(QPainter *aPainter, const QStyleOptionViewItem &aOption,
                                     const QModelIndex &aIndex) const
{
  if (aIndex.column() != pfcType || aIndex.data(kPublishTypeRole).toInt() != fpsUploading) {
    QStyledItemDelegate::paint(aPainter, aOption, aIndex);
    return;
  }
  const int lPercent = std::clamp(aIndex.data(kProgressRole).toInt(), 0, 100);
  aPainter->save();
  aPainter->fillRect(aOption.rect, aIndex.data(Qt::BackgroundRole).value<QColor>());
  // The pen draws one pixel beyond the right and bottom edges, so 3 there leaves the same gap of 2
  // as on the left and top.
  const QRect lFrame = aOption.rect.adjusted(2, 2, -3, -3);
  aPainter->fillRect(lFrame, Qt::white);
  // Rounded down: in a frame 100 wide, 50% fills 99 * 50 / 100 = 49 pixels, 100% the whole inside
  // of 99, and 1% none.
  const int lFilled = (lFrame.width() - 1) * lPercent / 100;
  if (lFilled > 0) {
    const QRect lBar(lFrame.left() + 1, lFrame.top() + 1, lFilled, lFrame.height() - 1);
    QLinearGradient lGradient(lBar.topLeft(), lBar.topRight());
    // Half way to white.
    const QColor &c = kPublishBarColor;
    lGradient.setColorAt(0, QColor((c.red() + 255) / 2, (c.green() + 255) / 2, (c.blue() + 255) / 2));
    lGradient.setColorAt(1, kPublishBarColor);
    aPainter->fillRect(lBar, lGradient);
  }
  aPainter->setPen(Qt::black);
  aPainter->drawRect(lFrame);
  aPainter->drawText(lFrame, Qt::AlignCenter, QString::number(lPercent) + QLatin1Char('%'));
  aPainter->restore();
}

bool NextPublishSort(int aColumn, int &aSortColumn, Qt::SortOrder &aOrder)
{
  // Refuses -1 as well as "Details", and leaves the caller's sort as it was.
  if (aColumn < pfcFile || aColumn >= pfcDetails)
    return false;
  if (aColumn == aSortColumn) {
    aOrder = aOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  } else {
    // A new column starts ascending, whatever the direction of the last one.
    aSortColumn = aColumn;
    aOrder = Qt::AscendingOrder;
  }
  return true;
}
