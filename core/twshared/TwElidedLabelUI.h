#pragma once
// A label that never cuts its text mid-word: text too long for it ends in
// "…", and the whole text is its tooltip.

#include <QLabel>

class TTwElidedLabel : public QLabel {
public:
  explicit TTwElidedLabel(QWidget *aParent = nullptr);
  QSize minimumSizeHint() const override;
  // The text as shown at the label's width.
  QString ShownText() const;

protected:
  void paintEvent(QPaintEvent *aEvent) override;
  bool event(QEvent *aEvent) override;
};
