#pragma once
// The explorer's focused item and selection, whichever of its two views is
// shown: every command asks TExplorerItemView, never a view directly, so
// the thumbnail view and the details grid do the same things.

#include <QList>
#include <QString>
#include <cstdint>

class QTreeView;
class QWidget;
class TGridModel;
class TTwThumbView;

// One item of the file view as commands see it.
struct TExplorerItem {
  int32_t ID = -1;
  bool IsFolder = false;
  bool IsImage = false;
  bool IsMovie = false;
  QString FullFileName;
  QString Name; // caption or row name
  int64_t Size = 0;
};

class TExplorerItemView {
public:
  virtual ~TExplorerItemView() = default;
  virtual QWidget *Widget() const = 0;
  // The items shown, in display order (the grid: the rows the filter leaves).
  virtual int Count() const = 0;
  virtual TExplorerItem Item(int aIndex) const = 0;
  virtual bool IsSelected(int aIndex) const = 0;
  virtual int SelectedCount() const = 0;
  // In display order.
  virtual QList<int> SelectedIndexes() const = 0;
  // -1 when nothing is focused.
  virtual int FocusedIndex() const = 0;
  virtual int IndexOfID(int32_t aID) const = 0;
  // Folders and files are numbered apart: an ID names an item with its kind.
  virtual int IndexOfItem(int32_t aID, bool aIsFolder) const = 0;
  // aIndex becomes focused and the only selected item, scrolled into view.
  virtual void SelectOnly(int aIndex) = 0;
  // The items at aIndexes become the selection and aFocused the focused
  // item (-1: none).
  virtual void Select(const QList<int> &aIndexes, int aFocused) = 0;
  // Every item shown.
  virtual void SelectAll() = 0;
  // How far the moves one row up or down step.
  virtual int RowLength() const = 0;
  // A name is being edited in the view.
  virtual bool Editing() const = 0;
  virtual void EditFocusedName() = 0;
  // The items with these IDs are gone: they leave the view.
  virtual void Remove(const QList<int32_t> &aIDs) = 0;
  // The file aID has a new name on disk, which the folder model has: its
  // item shows it.
  virtual void NameFile(int32_t aID, const QString &aFullFileName) = 0;

  // ---- the same for both views
  bool HasFocused() const { return FocusedIndex() >= 0; }
  TExplorerItem Focused() const { return HasFocused() ? Item(FocusedIndex()) : TExplorerItem(); }
  // The selected items in display order.
  QList<TExplorerItem> SelectedItems() const;
  bool AnyPictureSelected() const;
};

class TThumbItemView final : public TExplorerItemView {
public:
  explicit TThumbItemView(TTwThumbView &aView) : fView(aView) {}
  QWidget *Widget() const override;
  int Count() const override;
  TExplorerItem Item(int aIndex) const override;
  bool IsSelected(int aIndex) const override;
  int SelectedCount() const override;
  QList<int> SelectedIndexes() const override;
  int FocusedIndex() const override;
  int IndexOfID(int32_t aID) const override;
  int IndexOfItem(int32_t aID, bool aIsFolder) const override;
  void SelectOnly(int aIndex) override;
  void Select(const QList<int> &aIndexes, int aFocused) override;
  void SelectAll() override;
  int RowLength() const override;
  bool Editing() const override;
  void EditFocusedName() override;
  void Remove(const QList<int32_t> &aIDs) override;
  void NameFile(int32_t aID, const QString &aFullFileName) override;

private:
  TTwThumbView &fView;
};

// The grid's rows: whether a file row is a picture or a movie comes from the
// folder model's record.
class TGridItemView final : public TExplorerItemView {
public:
  TGridItemView(QTreeView &aGrid, TGridModel &aModel) : fGrid(aGrid), fModel(aModel) {}
  QWidget *Widget() const override;
  int Count() const override;
  TExplorerItem Item(int aIndex) const override;
  bool IsSelected(int aIndex) const override;
  int SelectedCount() const override;
  QList<int> SelectedIndexes() const override;
  int FocusedIndex() const override;
  int IndexOfID(int32_t aID) const override;
  int IndexOfItem(int32_t aID, bool aIsFolder) const override;
  void SelectOnly(int aIndex) override;
  void Select(const QList<int> &aIndexes, int aFocused) override;
  void SelectAll() override;
  int RowLength() const override { return 1; }
  bool Editing() const override;
  void EditFocusedName() override;
  void Remove(const QList<int32_t> &aIDs) override;
  void NameFile(int32_t aID, const QString &aFullFileName) override;

private:
  QTreeView &fGrid;
  TGridModel &fModel;
};
