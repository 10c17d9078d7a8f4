#pragma once
// What a rename in place selects at first.

#include <QString>

// The name without its extension (all of ".hidden", "noext" and a folder's
// name), as every desktop starts a rename.
inline int RenameSelectionLength(const QString &aName, bool aIsFolder)
{
  const int lDot = int(aName.lastIndexOf(QLatin1Char('.')));
  return aIsFolder || lDot <= 0 ? int(aName.size()) : lDot;
}
