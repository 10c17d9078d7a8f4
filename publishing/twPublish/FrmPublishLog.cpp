/*
 * Collects log lines in a read-only memo and signals its owner whenever the window is hidden.
 */
#include "publishing/twPublish/FrmPublishLog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TFormPublishLog::TFormPublishLog(QWidget *aOwner) : QWidget(aOwner, Qt::Window)
{
  setWindowTitle(QStringLiteral("Publish Log"));
  fMemo = new QPlainTextEdit(this);
  fMemo->setReadOnly(true);
  fMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  fMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(fMemo);
  resize(640, 360);
}

void TFormPublishLog::AddLine(const QString &aLine)
{
  fMemo->appendPlainText(aLine);
}

QString TFormPublishLog::Text() const
{
  return fMemo->toPlainText();
}

void TFormPublishLog::hideEvent(QHideEvent *aEvent)
{
  // Closing a window hides it, so the signal covers the close button as well as a call of hide().
  QWidget::hideEvent(aEvent);
  emit Hidden();
}
