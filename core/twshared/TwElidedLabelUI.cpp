/*
 * Draws a label's text shortened to the present width. Painting and the tooltip both use
 * ShownText, so the tooltip appears just when the drawn text is cut.
 */
#include "core/twshared/TwElidedLabelUI.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TTwElidedLabel::TTwElidedLabel(QWidget *aParent) : QLabel(aParent)
{
  // The text is cut and drawn as it stands, so markup must not be interpreted.
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize TTwElidedLabel::minimumSizeHint() const
{
  QSize s = QLabel::minimumSizeHint();
  // Room for the ellipsis alone, so that a layout can make the label narrower than its text.
  s.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * margin());
  return s;
}

QString TTwElidedLabel::ShownText() const
{
  const int lWidth = contentsRect().width() - 2 * margin();
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(lWidth, 0));
}

void TTwElidedLabel::paintEvent(QPaintEvent *)
{
  QPainter p(this);
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), ShownText(), foregroundRole());
}

bool TTwElidedLabel::event(QEvent *aEvent)
{
  // The whole text, when it is cut; a tooltip of its own goes first.
  if (aEvent->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    if (ShownText() != text())
      QToolTip::showText(static_cast<QHelpEvent *>(aEvent)->globalPos(), text(), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QLabel::event(aEvent);
}
