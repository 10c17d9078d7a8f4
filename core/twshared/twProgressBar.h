#pragma once
// A progress bar drawn as a gradient with a text on it. A colour history
// lets successive stretches of one run show in different colours.

#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>
#include <cstdint>

// Each of the three colour bytes moved toward 255 (Lighten) or 0 (Darken) by
// aAmount percent, rounded to the nearest; the fourth byte is kept.
uint32_t LightenColor(uint32_t aColor, int aAmount);
uint32_t DarkenColor(uint32_t aColor, int aAmount);

// A point of the colour history; Color is a Windows colour (blue in the
// high byte).
struct TProgressItem {
  int32_t Position = 0;
  int32_t Color = 0;
  bool operator==(const TProgressItem &) const = default;
};

class TtwProgressBar : public QWidget {
  Q_OBJECT
public:
  // aOwner becomes the parent; without one, std::invalid_argument.
  explicit TtwProgressBar(QWidget *aOwner);

  uint32_t BackgroundColor() const { return fBackgroundColor; } // ARGB
  void SetBackgroundColor(uint32_t aValue);
  int32_t Min() const { return fMin; }
  void SetMin(int32_t aValue);
  int32_t Max() const { return fMax; }
  void SetMax(int32_t aValue);
  int32_t Position() const { return fPosition; }
  // Leaving Min empties the colour history.
  void SetPosition(int32_t aValue);
  QString Text() const { return fText; }
  void SetText(const QString &aValue);
  // Moves the bar and records aColor (a Windows colour) for the stretch up
  // to aPosition.
  void SetColorProgress(int32_t aPosition, int32_t aColor);
  const QVector<TProgressItem> &ProgressColors() const { return fProgressColors; }
  // Position Min, no text, no history; no repaint.
  void Clear();

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *aEvent) override;

private:
  void DrawGradient(QImage &aImage, int32_t aLeft, int32_t aRight, int32_t aWinColor) const;

  uint32_t fBackgroundColor = 0x0099FF99;
  uint32_t fBackgroundColorLight = 0;
  QImage fBitmapPaint;
  int32_t fMin = 0, fMax = 100, fPosition = 0;
  QVector<TProgressItem> fProgressColors;
  QRect fProgressRect;
  QString fText;
  int32_t fTextHeight = 0;
};

// Shared by the progress widgets: a vertical gradient from aTop to aBottom
// (Windows colours) filling aRect of aImage, and a one-pixel frame.
void FillVerticalGradient(QImage &aImage, const QRect &aRect, int32_t aTop, int32_t aBottom);
void FrameRect(QImage &aImage, const QRect &aRect, QColor aColor);
// The Windows colour of an ARGB colour.
int32_t Color32ToWinColor(uint32_t aColor32);
// Height of "Ay" in aWidget's font.
int TextHeightOf(const QWidget &aWidget);
