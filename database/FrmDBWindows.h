#pragma once
// Pieces the database windows share: the help button's page, and a check
// list with "Select All", "Select None" and the pop-up menu that ticks the
// selected lines.

#include <QListWidget>
#include <QStringList>
#include <cstdint>

class QPushButton;
class QWidget;

// Opens the help page of a window's help context.
void ShowDBHelp(int32_t aHelpContext);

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
