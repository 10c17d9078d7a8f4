#pragma once
// The two rectangles the image view carries over its picture: the selection
// (marching ants; drawn, moved and resized with the mouse; set and read in
// picture pixels) and the marker rectangle (a fixed frame). And the play
// button drawn over movie frames.

#include "imaging/Bitmap32.h"
#include "imaging/twImageViewer/twSelectionGeometry.h"

#include <QObject>

class QTimer;
class TtwImage;

class TSelection : public QObject {
public:
  explicit TSelection(TtwImage *aOwner);
  ~TSelection() override;

  // (0, 0, 0, 0) while not visible.
  TRect ImageRect() const;
  void SetImageRect(const TRect &aRect);
  bool Visible() const { return fVisible; }
  void SetVisible(bool aValue);
  TSelectionStyle Style() const { return fStyle; }
  void SetStyle(TSelectionStyle aValue) { fStyle = aValue; }
  // The ants' light colour, one for every view; a new selection resets it
  // to white.
  static TColor Color();
  static void SetColor(TColor aValue);
  bool ShadeOutSide() const { return fShadeOutSide; }
  void SetShadeOutSide(bool aValue) { fShadeOutSide = aValue; }
  double AspectRatio() const { return fAspectRatio; }
  void SetAspectRatio(double aValue);
  bool LockAspectRatio() const { return fLockAspectRatio; }
  void SetLockAspectRatio(bool aValue);
  // Copies Color and Style.
  void Assign(const TSelection &aSource);

  // Kept by the view.
  TRect ScreenRect;
  TSelectionResizeType ResizeType = smtNone;
  uint8_t StartCounter = 1;

private:
  friend class TtwImage;
  void FitToRatio();

  TtwImage *fOwner;
  TRect fImageRect;
  bool fVisible = false;
  TSelectionStyle fStyle = ssZoom;
  bool fShadeOutSide = false;
  double fAspectRatio = 1.0;
  bool fLockAspectRatio = false;
  QTimer *fTimer;
};

// A fixed frame a window places to mark an area; not interactive.
class TRectangle {
public:
  explicit TRectangle(TtwImage *aOwner) : fOwner(aOwner) {}
  TRect ImageRect() const { return fImageRect; }
  // Clipped to the picture; makes the marker visible.
  void SetImageRect(const TRect &aRect);
  bool Visible() const { return fVisible; }
  void SetVisible(bool aValue);

  TRect ScreenRect;
  TColor Color = 0xFFFFFF;

private:
  friend class TtwImage;
  TtwImage *fOwner;
  TRect fImageRect;
  bool fVisible = false;
};

class TMovieButton {
public:
  explicit TMovieButton(TtwImage *aOwner) : fOwner(aOwner) {}
  // Copies both pictures, the owner and Visible.
  void Assign(const TMovieButton &aSource);
  const TBitmap32 &Bitmap() const { return fBitmap; }
  void SetBitmap(const TBitmap32 &aValue);
  const TBitmap32 &BitmapMouseOver() const { return fBitmapMouseOver; }
  void SetBitmapMouseOver(const TBitmap32 &aValue);
  bool Visible() const { return fVisible; }
  void SetVisible(bool aValue);
  int Width() const { return fBitmap.Width(); }
  int Height() const { return fBitmap.Height(); }

  TRect ScreenRect;

private:
  TtwImage *fOwner;
  TBitmap32 fBitmap, fBitmapMouseOver;
  bool fVisible = false;
};
