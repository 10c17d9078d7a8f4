#pragma once
// Pieces the database windows share: a check list with "Select All",
// "Select None" and the pop-up menu that ticks the selected lines.

#include <QListWidget>
#include <QStringList>

class QPushButton;
class QWidget;

class TDBCheckList : public QListWidget {
  Q_OBJECT
public:
  explicit TDBCheckList(QWidget *aParent = nullptr);
  void SetItems(const QStringList &aCaptions, bool aChecked);
  QStringList CheckedCaptions() const;
  void SetAllChecked(bool aChecked);
  // "Select All" and "Select None" buttons in a row, acting on this list.
  QWidget *CreateSelectButtons(QWidget *aParent);

private:
  void SetSelectedChecked(bool aChecked);
};
