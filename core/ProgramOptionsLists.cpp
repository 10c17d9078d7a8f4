// The options stored as lists: grid columns, info texts, recent files and
// the EXIF summary file.
#include "core/Globals.h"
#include "core/ListInfoText.h"
#include "core/ProgramOptions.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/twTextCodec.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString GridKey()
{
  return QString::fromLatin1(kOptionsGridKey);
}
const QString InfoTextsKey()
{
  return QString::fromLatin1(kOptionsInfoTextsKey);
}
const QString MRUKey()
{
  return QString::fromLatin1(kOptionsMRUKey);
}

// The info texts are written as one list: what this copy loaded or saved
// last, so a copy that did not change them leaves another copy's alone.
QStringList InfoTextsState(const TListInfoText &aList)
{
  QStringList lState{QString::number(aList.SelectedIndex())};
  for (int n = 0; n < aList.Count(); ++n)
    lState << aList.GetItem(n)->Name << aList.GetItem(n)->Text();
  return lState;
}

QStringList &InfoTextsSeen()
{
  static QStringList sSeen;
  return sSeen;
}

// The recent files as this copy last loaded or saved them.
QStringList &RecentFilesSeen()
{
  static QStringList sSeen;
  return sSeen;
}

QStringList StoredRecentFiles(const TSettingsStore &aStore)
{
  QStringList lFiles;
  for (int n = kMRUMaxFiles; n >= 1; --n) {
    QString lFile;
    if (aStore.ReadString(MRUKey(), QString::number(n), lFile) != TSettingsStore::rrOk || lFile.isEmpty())
      continue;
    lFiles.removeAll(lFile);
    lFiles.prepend(lFile);
  }
  return lFiles;
}

// This copy's list over the stored one, which other copies may have changed
// since this one read it (aSeen). This copy only puts files first and takes
// files out, so its list is the files it put first, then the files it saw
// in their order: those go first, over the stored list without the files
// it took out.
QStringList MergedRecentFiles(const QStringList &aStored, const QStringList &aMine, const QStringList &aSeen)
{
  qsizetype lFirstSeen = aMine.size();
  for (qsizetype lAfter = aSeen.size(); lFirstSeen > 0; --lFirstSeen) {
    const qsizetype lAt = aSeen.indexOf(aMine[lFirstSeen - 1]);
    if (lAt < 0 || lAt >= lAfter)
      break;
    lAfter = lAt;
  }
  QStringList lMerged = aMine.first(lFirstSeen);
  for (const QString &f : aStored)
    if (!lMerged.contains(f) && (aMine.contains(f) || !aSeen.contains(f)))
      lMerged << f;
  while (lMerged.size() > kMRUMaxFiles)
    lMerged.removeLast();
  return lMerged;
}

QString ColumnValue(const TGridColumn &aColumn, const char *aPart)
{
  return QStringLiteral("column_") + GridColumnDisplayName(aColumn) + QLatin1Char('_') + QLatin1String(aPart);
}

} // namespace

QString GridColumnDisplayName(const TGridColumn &aColumn)
{
  // Value names are single-level: a slash would open a subkey.
  for (const QChar c : aColumn.Caption)
    if (c.unicode() > 255 || c == QLatin1Char('/') || c == QLatin1Char('\\'))
      return QStringLiteral("Column ") + QString::number(aColumn.Index);
  return aColumn.Caption;
}

void LoadGridColumns(std::vector<TGridColumn> &aColumns)
{
  const TSettingsStore lStore;
  if (!lStore.KeyExists(GridKey()))
    return;
  const int lCount = int(aColumns.size());
  for (TGridColumn &c : aColumns) {
    int32_t lValue = 0;
    if (lStore.ReadInteger(GridKey(), ColumnValue(c, "position"), lValue) == TSettingsStore::rrOk && lValue >= 0
        && lValue < lCount)
      c.Position = lValue;
    if (lStore.ReadInteger(GridKey(), ColumnValue(c, "width"), lValue) == TSettingsStore::rrOk && lValue >= c.MinWidth
        && lValue <= c.MaxWidth)
      c.Width = lValue;
    bool lVisible = false;
    if (lStore.ReadBool(GridKey(), ColumnValue(c, "visible"), lVisible) == TSettingsStore::rrOk)
      c.Visible = lVisible;
  }
}

void SaveGridColumns(const std::vector<TGridColumn> &aColumns)
{
  TSettingsStore lStore;
  for (const TGridColumn &c : aColumns) {
    lStore.WriteInteger(GridKey(), ColumnValue(c, "position"), c.Position);
    lStore.WriteInteger(GridKey(), ColumnValue(c, "width"), c.Width);
    lStore.WriteBool(GridKey(), ColumnValue(c, "visible"), c.Visible);
  }
  lStore.Flush();
}

void LoadInfoTexts()
{
  if (!ImageExplorerInfoTexts) // the globals are not set up
    return;
  TListInfoText &lList = *ImageExplorerInfoTexts;
  lList.Clear();
  const TSettingsStore lStore;
  for (int n = 0;; ++n) {
    QString lName, lText;
    if (lStore.ReadString(InfoTextsKey(), QStringLiteral("InfoTextName") + QString::number(n), lName)
            != TSettingsStore::rrOk
        || lStore.ReadString(InfoTextsKey(), QStringLiteral("InfoTextText") + QString::number(n), lText)
               != TSettingsStore::rrOk)
      break;
    lList.AddInfoText(lName)->SetText(lText);
  }
  if (lList.Count() == 0) {
    lList.Reset();
  } else {
    int32_t lSelected = 0;
    if (lStore.ReadInteger(InfoTextsKey(), QStringLiteral("SelectedIndex"), lSelected) == TSettingsStore::rrOk)
      lList.SetSelectedIndex(lSelected);
  }
  InfoTextsSeen() = InfoTextsState(lList);
}

void SaveInfoTexts()
{
  if (!ImageExplorerInfoTexts)
    return;
  const TListInfoText &lList = *ImageExplorerInfoTexts;
  const QStringList lState = InfoTextsState(lList);
  if (lState == InfoTextsSeen())
    return;
  TSettingsStore lStore;
  lStore.DeleteKey(InfoTextsKey());
  for (int n = 0; n < lList.Count(); ++n) {
    lStore.WriteString(InfoTextsKey(), QStringLiteral("InfoTextName") + QString::number(n), lList.GetItem(n)->Name);
    lStore.WriteString(InfoTextsKey(), QStringLiteral("InfoTextText") + QString::number(n), lList.GetItem(n)->Text());
  }
  lStore.WriteInteger(InfoTextsKey(), QStringLiteral("SelectedIndex"), lList.SelectedIndex());
  lStore.Flush();
  InfoTextsSeen() = lState;
}

void LoadMRUSettings(QStringList &aRecentFiles)
{
  aRecentFiles = StoredRecentFiles(TSettingsStore());
  RecentFilesSeen() = aRecentFiles;
}

QStringList SaveMRUSettings(const QStringList &aRecentFiles)
{
  const TSettingsStoreLock lLock;
  TSettingsStore lStore;
  const QStringList lMerged = MergedRecentFiles(StoredRecentFiles(lStore), aRecentFiles, RecentFilesSeen());
  for (int n = 1; n <= kMRUMaxFiles; ++n) {
    if (n <= lMerged.size())
      lStore.WriteString(MRUKey(), QString::number(n), lMerged.at(n - 1));
    else
      lStore.DeleteValue(MRUKey(), QString::number(n));
  }
  lStore.Flush();
  RecentFilesSeen() = lMerged;
  return lMerged;
}

void SetDefaultEXIFSummaryFields()
{
  EXIFSummaryFieldNames = {QStringLiteral("Make"),
                           QStringLiteral("Model"),
                           QStringLiteral("DateTime"),
                           QStringLiteral("EXIFImageWidth"),
                           QStringLiteral("ExifImageLength"),
                           QStringLiteral("Flash"),
                           QStringLiteral("SubjectDistance"),
                           QStringLiteral("ISOSpeedRatings"),
                           QStringLiteral("ShutterSpeedValue"),
                           QStringLiteral("ApertureValue"),
                           QStringLiteral("FocalLength")};
}

void LoadEXIFSummaryFields()
{
  EXIFSummaryFieldNames.clear();
  QFile lFile(Settings.EXIFSummaryFile);
  if (lFile.open(QIODevice::ReadOnly)) {
    const QString lText = DecodeText(lFile.readAll());
    EXIFSummaryFieldNames = lText.split(QStringLiteral("\n"));
    for (QString &s : EXIFSummaryFieldNames)
      if (s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    // The text ends with a line break, which opens no field.
    if (!EXIFSummaryFieldNames.isEmpty() && EXIFSummaryFieldNames.last().isEmpty())
      EXIFSummaryFieldNames.removeLast();
  }
  if (EXIFSummaryFieldNames.isEmpty())
    SetDefaultEXIFSummaryFields();
}

void SaveEXIFSummaryFields()
{
  QString lText;
  for (const QString &s : EXIFSummaryFieldNames)
    lText += s + QStringLiteral("\r\n");
  SaveTextToFile(Settings.EXIFSummaryFile, lText, false);
}
