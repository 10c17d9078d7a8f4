/*
 * Keeps a stack of bars and paints them from top to bottom in the order they were added. Items
 * only store values, so a changed bar needs InvalidateItem to be repainted, while adding and
 * removing repaint the whole panel. paintEvent draws the bars into an image, copies it to the
 * widget and writes the texts on top.
 */
#include "core/twshared/threadsprogress.h"

#include "core/twshared/twProgressBar.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>

void TThreadProgressItem::Clear()
{
  fEnabled = true;
  fProgress100 = 0;
  fText.clear();
  fThreadID = -1;
  // Goes through the setter so that the dark and light shades are set as well.
  SetBGColor(0xFFFFFFFF);
}

void TThreadProgressItem::SetBGColor(uint32_t aValue)
{
  fBGColor = aValue;
  fBGColorDark = DarkenColor(aValue, 15);
  fBGColorLight = LightenColor(aValue, 50);
}

TThreadsProgressPanel::TThreadsProgressPanel(QWidget *aOwner) : QWidget(aOwner)
{
  if (!aOwner)
    throw std::invalid_argument("TThreadsProgressPanel needs to have a TWinControl as parent.");
  CalcItemHeight();
}

TThreadsProgressPanel::~TThreadsProgressPanel() = default;

void TThreadsProgressPanel::CalcItemHeight()
{
  fTextHeight = TextHeightOf(*this);
  // ItemRect leaves 4 of the 7 extra pixels as a gap between bars: a text height of 15 gives rows
  // of 22 and bars of 18.
  fItemHeight = fTextHeight + 7;
}

// The panel owns the item. The pointer survives later additions, but not Clear or the item's
// deletion. Ids are not checked for duplicates; lookups find the first.
TThreadProgressItem *TThreadsProgressPanel::Add(int32_t aThreadID, const QString &aText, uint32_t aColor)
{
  auto lItem = std::make_unique<TThreadProgressItem>();
  lItem->SetThreadID(aThreadID);
  lItem->SetText(aText);
  lItem->SetBGColor(aColor);
  lItem->SetEnabled(false);
  fItems.push_back(std::move(lItem));
  update();
  return fItems.back().get();
}

void TThreadsProgressPanel::Clear()
{
  fItems.clear();
  update();
}

// Later bars move up a row; the panel keeps its height until FitHeight is called.
void TThreadsProgressPanel::DeleteByThreadID(int32_t aThreadID)
{
  const auto it =
      std::find_if(fItems.begin(), fItems.end(), [aThreadID](const auto &i) { return i->ThreadID() == aThreadID; });
  if (it == fItems.end())
    return;
  fItems.erase(it);
  update();
}

TThreadProgressItem *TThreadsProgressPanel::GetItemByThreadID(int32_t aThreadID) const
{
  for (const auto &i : fItems)
    if (i->ThreadID() == aThreadID)
      return i.get();
  return nullptr;
}

int TThreadsProgressPanel::GetItemIndex(const TThreadProgressItem *aItem) const
{
  // Compares addresses only, so null or another panel's item gives -1.
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].get() == aItem)
      return int(i);
  return -1;
}

TThreadProgressItem *TThreadsProgressPanel::Item(int aIndex) const
{
  return aIndex >= 0 && aIndex < Count() ? fItems[size_t(aIndex)].get() : nullptr;
}

QRect TThreadsProgressPanel::ItemRect(int aIndex) const
{
  // With rows of 22, index 2 starts at 44 and its bar covers 46 to 63.
  return QRect(0, aIndex * fItemHeight, width(), fItemHeight).adjusted(0, 2, 0, -2);
}

void TThreadsProgressPanel::InvalidateItem(const TThreadProgressItem *aItem)
{
  const int lIndex = GetItemIndex(aItem);
  if (lIndex >= 0)
    update(ItemRect(lIndex));
}

void TThreadsProgressPanel::FitHeight()
{
  CalcItemHeight();
  setFixedHeight(std::max(Count(), 1) * fItemHeight);
}

void TThreadsProgressPanel::paintEvent(QPaintEvent *)
{
  fBitmapPaint = QImage(size(), QImage::Format_RGB32);
  fBitmapPaint.fill(palette().color(QPalette::Button));
  // Measured again before ItemRect is used, so a changed font is followed.
  CalcItemHeight();
  for (int i = 0; i < Count(); ++i) {
    const TThreadProgressItem &lItem = *fItems[size_t(i)];
    const QRect lRect = ItemRect(i);
    if (lItem.Enabled()) {
      FillVerticalGradient(fBitmapPaint, lRect, Color32ToWinColor(lItem.BGColorLight()),
                           Color32ToWinColor(lItem.BGColor()));
      if (lItem.Progress100() > 0) {
        const QRect lInset = lRect.adjusted(1, 1, -1, -1);
        // A bar 200 wide has an inset of 198, so 50 percent gives a strip of 99 pixels.
        const int lWidth = int(std::lround(double(lInset.width()) * lItem.Progress100() / 100.0));
        FillVerticalGradient(fBitmapPaint, QRect(lInset.left(), lInset.top(), lWidth, 4),
                             Color32ToWinColor(lItem.BGColorDark()), Color32ToWinColor(lItem.BGColorDark()));
      }
    }
    FrameRect(fBitmapPaint, lRect, Qt::black);
  }
  QPainter p(this);
  p.drawImage(0, 0, fBitmapPaint);
  p.setFont(font());
  // drawText wants the baseline, hence the ascent: with rows of 22, text of 15 and an ascent of
  // 12, it lies 3 + 12 = 15 below the row's top.
  for (int i = 0; i < Count(); ++i)
    p.drawText(3, i * fItemHeight + (fItemHeight - fTextHeight) / 2 + fontMetrics().ascent(),
               fItems[size_t(i)]->Text());
}
