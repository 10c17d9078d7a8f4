#pragma once
// The IPTC window's fields: the dataset each control edits, how a field's
// text is read from and written into the IPTC data, and what several
// pictures share. Values are texts: a choice holds its stored value ("a",
// "1"), a date "yyyy-MM-dd", the creation time "yyyy-MM-ddTHH:mm:ss" local,
// a repeatable field its entries one a line.

#include "metadata/IPTCData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

enum TIPTCFieldKind : int32_t { ifkText = 0, ifkRepeatable = 1, ifkChoice = 2, ifkDateTimeCreated = 3, ifkDate = 4 };
enum TIPTCFieldPage : int32_t { ifpDescription = 0, ifpSurroundings = 1 };

struct TIPTCField {
  const char *ControlName;
  const char *Label;
  int32_t DataSet;
  TIPTCFieldKind Kind;
  TIPTCFieldPage Page;
  bool MultiLine;
};

struct TIPTCChoice {
  const char *Caption;
  const char *Value;
};

// In the order the fields are written.
const QList<TIPTCField> &IPTCFields();
// The items of a choice field, the empty item first.
const QList<TIPTCChoice> &IPTCFieldChoices(int32_t aDataSet);

using TIPTCFieldValues = QStringList; // by the position in IPTCFields()

QString ReadIPTCField(const TIPTCData &aData, const TIPTCField &aField);
void WriteIPTCField(TIPTCData &aData, const TIPTCField &aField, const QString &aValue);
TIPTCFieldValues ReadIPTCFields(const TIPTCData &aData);
// Every field, or with aTicked only the ticked ones.
void WriteIPTCFields(TIPTCData &aData, const TIPTCFieldValues &aValues, const QList<bool> *aTicked = nullptr);

// The datasets all the files hold alike. Throws when a file cannot be read.
TIPTCData LoadIPTCIntersection(const QStringList &aFiles);

class TDBProgress;
// Reads each file, gives it the ticked fields and writes it back
// (SaveIPTCData), through WriteFilesWithProgress.
void SaveTickedIPTCFields(TDBProgress &aProgress, const QStringList &aFiles, const TIPTCFieldValues &aValues,
                          const QList<bool> &aTicked);
