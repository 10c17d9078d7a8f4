/*
 * Fills a flat menu with one action for each row of TitleTagsFolder; triggering an action hands
 * that row's tag to the target edit.
 */
#include "designer/PopupFolders.h"

#include "core/KelnoUtils.h"
#include "generator/TitleTags.h"

#include <iterator>

TPopupMenuFolderTags::TPopupMenuFolderTags(QWidget *aOwner, QObject *aTarget) : QMenu(aOwner), fTargetComponent(aTarget)
{
  setToolTipsVisible(true);
  for (int i = 0; i < int(std::size(TitleTagsFolder)); ++i) {
    const TTitleTag &t = TitleTagsFolder[i];
    QAction *a = addAction(QString::fromUtf8(t.Caption));
    a->setToolTip(QString::fromUtf8(t.Description));
    a->setStatusTip(a->toolTip());
    a->setData(i);
    connect(a, &QAction::triggered, this, [this, i] { GenericMenuItemHandler(i); });
  }
}

void TPopupMenuFolderTags::GenericMenuItemHandler(int aRow)
{
  // The QPointer turns null when the edit is destroyed, so a late choice inserts nothing.
  if (fTargetComponent && aRow >= 0 && aRow < int(std::size(TitleTagsFolder)))
    InsertTextAtCursor(fTargetComponent, QString::fromUtf8(TitleTagsFolder[aRow].Tag));
}
