#pragma once
// What a rename in place selects at first, and which names it takes.

#include <QString>

// The name without its extension (all of ".hidden", "noext" and a folder's
// name), as every desktop starts a rename.
inline int RenameSelectionLength(const QString &aName, bool aIsFolder)
{
  const int lDot = int(aName.lastIndexOf(QLatin1Char('.')));
  return aIsFolder || lDot <= 0 ? int(aName.size()) : lDot;
}

// A name typed in place names one entry beside the old one: no "/", and
// neither "." nor "..".
inline bool IsPlainName(const QString &aName)
{
  return !aName.isEmpty() && !aName.contains(QLatin1Char('/')) && aName != QLatin1String(".")
         && aName != QLatin1String("..");
}
