#include "core/CommandStandIn.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QVariant>

QAction *CreateStandIn(QAction *aShared, QObject *aOwner, const QString &aCaption)
{
  auto *p = new QAction(aOwner);
  p->setProperty("StandsInFor", QVariant::fromValue(static_cast<QObject *>(aShared)));
  // The key is shown, and works only while the stand-in's own menu or
  // button has the focus: a second key of the window would be ambiguous.
  p->setShortcutContext(Qt::WidgetShortcut);
  const auto lMirror = [p, aShared, aCaption] {
    p->setText(aCaption.isEmpty() ? aShared->text() : aCaption);
    p->setShortcut(aShared->shortcut());
    p->setIcon(aShared->icon());
    p->setToolTip(aShared->toolTip());
    p->setEnabled(aShared->isEnabled());
    p->setCheckable(aShared->isCheckable());
    p->setChecked(aShared->isChecked());
  };
  lMirror();
  QObject::connect(aShared, &QAction::changed, p, lMirror);
  QObject::connect(p, &QAction::triggered, aShared, [aShared] { aShared->trigger(); });
  return p;
}

QAction *AddPopupStandIn(QMenu *aPopup, QAction *aShared, QAction *aBefore)
{
  QAction *p = CreateStandIn(aShared, aPopup);
  aPopup->insertAction(aBefore, p);
  return p;
}

QAction *PopupStandIn(const QMenu *aPopup, const QAction *aShared)
{
  for (QAction *a : aPopup->actions())
    if (a->property("StandsInFor").value<QObject *>() == aShared)
      return a;
  return nullptr;
}
