#pragma once
// The toolbar customizer: the commands a window offers, each shown on or off
// the chosen toolbar; switching one adds it to or takes it off the toolbar.

#include <QDialog>
#include <QList>
#include <QStringList>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QToolBar;

// The captions of aCommands that aToolbar holds, as they are stored (the
// object name instead, for a command given one: two may share a caption).
QStringList ToolbarButtonCaptions(const QToolBar &aToolbar, const QList<QAction *> &aCommands);
// aToolbar holds exactly those of aCommands whose caption aShown lists; the
// ones it lacked go to its end.
void ShowToolbarButtons(QToolBar &aToolbar, const QList<QAction *> &aCommands, const QStringList &aShown);

class TtwFormToolbarCustomizer : public QDialog {
public:
  TtwFormToolbarCustomizer(const QList<QToolBar *> &aToolbars, const QList<QAction *> &aCommands,
                           QWidget *aParent = nullptr);

  QListWidget *CommandList() const { return fCommands; }
  QComboBox *ToolbarChoice() const { return fToolbars; }

private:
  void FillCommands();
  void CommandChanged(QListWidgetItem *aItem);
  QToolBar *CurrentToolbar() const;

  QList<QToolBar *> fToolbarList;
  QList<QAction *> fCommandList;
  QComboBox *fToolbars;
  QListWidget *fCommands;
  bool fFilling = false;
};
