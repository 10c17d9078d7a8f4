#pragma once
// A flat menu of the folder title tags; a choice goes in at the caret of
// its target edit.

#include <QMenu>
#include <QPointer>

class TPopupMenuFolderTags : public QMenu {
  Q_OBJECT
public:
  TPopupMenuFolderTags(QWidget *aOwner, QObject *aTarget);

private:
  void GenericMenuItemHandler(int aRow);

  QPointer<QObject> fTargetComponent;
};
