#pragma once
// The file list's totals for the status bar, kept as rows change: a change
// costs the same whatever the list's length, where counting the rows anew
// on every change of a publish made the run quadratic in its files.

#include "publishing/twPublish/PublishController.h"

#include <cstdint>
#include <vector>

class TPublishRowCounts {
public:
  // Counts every row anew: after the list was filled, sorted out or cut.
  void Reset(const std::vector<TNodeData> &aRows);
  // Takes in the change of one row. A list whose length changed without a
  // reset is counted anew.
  void RowChanged(const std::vector<TNodeData> &aRows, int aRow);

  int Count() const { return int(fCounted.size()); }
  int Checked() const { return fChecked; }
  int64_t Size() const { return fSize; }
  int64_t CheckedSize() const { return fCheckedSize; }

private:
  // A row as the totals hold it.
  struct TCounted {
    bool Checked = false;
    int64_t Size = 0;
  };
  static TCounted Of(const TNodeData &aRow);
  void Add(const TCounted &aRow, int aSign);

  std::vector<TCounted> fCounted;
  int fChecked = 0;
  int64_t fSize = 0;
  int64_t fCheckedSize = 0;
};
