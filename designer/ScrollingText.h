#pragma once
// Text that scrolls upwards one pixel a tick through a small area whose top
// and bottom edges fade into the background; it reports when the last line
// has scrolled out.

#include "designer/ScrollingTextSteps.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QTimer;

class TScrollingText : public QWidget {
  Q_OBJECT
public:
  // aParent becomes the parent; it must not be null.
  explicit TScrollingText(QWidget *aParent);

  // Goes to the beginning and starts the timer.
  void Start();
  void GoToBegin();
  void ScrollOnePixel();

  Qt::Alignment Alignment() const { return fAlignment; }
  void SetAlignment(Qt::Alignment aAlignment);
  int FadeHeight() const { return fFadeHeight; }
  void SetFadeHeight(int aFadeHeight) { fFadeHeight = aFadeHeight; }
  const QStringList &Lines() const { return fLines; }
  // Repaints only when the text differs.
  void SetLines(const QStringList &aLines);
  int TimerInterval() const { return fTimerInterval; }
  void SetTimerInterval(int aMilliseconds);
  // The text is drawn only while visible.
  bool TextVisible() const { return fVisible; }
  void SetTextVisible(bool aVisible);
  bool Running() const;
  const TScrollingTextSteps &Position() const { return fSteps; }
  // How often the control asked to be repainted.
  int RepaintRequests() const { return fRepaintRequests; }

  std::function<void()> OnCompleted;

protected:
  void paintEvent(QPaintEvent *aEvent) override;
  void resizeEvent(QResizeEvent *aEvent) override;

private:
  void Repaint();
  void Completed();

  QTimer *fTimer = nullptr;
  QStringList fLines;
  TScrollingTextSteps fSteps;
  Qt::Alignment fAlignment = Qt::AlignLeft;
  int fFadeHeight = 10;
  int fTimerInterval = 50;
  bool fVisible = true;
  int fRepaintRequests = 0;
};
