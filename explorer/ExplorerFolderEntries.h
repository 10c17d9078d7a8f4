#pragma once
// What the thumbnail view shows of the folder model: its sub-folders (when
// asked), then its pictures and movies, each in the model's display order,
// the files passing the filter. The one place the view's items come from.

#include "core/UserDefs.h"
#include "core/twshared/TwUtils.h"

#include <QString>
#include <cstdint>
#include <vector>

class TDataModIE;

struct TExplorerEntry {
  int32_t ID = 0;
  bool IsFolder = false;
  bool IsImage = false;
  QString FullFileName;
  QString Caption;
  double Modified = 0; // days since 1899-12-30
  double Age = 0;      // days
  int64_t Size = 0;
  bool Selected = true;
  int32_t Rotation = 0;
  int32_t Width = 0, Height = 0;
  TRect TNCrop, ImageCrop;
};

// The model must hold aFolder (FindFilesAndFolders).
std::vector<TExplorerEntry> ExplorerFolderEntries(TDataModIE &aModel, const TFolderInfo &aFolder, bool aWithFolders,
                                                  const QString &aFilter);
