#pragma once
// Stand-ins for shared commands in pop-up menus and toolbars.

#include <QString>

class QAction;
class QMenu;
class QObject;

// A command standing in for aShared: it shows aShared's caption (or
// aCaption), key, icon, hint, enabled and checked state, and running it runs
// aShared. Hiding a stand-in leaves aShared, its key and its other menus as
// they are.
QAction *CreateStandIn(QAction *aShared, QObject *aOwner, const QString &aCaption = QString());
// A stand-in entry of aPopup, for an entry the pop-up hides.
QAction *AddPopupStandIn(QMenu *aPopup, QAction *aShared, QAction *aBefore = nullptr);
// The stand-in of aShared in aPopup, or null.
QAction *PopupStandIn(const QMenu *aPopup, const QAction *aShared);
