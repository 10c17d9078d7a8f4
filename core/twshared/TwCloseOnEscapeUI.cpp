/*
 * Binds Escape to a window's close through an action that the window owns as its parent.
 */
#include "core/twshared/TwCloseOnEscapeUI.h"

#include <QAction>
#include <QWidget>

void CloseOnEscape(QWidget *aWindow)
{
  auto *lEscape = new QAction(aWindow);
  lEscape->setShortcut(QKeySequence(Qt::Key_Escape));
  QObject::connect(lEscape, &QAction::triggered, aWindow, &QWidget::close);
  aWindow->addAction(lEscape);
}
