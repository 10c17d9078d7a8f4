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

// Why a typed name that is not plain goes back to the old one; empty for a
// plain name and for an empty one (nothing typed keeps the old name unsaid).
inline QString NameRefusal(const QString &aName)
{
  if (aName.contains(QLatin1Char('/')))
    return QStringLiteral("\"%1\" cannot be used as a name: a file or folder name cannot contain \"/\". "
                          "The old name is kept.")
        .arg(aName);
  if (aName == QLatin1String(".") || aName == QLatin1String(".."))
    return QStringLiteral("\"%1\" cannot be used as a name: it stands for a folder itself. The old name is kept.")
        .arg(aName);
  return QString();
}

// Tells the user NameRefusal(aName), when there is one.
void TellNameRefusal(const QString &aName);
