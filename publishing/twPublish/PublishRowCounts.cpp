/*
 * Remembers what each row added to the totals, so that a changed row can be taken out with its old
 * values and put back with its new ones.
 */
#include "publishing/twPublish/PublishRowCounts.h"

#include <algorithm>

TPublishRowCounts::TCounted TPublishRowCounts::Of(const TNodeData &aRow)
{
  return TCounted{aRow.Checked, std::max<int64_t>(aRow.Size, 0)};
}

void TPublishRowCounts::Add(const TCounted &aRow, int aSign)
{
  fSize += aSign * aRow.Size;
  if (aRow.Checked) {
    fChecked += aSign;
    fCheckedSize += aSign * aRow.Size;
  }
}

void TPublishRowCounts::Reset(const std::vector<TNodeData> &aRows)
{
  fCounted.clear();
  fCounted.reserve(aRows.size());
  fChecked = 0;
  fSize = fCheckedSize = 0;
  for (const TNodeData &d : aRows) {
    fCounted.push_back(Of(d));
    Add(fCounted.back(), 1);
  }
}

void TPublishRowCounts::RowChanged(const std::vector<TNodeData> &aRows, int aRow)
{
  if (aRows.size() != fCounted.size()) {
    Reset(aRows);
    return;
  }
  if (aRow < 0 || aRow >= int(aRows.size()))
    return;
  TCounted &lCounted = fCounted[size_t(aRow)];
  // The old share goes before the copy is overwritten: a checked row growing from 100 to 250 takes
  // off 100, then adds 250.
  Add(lCounted, -1);
  lCounted = Of(aRows[size_t(aRow)]);
  Add(lCounted, 1);
}
