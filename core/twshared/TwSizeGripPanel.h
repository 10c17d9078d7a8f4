#pragma once
// A panel with a size grip in its bottom-right corner by which the user
// resizes the window.

#include <QFrame>
#include <QRect>

class TSizeGripPanel : public QFrame {
public:
  // Answers of HitTest.
  static constexpr int HTCLIENT = 1;
  static constexpr int HTBOTTOMRIGHT = 17;

  explicit TSizeGripPanel(QWidget *aParent = nullptr);

  QRect SizeGripRect() const { return fSizeGripRect; }
  // HTBOTTOMRIGHT inside the grip, else HTCLIENT (client coordinates).
  int HitTest(const QPoint &aPoint) const;

protected:
  void resizeEvent(QResizeEvent *aEvent) override;
  void paintEvent(QPaintEvent *aEvent) override;
  void mousePressEvent(QMouseEvent *aEvent) override;
  void mouseMoveEvent(QMouseEvent *aEvent) override;
  void mouseReleaseEvent(QMouseEvent *aEvent) override;

private:
  void UpdateGripRect();

  int fSizeGripWidth;
  int fSizeGripHeight;
  QRect fSizeGripRect;
  // A resize by hand where the window system does not offer one.
  bool fDragging = false;
  QPoint fDragStart;
  QSize fWindowStart;
};
