/*
 * A timer drives the scrolling: each tick moves fSteps by one pixel and requests a repaint, and
 * the paint handler draws the visible lines from fSteps into an off-screen picture, fades its
 * edges and copies it to the widget. Start rewinds before the timer runs. Text appears only while
 * the timer is active, so stopping at the end also clears the area.
 */
#include "designer/ScrollingText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <stdexcept>

TScrollingText::TScrollingText(QWidget *aParent) : QWidget(aParent)
{
  if (!aParent)
    throw std::logic_error("TScrollingText needs to have a widget as parent.");
  fTimer = new QTimer(this);
  fTimer->setInterval(fTimerInterval);
  connect(fTimer, &QTimer::timeout, this, [this] { ScrollOnePixel(); });
  fSteps.LineHeight = std::max(1, QFontMetrics(font()).boundingRect(QStringLiteral("Ay")).height());
  fSteps.Height = height();
}

void TScrollingText::Start()
{
  GoToBegin();
  fTimer->start();
}

void TScrollingText::GoToBegin()
{
  fSteps.Height = height();
  fSteps.LineCount = int(fLines.size());
  fSteps.GoToBegin();
}

bool TScrollingText::Running() const
{
  return fTimer->isActive();
}

void TScrollingText::ScrollOnePixel()
{
  // SetLines changes only fLines, so the count is refreshed before each step.
  fSteps.LineCount = int(fLines.size());
  const bool lDone = fSteps.ScrollOnePixel();
  if (lDone)
    Completed();
  Repaint();
}

void TScrollingText::Completed()
{
  // Stopping comes before the callback, so OnCompleted may call Start again without the new run
  // being stopped.
  fTimer->stop();
  if (OnCompleted)
    OnCompleted();
}

void TScrollingText::SetAlignment(Qt::Alignment aAlignment)
{
  fAlignment = aAlignment;
  Repaint();
}

void TScrollingText::SetLines(const QStringList &aLines)
{
  if (aLines == fLines)
    return;
  fLines = aLines;
  Repaint();
}

void TScrollingText::SetTimerInterval(int aMilliseconds)
{
  if (aMilliseconds == fTimerInterval)
    return;
  fTimerInterval = aMilliseconds;
  fTimer->setInterval(aMilliseconds);
}

void TScrollingText::SetTextVisible(bool aVisible)
{
  fVisible = aVisible;
  Repaint();
}

void TScrollingText::Repaint()
{
  ++fRepaintRequests;
  update();
}

void TScrollingText::resizeEvent(QResizeEvent *aEvent)
{
  fSteps.Height = height();
  QWidget::resizeEvent(aEvent);
}

void TScrollingText::paintEvent(QPaintEvent *)
{
  if (!fVisible || !fTimer->isActive())
    return;
  const qreal lRatio = devicePixelRatioF();
  // The picture is sized in device pixels but painted in logical ones, which is why the fade
  // height below is multiplied by the ratio.
  QImage lBackground(size() * lRatio, QImage::Format_ARGB32);
  lBackground.setDevicePixelRatio(lRatio);
  lBackground.fill(palette().color(backgroundRole()));
  QImage lPaint = lBackground;
  {
    QPainter p(&lPaint);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const QFontMetrics lMetrics(font());
    // After GoToBegin in a control 100 high the offset is -100, so y starts at 100 and the loop
    // draws nothing yet.
    int y = -fSteps.fLineYOffset;
    for (int i = fSteps.fTopLine; i < fLines.size() && y < height(); ++i, y += fSteps.LineHeight) {
      const QString lLine = fLines[i].trimmed();
      const int x = ScrollingLineX(int(fAlignment), width(), lMetrics.horizontalAdvance(lLine));
      p.drawText(QRect(x, y, width() * 2, fSteps.LineHeight), Qt::AlignLeft | Qt::AlignTop, lLine);
    }
  }
  AddFadeEffect(lPaint, lBackground, qRound(fFadeHeight * lRatio));
  QPainter(this).drawImage(0, 0, lPaint);
}
