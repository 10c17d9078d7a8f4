/*
 * Compares and searches raw bytes inside the view, checking offsets before any pointer is formed
 * from them.
 */
#include "metadata/TByteView.h"

#include <algorithm>
#include <cstring>

bool TByteView::StartsWith(uint64_t aOffset, const char *aText, size_t aLength) const
{
  return Contains(aOffset, aLength) && std::memcmp(fData + aOffset, aText, aLength) == 0;
}

int64_t TByteView::IndexOf(const char *aText, size_t aLength, uint64_t aFrom) const
{
  // An empty pattern counts as not found, and so does a start at or past the end.
  if (aLength == 0 || aFrom >= fSize)
    return -1;
  const char *end = fData + fSize;
  const char *hit = std::search(fData + aFrom, end, aText, aText + aLength);
  return hit == end ? -1 : int64_t(hit - fData);
}
