#pragma once
// "Publish Log": the lines of the publish window's log, read-only, never
// wrapped. Owned by the publish window.

#include <QWidget>

class QPlainTextEdit;

class TFormPublishLog : public QWidget {
  Q_OBJECT
public:
  explicit TFormPublishLog(QWidget *aOwner);
  void AddLine(const QString &aLine);
  QString Text() const;

signals:
  void Hidden();

protected:
  void hideEvent(QHideEvent *aEvent) override;

private:
  QPlainTextEdit *fMemo = nullptr;
};
