#pragma once
// What the two list pickers share: choosing and ordering field names
// between an "Available" and a "Selected" list, the caller's list rewritten
// only on OK, and the window's size kept in FormSettings.

#include <QDialog>
#include <QListWidget>
#include <QStringList>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// "Selected": an entry dropped onto another entry moves to its place.
class TFieldOrderList : public QListWidget {
  Q_OBJECT
public:
  explicit TFieldOrderList(QWidget *aParent = nullptr);
  // Asked whether the entry at the first row may go to the second; moves it.
  std::function<bool(int, int)> AcceptDrop;
  std::function<void(int, int)> Drop;

protected:
  void startDrag(Qt::DropActions aActions) override;
  void dragMoveEvent(QDragMoveEvent *aEvent) override;
  void dropEvent(QDropEvent *aEvent) override;

private:
  int fDragRow = -1;
  int TargetRow(const QPointF &aPos) const;
};

class TFormSelectFieldsBase : public QDialog {
  Q_OBJECT
public:
  QLabel *LabelAvailable = nullptr;
  QLabel *LabelSelected = nullptr;
  QListWidget *ListAvailable = nullptr;
  TFieldOrderList *ListSelected = nullptr;
  QPushButton *ButtonAdd = nullptr;
  QPushButton *ButtonRemove = nullptr;
  QPushButton *ButtonAddAll = nullptr;
  QPushButton *ButtonRemoveAll = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;

  bool AllowDragToOrder = true;
  int32_t DropSourceIndex = -1;
  int32_t DropTargetIndex = -1;

  // Raises the internal error when the caller gave no list.
  int exec() override;

  // Moves the highlighted (or all) entries of one list to the other, taken
  // from the last to the first and appended.
  void AddFields(bool aAll);
  void RemoveFields(bool aAll);
  // Whether "Selected" takes the entry at aSource to the place of aTarget.
  bool CanDropOnEntry(int32_t aSource, int32_t aTarget) const;
  // Moves it there; false (and nothing moves) when refused.
  bool DropOnEntry(int32_t aSource, int32_t aTarget);
  QStringList SelectedFields() const;

protected:
  // aStoredWidth, aStoredHeight: the window's size in FormSettings;
  // aMissingListMessage: the internal error of a showing without the list.
  TFormSelectFieldsBase(const QString &aCaption, const QSize &aMinimumSize, const QSize &aDesignSize,
                        int32_t *aStoredWidth, int32_t *aStoredHeight, const QString &aMissingListMessage,
                        QWidget *aParent);

  bool fSettingGUI = false;

  QVBoxLayout *TopLayout() const { return fTopLayout; }
  // The caller's list; nullptr when none was given.
  virtual QStringList *CallerList() const = 0;
  // Fills both lists, "Selected" from aSelected.
  virtual void FillLists(const QStringList &aSelected) = 0;
  // Reads the picker's own remembered choices; stores them on hiding.
  virtual void LoadChoices() {}
  virtual void StoreChoices() {}

  // Puts aSelected into "Selected" and the source names it lacks into
  // "Available", each in order or sorted.
  void SetLists(const QStringList &aSelected, bool aSelectedSorted, const QStringList &aSource, bool aAvailableSorted);

  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;
  void changeEvent(QEvent *aEvent) override;

private:
  QVBoxLayout *fTopLayout = nullptr;
  int32_t *fStoredWidth;
  int32_t *fStoredHeight;
  QString fMissingListMessage;
  bool fAvailableSorted = false;
  bool fSelectedSorted = false;

  void MoveFields(QListWidget *aFrom, QListWidget *aTo, bool aToSorted, bool aAll);
  void ButtonOKClick();
};
