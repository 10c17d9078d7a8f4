#pragma once
// Affine and projective transformations of TBitmap32. Coordinates are pixel
// indices: the centre of pixel (i, j) is the point (i, j). Transform() maps
// every destination pixel back into the source and samples it there with the
// source's resampler (nearest pixel for box and draft); points outside the
// source count as transparent, so turned edges blend. The sampled pixel is
// drawn with the source's draw mode.

#include <QPointF>
#include <QRectF>
#include <QTransform>

class TBitmap32;
struct TDrawStyle;

class TTransformation {
public:
  virtual ~TTransformation() = default;
  virtual QPointF Transform(QPointF aPoint) const = 0;
  // False when the point has no source (outside a projective horizon).
  virtual bool ReverseTransform(QPointF aPoint, QPointF &aSource) const = 0;
  // Bounds of the transformed source rectangle.
  QRectF TransformedBounds(const QRectF &aSrcRect) const;
};

// Operations apply in the order they are called.
class TAffineTransformation : public TTransformation {
public:
  void Clear();
  void Translate(double aDx, double aDy);
  void Scale(double aSx, double aSy);
  // Clockwise on the screen (y points down), around the origin.
  void Rotate(double aDegrees);
  const QTransform &Matrix() const { return fMatrix; }
  QPointF Transform(QPointF aPoint) const override { return fMatrix.map(aPoint); }
  bool ReverseTransform(QPointF aPoint, QPointF &aSource) const override;

private:
  void Update();
  QTransform fMatrix, fInverse;
  bool fInvertible = true;
};

// Maps the source rectangle's four corners (top left, top right, bottom
// right, bottom left) onto any four points.
class TProjectiveTransformation : public TTransformation {
public:
  // False when the quadrilateral is degenerate.
  bool SetMapping(const QRectF &aSrcRect, const QPointF aCorners[4]);
  QPointF Transform(QPointF aPoint) const override { return fMatrix.map(aPoint); }
  bool ReverseTransform(QPointF aPoint, QPointF &aSource) const override;

private:
  QTransform fMatrix, fInverse;
  bool fInvertible = false;
};

void Transform(TBitmap32 &aDst, const TBitmap32 &aSrc, const TTransformation &aTransformation);
// The same drawn with the given style instead of the source's own.
void Transform(TBitmap32 &aDst, const TBitmap32 &aSrc, const TTransformation &aTransformation,
               const TDrawStyle &aStyle);
