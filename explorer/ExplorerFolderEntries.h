#pragma once
// What the thumbnail view shows of a folder: its sub-folders, then its
// pictures and movies, each in display order, the files passing the filter.
// The one place the view's items come from.

#include "core/twshared/TwUtils.h"

#include <QString>
#include <cstdint>
#include <vector>

struct TExplorerEntry {
  int32_t ID = 0;
  bool IsFolder = false;
  bool IsImage = false;
  QString FullFileName;
  QString Caption;
  double Modified = 0;  // days since 1899-12-30
  double Age = 0;       // days
  int64_t Size = 0;
  bool Selected = true;
  int32_t Rotation = 0;
  int32_t Width = 0, Height = 0;
  TRect TNCrop, ImageCrop;
};

std::vector<TExplorerEntry> ExplorerFolderEntries(const QString &aFolder, bool aWithFolders, const QString &aFilter);

// The filter test of one file name: a text with "*" or "?" is a wildcard
// pattern, any other text a part of the name; letter case does not count.
bool FileNameInFilter(const QString &aFileName, const QString &aFilter);
