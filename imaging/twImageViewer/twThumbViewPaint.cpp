// Painting of the thumbnail grid: one buffer for the client area, only the
// visible cells, pre-rendered cell backgrounds.

#include "imaging/twImageViewer/twThumbView.h"

#include "imaging/twImageborders/imagetexts.h"
#include "imaging/twgr32.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace {

constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kLoadingGrey = 0xFF555555;

// A Windows colour value (red in the low byte) as a Qt colour.
QColor WinColor(TColor aColor)
{
  // A TColor keeps blue in the high byte: 0xF7F1EA gives red 0xEA, green 0xF1 and blue 0xF7.
  return QColor(aColor & 0xFF, (aColor >> 8) & 0xFF, (aColor >> 16) & 0xFF);
}

// In device pixels at aScale.
TBitmap32 GradientBitmap(int aWidth, int aHeight, TColor aTop, TColor aBottom, qreal aScale)
{
  // At least 1 by 1, so that a grid without a size yet still gives a bitmap a painter can open.
  const QSize lSize = DeviceSize(QSize(std::max(aWidth, 1), std::max(aHeight, 1)), aScale);
  TBitmap32 lBitmap(lSize.width(), lSize.height());
  {
    // The painter ends with this block, and the ratio is set only afterwards: the fill and the
    // gradient's end at lBitmap.Height() count in device pixels, which holds only while the
    // image's own ratio is 1.
    QPainter p(&lBitmap.Image());
    QLinearGradient g(0, 0, 0, lBitmap.Height());
    g.setColorAt(0, WinColor(aTop));
    g.setColorAt(1, WinColor(aBottom));
    p.fillRect(lBitmap.Image().rect(), g);
  }
  lBitmap.Image().setDevicePixelRatio(aScale);
  return lBitmap;
}

// The system check box glyph's side, read once.
int CheckGlyphSize()
{
  static const int lSize = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
  return lSize;
}

// Draws a one-pixel frame that stays inside r: drawRect reaches one pixel past its rectangle at
// the right and bottom, so a 100 wide r at 0 covers columns 0 to 99. The painter's pen and brush
// stay changed for the caller.
void Frame(QPainter &p, const QRect &r, QColor c)
{
  p.setPen(c);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

// Renders the label once onto a transparent bitmap that PaintCell copies into the corner of each
// cell with a badge, so changes to fNewLabel show only after this has run again.
void TTwThumbView::CreateNewBitmap()
{
  TImageText t;
  t.Text = fNewLabel.Text;
  t.Position = ipTopLeft;
  t.XOffSet = 3;
  t.YOffSet = 3;
  t.AntiAliasingMethod = itaGR32;
  t.Rotation = fNewLabel.Rotation;
  t.Font.Name = fNewLabel.Font.Name;
  t.Font.Size = fNewLabel.Font.Size;
  t.Font.Bold = fNewLabel.Font.Bold;
  t.Font.Color = fNewLabel.Font.Color;
  t.ShowBackground = false;
  t.UseOutline = true;
  t.OutlineWidth = 1;
  t.OutlineColor32 = fNewLabel.BorderColor;
  t.UseDropShadow = true;
  t.DropShadowRadius = 5;
  t.DropShadowColor32 = fNewLabel.BorderColor;
  fNewBitmap.SetSize(100, 100);
  fNewBitmap.Clear(0);
  AddImageText(fNewBitmap, t);
}

void TTwThumbView::CreateThumbnailDefBitmap()
{
  // A small crop mark: two corner brackets.
  fThumbnailDefBmp.SetSize(12, 12);
  QPainter p(&fThumbnailDefBmp.Image());
  p.setPen(QPen(QColor(0x33, 0x99, 0xFF), 2));
  p.drawPolyline(QPolygon({QPoint(1, 8), QPoint(1, 1), QPoint(8, 1)}));
  p.drawPolyline(QPolygon({QPoint(3, 10), QPoint(10, 10), QPoint(10, 3)}));
}

void TTwThumbView::BuildItemBackgrounds()
{
  const qreal lScale = devicePixelRatioF();
  // As wide as the widest column; narrower cells draw its left part.
  const int lWidth = WidestColumn();
  const QSize lSize = DeviceSize(QSize(lWidth, fItemHeight), lScale);
  // The selected background is always made together with this one, so one check does for both. The
  // ratio is compared too: 100 by 100 at 2 and 200 by 200 at 1 have the same device size but draw
  // at different sizes.
  if (fItemBackground.Width() == lSize.width() && fItemBackground.Height() == lSize.height()
      && std::as_const(fItemBackground).Image().devicePixelRatio() == lScale)
    return;
  fItemBackground = GradientBitmap(lWidth, fItemHeight, 0x444444, 0x000000, lScale);
  fItemSelectedBackground = GradientBitmap(lWidth, fItemHeight, 0xF7F1EA, 0xF1DCC5, lScale);
}

void TTwThumbView::BuildFolderSizedBitmap()
{
  if (FolderBitmap().Empty())
    return;
  if (fFolderSizedBitmap.Width() == fThumbnailMinWidth && fFolderSizedBitmap.Height() == fThumbnailMinHeight)
    return;
  // The folder picture is scaled by the grid's own size rule and centred on a transparent bitmap
  // of the minimum thumbnail size.
  fFolderSizedBitmap.SetSize(fThumbnailMinWidth, fThumbnailMinHeight);
  fFolderSizedBitmap.Clear(0);
  int w, h;
  CalcThumbviewBitmapSize(FolderBitmap().Width(), FolderBitmap().Height(), w, h);
  QPainter p(&fFolderSizedBitmap.Image());
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect((fThumbnailMinWidth - w) / 2, (fThumbnailMinHeight - h) / 2, w, h), FolderBitmap().Image());
}

void TTwThumbView::InvalidateItem(int aIndex)
{
  const QRect r = ItemRect(aIndex);
  if (!r.isNull())
    update(r);
}

// Paints the cells that touch the event's rectangle, fills what they left bare, then draws the
// border. PaintThumbnail notes cells without a current thumbnail on the way, and the two calls at
// the end act on what painting has noted and counted.
void TTwThumbView::paintEvent(QPaintEvent *aEvent)
{
  const QRect c = ClientRect();
  // Straight onto the backing store, and only what no cell covers is
  // filled: Qt hands large fills and copies to its thread pool, which a
  // busy machine makes slow to answer.
  QPainter p(this);
  p.setFont(font());
  // Starts as all there is to paint; each painted cell is taken out, and the rest gets the
  // background colour below.
  QRegion lBare(aEvent->rect());
  p.setClipRect(aEvent->rect() & c);
  if (fItemWidth > 0 && fItemHeight > 0 && fItems.Count() > 0) {
    // With rows of 100, a top pixel of 250 and a client height of 300, rows 2 to 5 are visited.
    // From top pixel 0 it is rows 0 to 3, and row 3, which starts just below the client area,
    // drops out at the intersection test.
    const int lFirstRow = fTopPixelVisible / fItemHeight;
    const int lLastRow = (fTopPixelVisible + c.height()) / fItemHeight;
    for (int lRow = lFirstRow; lRow <= lLastRow; ++lRow)
      for (int lCol = 0; lCol < fColCount; ++lCol) {
        const int i = lRow * fColCount + lCol;
        // Leaves only the column loop; a row wholly past the last item stops at its first column.
        if (i >= fItems.Count())
          break;
        // Cut to the client area, so that a partly scrolled cell takes only its visible part out
        // of lBare.
        const QRect lCell = ItemRect(i) & c;
        if (lCell.intersects(aEvent->rect())) {
          PaintCell(p, i);
          lBare -= lCell;
        }
      }
  }
  // The bare region and the border may lie outside the client rectangle that clipped the cells.
  p.setClipping(false);
  for (const QRect &r : lBare)
    p.fillRect(r, QColor::fromRgba(fBackgroundColor | 0xFF000000));
  if (fBorderStyle == bsSingle) {
    Frame(p, rect(), palette().color(QPalette::Dark));
    Frame(p, rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Shadow));
  }
  // Must follow the cells, whose painting fills fReadBacks through ReadBack and updates fHeldBytes
  // through CountPixels. The list holds plain item pointers and is emptied here, so it does not
  // outlast the paint.
  ReadBackThumbnails();
  TrimThumbnails();
}

// Paints one cell from the bottom up: background, grid lines, picture and texts, badge, info text,
// then the selection and focus frames. The order matters, as each layer may cover the ones before
// it.
void TTwThumbView::PaintCell(QPainter &p, int aIndex)
{
  TThumbItem &lItem = *fItems[aIndex];
  const QRect lCell = ItemRect(aIndex);
  // The picture's part of the cell; the info text has the fInfoWidth pixels at the right. A 400
  // wide cell with fInfoWidth 150 leaves a panel of 250.
  const QRect lPanel(lCell.topLeft(), QSize(lCell.width() - fInfoWidth, fItemHeight));
  DrawImageInBands(p, lCell.topLeft(), (lItem.Selected() ? fItemSelectedBackground : fItemBackground).Image(),
                   lCell.width());
  p.setPen(QColor::fromRgba(kGrey));
  // Only the right and bottom edges: the neighbours' lines close the other two sides.
  p.drawLine(lCell.right(), lCell.top(), lCell.right(), lCell.bottom());
  p.drawLine(lCell.left(), lCell.bottom(), lCell.right(), lCell.bottom());
  const bool lHovered = fItemUnderMouse == &lItem;
  if (fDisplayStyle == dsImageOnly)
    PaintImageOnlyCell(p, lItem, lPanel, lHovered);
  else
    PaintClassicCell(p, lItem, lPanel, lHovered);
  if (NewBadgeVisible(lItem))
    p.drawImage(lCell.left() + 10, lCell.top() + 10, fNewBitmap.Image());
  if (fInfoSizePercentage >= 100)
    PaintInfoText(p, lItem, lCell);
  if (lItem.Selected()) {
    // The caption editor takes the keyboard focus from the grid, but the selection must go on
    // looking focused while a caption is edited.
    const bool lFocus = hasFocus() || (fCaptionEdit && fCaptionEdit->hasFocus());
    const QColor lOuter = lFocus ? Qt::black : Qt::white;
    Frame(p, lCell.adjusted(2, 2, -2, -2), lOuter);
    Frame(p, lCell.adjusted(3, 3, -3, -3), Qt::white);
    Frame(p, lCell.adjusted(4, 4, -4, -4), lOuter);
  }
  // Drawn last and on the same rectangle as the middle selection line, so on a selected cell red
  // replaces the white between the outer two.
  if (fFocusedItem == &lItem)
    Frame(p, lCell.adjusted(3, 3, -3, -3), QColor::fromRgba(0xFFFF0000));
}

// Centres the drawn size in the panel. The result may be larger than the panel when thumbnails
// fill their box: 300 wide in a panel of 200 starts 50 pixels left of it, so such a caller has to
// clip.
QRect TTwThumbView::ThumbRectInPanel(const TThumbItem &aItem, const QRect &aPanel) const
{
  const QSize lSize = DrawnSize(aItem);
  return QRect(QPoint(aPanel.left() + (aPanel.width() - lSize.width()) / 2,
                      aPanel.top() + (aPanel.height() - lSize.height()) / 2),
               lSize);
}

void TTwThumbView::PaintClassicCell(QPainter &p, TThumbItem &aItem, const QRect &aPanel, bool aHovered)
{
  const int m = fInfoMargin;
  p.setPen(aItem.Selected() ? Qt::black : Qt::white);
  if (fShowFileIndex && !aItem.IsFolder)
    p.drawText(QRect(aPanel.left() + m, aPanel.top() + m, aPanel.width(), aPanel.height()),
               Qt::AlignLeft | Qt::AlignTop, QString::number(aItem.ImageIndex));
  const QRect lInner = aPanel.adjusted(m, m, -m, -m);
  p.drawText(lInner, Qt::AlignHCenter | Qt::AlignBottom,
             p.fontMetrics().elidedText(aItem.Caption(), Qt::ElideRight, lInner.width()));
  if (!aItem.HasThumbnail()) {
    p.setPen(QColor::fromRgba(kLoadingGrey));
    p.drawText(lInner, Qt::AlignCenter, QStringLiteral("Loading..."));
  } else {
    const QRect lThumb = ThumbRectInPanel(aItem, aPanel);
    // One pixel outside the thumbnail, so that the picture drawn next does not cover the frame.
    if (aItem.ShowBorder)
      Frame(p, lThumb.adjusted(-1, -1, 1, 1), QColor::fromRgba(kGrey));
    PaintThumbnail(p, aItem, lThumb);
    PaintCropRects(p, aItem, lThumb);
  }
  PaintCheckBox(p, aItem, aPanel);
  if (aHovered)
    PaintInfoButton(p, aPanel);
}

void TTwThumbView::PaintImageOnlyCell(QPainter &p, TThumbItem &aItem, const QRect &aPanel, bool aHovered)
{
  if (!aItem.HasThumbnail()) {
    p.setPen(QColor::fromRgba(kLoadingGrey));
    p.drawText(aPanel, Qt::AlignCenter, QStringLiteral("Loading..."));
  } else {
    const QRect lThumb = ThumbRectInPanel(aItem, aPanel);
    p.save();
    // Keeps a thumbnail larger than the panel out of the neighbouring cells. Intersecting, not
    // replacing, leaves paintEvent's clip in force, and the restore brings it back for the texts.
    p.setClipRect(aPanel, Qt::IntersectClip);
    PaintThumbnail(p, aItem, lThumb);
    p.restore();
    // A picture that covers the whole panel gets no frame; one that leaves some of it bare has the
    // panel framed, not the picture.
    if (aItem.ShowBorder && !lThumb.contains(aPanel))
      Frame(p, aPanel.adjusted(-1, -1, 1, 1), QColor::fromRgba(kGrey));
  }
  if (fCtrlKeyDown || aItem.Selected() || aHovered) {
    const int m = fInfoMargin;
    const QRect lInner = aPanel.adjusted(m, m, -m, -m);
    const QString lCaption = p.fontMetrics().elidedText(aItem.Caption(), Qt::ElideRight, lInner.width());
    // The texts lie on the picture here, so they are drawn twice: black one pixel down and right,
    // then white on top, to be readable on light and dark pictures.
    for (const auto &[lOffset, lColor] : {std::pair{1, Qt::black}, std::pair{0, Qt::white}}) {
      p.setPen(lColor);
      if (fShowFileIndex && !aItem.IsFolder)
        p.drawText(lInner.translated(lOffset, lOffset), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(aItem.ImageIndex));
      p.drawText(lInner.translated(lOffset, lOffset), Qt::AlignHCenter | Qt::AlignBottom, lCaption);
    }
    if (aItem.HasThumbnail())
      PaintCropRects(p, aItem, ThumbRectInPanel(aItem, aPanel));
    PaintCheckBox(p, aItem, aPanel);
  }
  if (aHovered)
    PaintInfoButton(p, aPanel);
}

void TTwThumbView::PaintThumbnail(QPainter &p, TThumbItem &aItem, const QRect &aTarget)
{
  const qreal lScale = devicePixelRatioF();
  const QImage &lImage = aItem.PaintImage(aTarget.size(), lScale);
  // Counted right after PaintImage, so that fHeldBytes, which TrimThumbnails compares with the
  // limit, covers what the item holds now.
  CountPixels(aItem);
  if (aItem.PaintImageCurrent(aTarget.size(), lScale)) {
    DrawImageInBands(p, aTarget.topLeft(), lImage);
  } else {
    // Let go, or drawn for another size or cut mark: the one kept stands in
    // until the thumbnail is read back.
    ReadBack(aItem);
    // Stretched to the target, as the image kept may have another size. With nothing kept, the
    // cell shows its background until the loader delivers.
    if (!lImage.isNull())
      p.drawImage(QRectF(aTarget), lImage);
  }
  if (aItem.IsMovie && !fMovieBitmap.Empty())
    p.drawImage(aTarget.center() - QPoint(fMovieBitmap.Width() / 2, fMovieBitmap.Height() / 2), fMovieBitmap.Image());
}

// Marks the crop on a drawn thumbnail: with crop rectangles off, a small icon beside the check box
// in the classic style only; with them on, one frame, or two when the item's rectangles differ.
void TTwThumbView::PaintCropRects(QPainter &p, TThumbItem &aItem, const QRect &aThumb)
{
  if (!fShowCropRectangles) {
    if (aItem.ShowCropIcon() && fDisplayStyle == dsClassic && !fThumbnailDefBmp.Empty()) {
      // Placed from the item's panel, since aThumb covers only the picture. With the check box at
      // 170, the 12 wide icon starts at 170 - 10 - 12 = 148.
      const QRect lBox = CheckBoxRect(ThumbnailPanelRect(aItem.Index()));
      p.drawImage(lBox.left() - 10 - fThumbnailDefBmp.Width(), lBox.top() + fInfoMargin, fThumbnailDefBmp.Image());
    }
    return;
  }
  // Works the rectangles out for the size drawn now; they are relative to the thumbnail, hence the
  // translation in lDraw.
  aItem.CalcPaintCropRects(aThumb.width(), aThumb.height());
  const auto lDraw = [&](const TRect &r, QRgb c) {
    if (!ValidCropRect(r))
      return;
    // TRect's right and bottom lie just outside, while QRect takes its corners as inside: Left 10
    // and Right 50 become columns 10 to 49.
    Frame(p, QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)).translated(aThumb.topLeft()),
          QColor::fromRgb(c));
  };
  lDraw(aItem.PaintCropRect(), aItem.CropRectsEqual() ? 0x3399FF : 0x66FF99);
  if (!aItem.CropRectsEqual())
    lDraw(aItem.PaintCropRect2(), 0xCCFFFF);
}

QRect TTwThumbView::CheckBoxRect(const QRect &aPanel) const
{
  const int lGlyph = CheckGlyphSize();
  // QRect's right() is the last column inside, hence the + 1. In a panel from 0 to 199 with a
  // glyph of 13 and a margin of 4, the box covers 181 to 195 and leaves the 4 free.
  return QRect(aPanel.right() + 1 - lGlyph - fInfoMargin - 2, aPanel.top() + fInfoMargin, lGlyph + 2, lGlyph + 2);
}

void TTwThumbView::PaintCheckBox(QPainter &p, const TThumbItem &aItem, const QRect &aPanel)
{
  if (!fCheckBoxes)
    return;
  QStyleOptionButton o;
  o.initFrom(this);
  o.rect = CheckBoxRect(aPanel);
  o.state = (isEnabled() ? QStyle::State_Enabled : QStyle::State_None)
            | (aItem.Checked() ? QStyle::State_On : QStyle::State_Off);
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, this);
}

QRect TTwThumbView::InfoButtonRect(const QRect &aPanel) const
{
  return QRect(aPanel.right() + 1 - fInfoMargin - fButtonInfo.Width() - 1,
               aPanel.top() + (aPanel.height() - fButtonInfo.Height()) / 2, fButtonInfo.Width(), fButtonInfo.Height());
}

void TTwThumbView::PaintInfoButton(QPainter &p, const QRect &aPanel)
{
  if (!fButtonInfo.Visible || fButtonInfo.Bitmap.Empty())
    return;
  // Callers paint the button only in the hovered cell, so the mouse-over picture shows in that
  // cell alone; without one the normal picture stays.
  const TBitmap32 &b =
      fMouseOverButtonInfo && !fButtonInfo.BitmapMouseOver.Empty() ? fButtonInfo.BitmapMouseOver : fButtonInfo.Bitmap;
  p.drawImage(InfoButtonRect(aPanel).topLeft(), b.Image());
}

QRect TTwThumbView::CaptionRect(const TThumbItem &aItem, const QRect &aPanel) const
{
  // The widget's font is also what paintEvent gives the painter, so these measures match the drawn
  // caption. The full caption is measured, not the shortened one, so the rectangle may be wider
  // than the panel.
  const QFontMetrics fm(font());
  const int w = fm.horizontalAdvance(aItem.Caption()) + 4;
  return QRect(QPoint(aPanel.left() + (aPanel.width() - w) / 2, aPanel.bottom() + 1 - fm.height() - 4),
               QPoint(aPanel.left() + (aPanel.width() + w) / 2, aPanel.bottom() + 1 - 2));
}

void TTwThumbView::PaintInfoText(QPainter &p, TThumbItem &aItem, const QRect &aCell)
{
  // The text is fetched when the cell is first painted and kept in the item. Without a handler the
  // flag stays set, so the caption is taken anew at each paint and a handler connected later is
  // still asked.
  if (aItem.InfoTextNeeded) {
    QString lText = aItem.Caption();
    if (OnGetInfoText) {
      OnGetInfoText(this, &aItem, lText);
      aItem.InfoTextNeeded = false;
    }
    aItem.InfoText = lText;
  }
  const QRect lInfo = QRect(aCell.right() + 1 - fInfoWidth, aCell.top(), fInfoWidth, aCell.height())
                          .adjusted(fInfoMargin, fInfoMargin, -fInfoMargin, -fInfoMargin);
  p.setPen(aItem.Selected() ? Qt::black : Qt::white);
  // Word-wrapped; the last line that fits ends in an ellipsis.
  const QFontMetrics fm = p.fontMetrics();
  QString lShown;
  int lHeight = 0;
  for (const QString &lLine : aItem.InfoText.split(QLatin1Char('\n'))) {
    // Measured in a box of practically unlimited height to learn how tall the line gets when
    // wrapped. In an area 60 high, lines of 15, 30 and 30 give 45 after two; the third would reach
    // 75 and is shortened to a single line.
    const QRect lNeeded = fm.boundingRect(QRect(0, 0, lInfo.width(), 100000), Qt::TextWordWrap, lLine);
    if (lHeight + lNeeded.height() > lInfo.height()) {
      lShown += fm.elidedText(lLine, Qt::ElideRight, lInfo.width());
      break;
    }
    lShown += lLine + QLatin1Char('\n');
    lHeight += lNeeded.height();
  }
  p.save();
  // The shortened line is added even when less than a line's height is left, so the clip cuts what
  // would run below the area.
  p.setClipRect(lInfo, Qt::IntersectClip);
  p.drawText(lInfo, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, lShown);
  p.restore();
}
