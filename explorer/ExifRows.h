#pragma once
// The rows the EXIF window lists: every tag (general ones, then the camera
// maker's), or the chosen summary fields, with their header rows.

#include <QList>
#include <QString>
#include <QStringList>

class TExifInfo;

struct TExifRow {
  QString Name;
  QString Value;
  bool Header = false;
};

inline const QString kNoExifInfo = QStringLiteral("No EXIF info available");

// "unknown" in the name or value (any case), or a blank name.
bool ExifTagUnknown(const QString &aName, const QString &aValue);
QList<TExifRow> ExifAllRows(const TExifInfo &aInfo, bool aHideUnknown);
// The single row kNoExifInfo when aFields is empty.
QList<TExifRow> ExifSummaryRows(const TExifInfo &aInfo, const QStringList &aFields);
// "name: value", or the name alone for a row without value.
QString ExifRowText(const TExifRow &aRow);
// The first row whose name starts with aName; -1 when none or aName is empty.
int FindExifRow(const QList<TExifRow> &aRows, const QString &aName);
