#pragma once
// The file list of the publish window: a model over the controller's rows
// (check box, "File", "Type", "Size", "Details", colours by state), the
// proxy that sorts and hides unchanged rows, and the delegate that draws
// the upload's percent bar in the "Type" column.

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

class TPublishController;
struct TNodeData;

enum TPublishFilesColumn : int32_t { pfcFile = 0, pfcType = 1, pfcSize = 2, pfcDetails = 3, pfcCount = 4 };

// The orange behind a warning row.
inline const QColor kPublishWarningColor = QColor(247, 148, 28);
// The percent bar's green.
inline const QColor kPublishBarColor = QColor(153, 255, 153);

class TPublishFilesModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TPublishFilesModel(TPublishController &aController, QObject *aParent = nullptr);

  int rowCount(const QModelIndex &aParent = QModelIndex()) const override;
  int columnCount(const QModelIndex &aParent = QModelIndex()) const override;
  QVariant data(const QModelIndex &aIndex, int aRole) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;
  Qt::ItemFlags flags(const QModelIndex &aIndex) const override;
  bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole) override;

  const TNodeData &Row(int aRow) const;
  // The controller changed its rows.
  void Reset();

signals:
  // The user ticked or unticked a row's box.
  void CheckToggled(int aRow, bool aChecked);

private:
  QColor TextColor(const TNodeData &d) const;
  QVariant Background(const TNodeData &d) const;
  TPublishController &fController;
};

class TPublishFilesProxy : public QSortFilterProxyModel {
  Q_OBJECT
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  // The view setting changed.
  void Refilter() { invalidateFilter(); }

protected:
  bool filterAcceptsRow(int aSourceRow, const QModelIndex &aSourceParent) const override;
  bool lessThan(const QModelIndex &aLeft, const QModelIndex &aRight) const override;
};

// Draws the percent bar of an uploading row; other cells as usual.
class TPublishProgressDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *aPainter, const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const override;
};

// The sort of the list: every header but "Details" orders; a second click on
// the sort column flips the direction. Returns false when aColumn does not
// order.
bool NextPublishSort(int aColumn, int &aSortColumn, Qt::SortOrder &aOrder);
