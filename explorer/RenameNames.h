#pragma once
// The new names of a batch rename: a prefix and a counter, or a pattern of
// tags (name, folder, dates, counter, titles, EXIF, IPTC, JPEG comment) with
// string edits, a web-safe clean-up and a letter case, cut to 250 characters.

#include "core/UserDefs.h"

#include <QString>
#include <QStringList>
#include <functional>

// The advanced page's choices.
struct TRenameRecipe {
  bool DoRenameFiles = false;
  QString FileName = QStringLiteral("NewName_<counter>.<extension>");
  bool DoStringEdit = false;
  QString StringDelete, StringReplace, StringReplaceWith;
  bool MakeWebSafe = false;
  bool DoSetCase = false;
  TCaseOption CaseOption = coLower;

  static TRenameRecipe FromSettings();
};

inline constexpr int kRenameMaxNameLength = 250;

struct TRenameInput {
  bool Simple = true;
  QString SimplePrefix = QStringLiteral("NewName_");
  TRenameRecipe Recipe;
  // The last name of the folder shown.
  QString FolderName;
  // Title 1, Title 2 and Link of a file as the folder model holds them.
  std::function<void(const QString &aFullFileName, QString &aTitle1, QString &aTitle2, QString &aLink)> Titles;
};

class TRenameNames {
public:
  TRenameNames(const TRenameInput &aInput, int aRowCount);

  // The new name of row aIndex (0-based) for the file aFullFileName; empty
  // when no step applies. Leading dots go from the part before the
  // extension; when nothing is left of that part the name is empty too and
  // aError (when given) says why. Throws on a malformed tag.
  QString NewName(int aIndex, const QString &aFullFileName, QString *aError = nullptr) const;

  int NoDigits() const { return fNoDigits; }
  // 1-based position of the counter in the prefix or pattern; 0 for none.
  int CounterPos() const { return fCounterPos; }

private:
  QString SimpleName(int aIndex, const QString &aExtension) const;
  QString PatternName(int aIndex, const QString &aFullFileName) const;
  QString ReplaceFileTags(QString aName, int aIndex, const QString &aFullFileName) const;

  TRenameInput fInput;
  QString fFilePrefix;
  int fNoDigits = 1;
  int fCounterPos = 0;
};

// Every tag aName ("<", blanks, the name in any letter case, up to the next
// ">") replaced by aValue(tag text). The scan goes on behind each inserted
// value, so a value holding a tag of the same kind stays as it is.
QString ReplaceTagKind(const QString &aText, const QString &aName,
                       const std::function<QString(const QString &aTag)> &aValue);
// A name longer than aMaxLength loses its excess in front of the counter
// position (1-based) when that lies far enough in, else in front of the last ".".
QString LimitNameLength(const QString &aName, int aCounterPos, int aMaxLength = kRenameMaxNameLength);
// The pattern with "<counter>" in front of its extension.
QString AddCounterToPattern(const QString &aPattern);

// Fills aNewNames row by row (empty first), and aErrors (when given) with
// each row's reason for an empty name, empty where there is none; a failure
// leaves the rows after it empty and is passed on.
void BuildNewNames(const TRenameInput &aInput, const QStringList &aFullFileNames, QStringList &aNewNames,
                   QStringList *aErrors = nullptr);
