#pragma once
// The user-chosen EXIF and IPTC columns of the folder model: one column per
// field, named from the field so that SQL can sort and read it.

#include "metadata/TwExifDefs.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

enum TDBCustomExifFieldType : int32_t { dbftExif = 0, dbftExifMaker = 1, dbftIPTC = 2 };

class TDBCustomField {
public:
  QString DBFieldName; // ASCII letters and digits only
  QString TagName;
  QString Caption;
  TExifSortType SortType = estString;
  TDBCustomExifFieldType FieldType = dbftExif;
  QString Value; // in the current picture record
};

// The prefix of the kind + the letters and digits of aTagName, cut to 30.
QString GetDBSafeFieldName(const QString &aTagName, TDBCustomExifFieldType aFieldType);
// A column name as an SQL identifier.
QString QuotedDBFieldName(const QString &aDBFieldName);

class TCustomDBFieldList {
public:
  // Ignores blank tags and a column already listed with the same kind (the
  // duplicate is logged when extensive error messages are on).
  void AddField(const QString &aTagName, TDBCustomExifFieldType aFieldType);
  int IndexOf(const QString &aDBFieldName, TDBCustomExifFieldType aFieldType) const;
  QString ValueByDBFieldName(const QString &aDBFieldName) const;
  void ClearAll() { fItems.clear(); }
  int Count() const { return int(fItems.size()); }
  TDBCustomField *Items(int aIndex) const { return fItems.at(size_t(aIndex)).get(); }
  bool HasKind(TDBCustomExifFieldType aFieldType) const;
  // Tag names of the fields of the given kinds, in list order.
  QStringList TagNames(std::initializer_list<TDBCustomExifFieldType> aKinds) const;

private:
  std::vector<std::unique_ptr<TDBCustomField>> fItems;
};
