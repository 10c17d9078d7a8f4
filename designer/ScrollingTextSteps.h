#pragma once
// The scrolling credits' arithmetic, apart from the control that draws them:
// where the text stands after each one-pixel step, when it has run out, and
// the faded top and bottom edges.

#include <QString>
#include <QStringList>

class QImage;

struct TScrollingTextSteps {
  int Height = 0;     // the control's height
  int LineHeight = 1; // at least one pixel
  int LineCount = 0;
  int fTopLine = 0;
  int fLineYOffset = 0; // negative: the text starts lower

  // The first line starts just below the bottom edge.
  void GoToBegin();
  // One pixel up; true when the last line has scrolled out.
  bool ScrollOnePixel();
};

// The x of a line of aTextWidth in a control of aWidth (aAlignment: Qt's
// left, right or centre flag).
int ScrollingLineX(int aAlignment, int aWidth, int aTextWidth);

// In the top and bottom aFadeHeight rows, mixes aPaint with aBackground by a
// weight growing from 0 at the outer row towards 255; alpha is left alone.
// Nothing when aFadeHeight <= 0 or the pictures are lower than twice that.
// Both pictures are 32 bits a pixel and of the same size.
void AddFadeEffect(QImage &aPaint, const QImage &aBackground, int aFadeHeight);
