#pragma once
// Where a window stands when shown and what it remembers when hidden: its
// remembered place, moved onto a screen; without one, centred on its screen
// at a size that fits. Every window places itself through these two calls.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

class QWidget;
struct TFormRect;
enum TFormPlaceKind : int32_t;

struct TFormPlace {
  // Null: the position is not remembered (the window starts centred).
  int32_t *Left = nullptr, *Top = nullptr;
  // Null: the size is not remembered (the window keeps its own).
  int32_t *Width = nullptr, *Height = nullptr;
  // A remembered size counts when both sides are above this.
  int32_t MinSide = 0;
  // A main window: without a remembered place it takes two thirds of its screen.
  bool Large = false;
};

// Whether the window had a position of its own: stored in the options, or
// taken this session, or anything but the default (0, 0).
bool FormPlaceKnown(const int32_t *aLeft, const int32_t *aTop);
void MarkFormPlaceKnown(const int32_t *aLeft);

// The window system's frame around the window, estimated before it is shown.
QSize FormFrameSize(const QWidget *aForm);
// The client area's corner inside that frame (left border, title bar).
QPoint FormFrameOffset(const QWidget *aForm);
// Places are kept as the client area's corner: the frame is unknown until a
// window is first shown, and a frame corner put back as a client corner would
// lift the window by its title bar at every reopening.
// PlaceFormRect for a Place given as the client area, whose corner lies at
// aFrameOffset inside the frame: the frame is kept on a screen and the
// client area returned, so a stored client place comes back exactly.
QRect PlaceClientRect(const TFormRect &aForm, QPoint aFrameOffset, TFormPlaceKind aKind,
                      const QList<QRect> &aWorkAreas);
void RestoreFormPlace(QWidget *aForm, const TFormPlace &aPlace);
void StoreFormPlace(const QWidget *aForm, const TFormPlace &aPlace);
// Compositors that place windows themselves ignore where we put them.
bool WindowSystemPlacesWindows();
