// The grid's thumbnail memory: each item keeps its thumbnail as drawn, and
// past ThumbnailMemory the cells farthest out of view let theirs go; a cell
// drawn without its thumbnail has it read back by the loader, from the
// owner's cache file where there is one, ahead of the rest of the queue.

#include "imaging/twImageViewer/twThumbView.h"

#include <QHash>
#include <algorithm>

void TTwThumbView::SetThumbnailMemory(int64_t aBytes)
{
  fThumbnailMemory = std::max<int64_t>(aBytes, 0);
  TrimThumbnails();
}

std::pair<int, int> TTwThumbView::ScreenItems() const
{
  if (fItemHeight <= 0 || fItems.Count() == 0)
    return {0, -1};
  const int lFirst = fTopPixelVisible / fItemHeight * fColCount;
  const int lLast = ((fTopPixelVisible + ClientRect().height() - 1) / fItemHeight + 1) * fColCount - 1;
  return {std::min(lFirst, fItems.Count()), std::min(lLast, fItems.Count() - 1)};
}

void TTwThumbView::CountPixels(TThumbItem &aItem)
{
  const int64_t lHeld = aItem.HeldBytes();
  fHeldBytes += lHeld - aItem.fCountedBytes;
  aItem.fCountedBytes = lHeld;
}

void TTwThumbView::TrimThumbnails()
{
  if (fHeldBytes <= fThumbnailMemory)
    return;
  // Down to three quarters, so that not every new thumbnail starts a trim.
  const int64_t lTarget = fThumbnailMemory / 4 * 3;
  const auto [lFirst, lLast] = ScreenItems();
  int lLow = 0, lHigh = fItems.Count() - 1;
  while (fHeldBytes > lTarget && (lLow < lFirst || lHigh > lLast)) {
    const bool lLowFarther = lLow < lFirst && (lHigh <= lLast || lFirst - lLow >= lHigh - lLast);
    TThumbItem &lItem = *fItems[lLowFarther ? lLow++ : lHigh--];
    lItem.ReleasePixels();
    CountPixels(lItem);
  }
}

void TTwThumbView::ReadBack(TThumbItem &aItem)
{
  if (aItem.fReadBackRun == fLoaderRun)
    return; // asked already
  aItem.fReadBackRun = fLoaderRun;
  fReadBacks.push_back(&aItem);
}

void TTwThumbView::ReadBackThumbnails()
{
  if (fReadBacks.empty())
    return;
  // Cache files are named by a hash of the picture's name: one that two
  // items share holds the later one's thumbnail, so both load their
  // pictures instead.
  QHash<QString, int> lUsers;
  for (const TThumbItem *i : fReadBacks)
    if (!i->ReadBackFile().isEmpty())
      lUsers.insert(i->ReadBackFile(), 0);
  if (!lUsers.isEmpty())
    for (int i = 0; i < fItems.Count(); ++i)
      if (const auto u = lUsers.find(fItems[i]->ReadBackFile()); u != lUsers.end())
        ++*u;
  const bool lStart = !fImageLoader->Active();
  if (lStart) {
    fImageLoader->ClearLoadActions(); // what a stopped run left
    ++fLoaderRun;
  }
  // Each goes to the front of the queue: the first cell last.
  for (auto it = fReadBacks.rbegin(); it != fReadBacks.rend(); ++it) {
    TThumbItem &i = **it;
    i.fReadBackRun = fLoaderRun;
    const QString lFile = lUsers.value(i.ReadBackFile()) == 1 ? i.ReadBackFile() : QString();
    fImageLoader->Add(i.ID, i.IsFolder, i.FullFileName(), i.ImageWidth(), i.ImageHeight(), i.Rotation(), ltThumbnail,
                      lFile, true);
  }
  fReadBacks.clear();
  fReadBacksAsked = true;
  if (lStart)
    fImageLoader->Execute();
}
