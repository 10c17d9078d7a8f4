// Editing the two titles and the link of the selected pictures: the model's
// rows, the image database and, where the settings say so, the IPTC data.

#include "database/DataModIE.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "database/DataModule1.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "database/UpdateElseInsert.h"
#include "metadata/IPTCData.h"
#include "metadata/TwIPTC.h"
#include "metadata/twCCR.h"
#include "platform/SaveFileCommit.h"

#include <QFileInfo>

namespace {

// Member pointers let one loop handle both titles and the link. Column is used in the model and in
// the image database alike.
struct TTitleField {
  const char *Column;
  TTitleStorage TKelnoSettings::*Storage;
  QString TImagePanel::*Text;
  bool TImagePanel::*Checked;
};

// The order must match the SELECT lists "Title1, Title2, Link" and the lOld array below, because a
// row's index here serves as the field number there.
const TTitleField kTitleFields[] = {
    {"Title1", &TKelnoSettings::Title1Storage, &TImagePanel::Title1, &TImagePanel::CheckedMultiTitle1},
    {"Title2", &TKelnoSettings::Title2Storage, &TImagePanel::Title2, &TImagePanel::CheckedMultiTitle2},
    {"Link", &TKelnoSettings::LinkStorage, &TImagePanel::Link, &TImagePanel::CheckedMultiLink},
};

bool AnyChecked(const TImagePanel &p)
{
  return p.CheckedMultiTitle1 || p.CheckedMultiTitle2 || p.CheckedMultiLink;
}

// Whether a field to be saved goes into the file's IPTC data.
bool AnyInIPTC(const TImagePanel &p)
{
  // A negative data set number means that the field's storage setting does not place it in the
  // IPTC data.
  for (const TTitleField &f : kTitleFields)
    if (p.*f.Checked && TitleStorageDataSet(Settings.*f.Storage) >= 0)
      return true;
  return false;
}

// Stores one field of one file in the image database. With aKeptInIPTC set, an existing copy is
// blanked, but no row is added for a file that has none.
void SaveFieldToDB(TSQLiteDatabase &aDb, const TTitleField &aField, const QString &aFile, const QString &aValue,
                   bool aKeptInIPTC)
{
  const std::string lColumn = aField.Column;
  if (aKeptInIPTC) {
    // The file holds the value now; the database copy must not shadow it.
    AddParam(aDb, "FullFileName", aFile);
    aDb.ExecSQL("UPDATE Files Set " + lColumn + "='' WHERE FullFileName=:FullFileName;");
    return;
  }
  const std::string lUpdate = "UPDATE Files Set " + lColumn + "=:FieldValue WHERE FullFileName=:FullFileName;";
  const std::string lInsert = "INSERT INTO Files (FullFileName, " + lColumn + ") VALUES(:FullFileName, :FieldValue);";
  // The lambda queues the parameters for whichever statement is run, so both texts must use the
  // same two names.
  UpdateElseInsert(aDb, lUpdate.c_str(), lInsert.c_str(), [&](TSQLiteDatabase &db) {
    AddParam(db, "FieldValue", aValue);
    AddParam(db, "FullFileName", aFile);
  });
}

} // namespace

// Fills the panel with what the pictures have in common: a field keeps its value only if it is the
// same in every picture, and is empty otherwise. No IDs or no rows leave all three empty.
void TDataModIE::GetMultiTitles(const QList<int32_t> &aImageIDs, TImagePanel &aImagePanel)
{
  aImagePanel.Title1.clear();
  aImagePanel.Title2.clear();
  aImagePanel.Link.clear();
  if (aImageIDs.isEmpty())
    return;
  TSQLiteQuery q = SQLiteDatabase->Query(U8(QStringLiteral("SELECT Title1, Title2, Link FROM Files WHERE ID IN (")
                                            + IntArrayToCSV(aImageIDs, false) + QStringLiteral(")")));
  if (q.Eof())
    return;
  for (const TTitleField &f : kTitleFields)
    aImagePanel.*f.Text = FieldText(q, int(&f - kTitleFields));
  for (q.Next(); !q.Eof(); q.Next()) {
    bool lAllEmpty = true;
    for (const TTitleField &f : kTitleFields) {
      QString &lValue = aImagePanel.*f.Text;
      // "Sea", "Sea", "Sun" clears the field at the third picture. Once empty it stays empty,
      // since a later value either equals the empty text or clears it again.
      if (lValue != FieldText(q, int(&f - kTitleFields)))
        lValue.clear();
      lAllEmpty = lAllEmpty && lValue.isEmpty();
    }
    // With all three fields empty, further rows cannot change the result.
    if (lAllEmpty)
      break;
  }
}

// Writes the ticked fields that are set to IPTC storage into the file. It returns quietly when
// there is nothing to write, the format has no IPTC support or the file does not exist.
void TDataModIE::SaveTitlesToIPTC(const QString &aFullFileName, const TImagePanel &aImagePanel)
{
  if (!AnyTitlesStoredInIPTC() || !AnyChecked(aImagePanel) || !FileSupportsIPTC(aFullFileName)
      || !QFileInfo::exists(aFullFileName))
    return;
  TIPTCData lData;
  // The existing data is loaded first so that data sets not edited here are written back with it.
  lData.LoadFromGraphic(aFullFileName);
  for (const TTitleField &f : kTitleFields) {
    const int lDataSet = TitleStorageDataSet(Settings.*f.Storage);
    // A title is shown trimmed: shown as it was, it is no edit and its bytes stay.
    if (aImagePanel.*f.Checked && lDataSet >= 0 && aImagePanel.*f.Text != lData.GetString(lDataSet).trimmed())
      lData.SetString(lDataSet, aImagePanel.*f.Text);
  }
  SaveIPTCData(lData, aFullFileName);
}

// Handles the pictures one by one: model row, then image database, then the file. The loop stops
// at the first failure, while the pictures before it stay saved.
void TDataModIE::SaveTitles(const QList<int32_t> &aImageIDs, const TImagePanel &aImagePanel)
{
  const int n = int(aImageIDs.size());
  // A copy is needed because a single picture saves all three fields, whatever is ticked; ticks
  // matter only for several pictures.
  TImagePanel lPanel = aImagePanel;
  if (n == 1)
    lPanel.CheckedMultiTitle1 = lPanel.CheckedMultiTitle2 = lPanel.CheckedMultiLink = true;
  if (n == 0 || !AnyChecked(lPanel) || !DataModule1)
    return;
  const bool lIPTC = AnyTitlesStoredInIPTC();
  std::unique_ptr<TDBProgress> lProgress;
  if (n >= 2 && DataModuleHooks().Progress)
    lProgress = DataModuleHooks().Progress(
        {QStringLiteral("Saving title information"), QStringLiteral("Initialization..."), true, 1});
  TSQLiteDatabase &lDB = *DataModule1->SQLiteDatabase;
  // The outer transaction spans all pictures, and a savepoint inside it lets one picture be undone
  // without losing the earlier ones.
  TSQLiteTransaction lTransaction(lDB);
  QString lFailure;
  QStringList lKeptInDB; // the files that could not take their titles
  for (int i = 0; i < n; ++i) {
    const int32_t lID = aImageIDs[i];
    if (lProgress) {
      lProgress->SetLabel(QStringLiteral("Saving %1 of %2").arg(i + 1).arg(n));
      // For the third of 8 pictures i is 2, so the label reads "Saving 3 of 8" and the bar stands
      // at 25.
      lProgress->SetPosition(MulDiv(i, 100, n));
      if (lProgress->Cancelled()) {
        // What was saved so far stays saved, as in the files and the model.
        lTransaction.Commit();
        FilesChanged(-1);
        KelnoDialog(QStringLiteral("Updating titles cancelled by user."), mtWarning, MsgDlgButtons({mbOK}));
        return;
      }
    }
    QString lFile;
    bool lReadOnly = false;
    // The savepoint covers only the image database. The model is a separate database, so its old
    // values are kept here to be put back by hand.
    QString lOld[3];
    {
      // The inner block ends the query before the same row is updated.
      TSQLiteQuery q = SQLiteDatabase->Query("SELECT FullFileName, ReadOnly, Title1, Title2, Link FROM Files WHERE ID="
                                             + std::to_string(lID));
      if (q.Eof()) {
        lFailure = QStringLiteral("Unable to save title: picture %1 is no longer in the folder shown.").arg(lID);
        break;
      }
      lFile = FieldText(q, 0);
      lReadOnly = q.FieldAsInt(1) == 1;
      for (int k = 0; k < 3; ++k)
        lOld[k] = FieldText(q, 2 + k);
    }
    // A file this account may not write keeps in the image database what
    // would have gone into it.
    const bool lTakesIPTC = FileSupportsIPTC(lFile) && !lReadOnly;
    if (lReadOnly && FileSupportsIPTC(lFile) && lIPTC && AnyInIPTC(lPanel)) {
      QString lReason = ReplaceRefusal(lFile);
      // The model may mark the file read-only while ReplaceRefusal names no reason; the message
      // then uses the general text.
      if (lReason.isEmpty())
        lReason = QString::fromLatin1(kReadOnlyFileReason);
      lKeptInDB << QStringLiteral("Unable to save title for \"%1\". %2.").arg(lFile, lReason);
    }
    // One picture is saved whole or not at all, in the model, the database and the file.
    lDB.ExecSQL("SAVEPOINT SaveTitle");
    try {
      for (const TTitleField &f : kTitleFields) {
        if (!(lPanel.*f.Checked))
          continue;
        AddParam(*SQLiteDatabase, "Value", lPanel.*f.Text);
        SQLiteDatabase->ExecSQL(std::string("UPDATE Files Set ") + f.Column + "=:Value WHERE ID=" + std::to_string(lID)
                                + ";");
        SaveFieldToDB(lDB, f, lFile, lPanel.*f.Text, lTakesIPTC && TitleStorageDataSet(Settings.*f.Storage) >= 0);
      }
      // The file comes last because no rollback can undo it. If writing it throws, both databases
      // can still be restored.
      if (lIPTC && lTakesIPTC)
        SaveTitlesToIPTC(lFile, lPanel);
      lDB.ExecSQL("RELEASE SaveTitle");
    } catch (const std::exception &e) {
      try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow to
        // remove it.
        lDB.ExecSQL("ROLLBACK TO SaveTitle");
        lDB.ExecSQL("RELEASE SaveTitle");
        // All three columns are restored; for an unticked one this writes back the value it
        // already has. An error in this cleanup is dropped, so the message reports the original
        // cause.
        for (int k = 0; k < 3; ++k) {
          AddParam(*SQLiteDatabase, "Value", lOld[k]);
          SQLiteDatabase->ExecSQL(std::string("UPDATE Files Set ") + kTitleFields[k].Column
                                  + "=:Value WHERE ID=" + std::to_string(lID) + ";");
        }
      } catch (const std::exception &) {
      }
      lFailure =
          QStringLiteral("Unable to save title for \"") + lFile + QStringLiteral("\". ") + QString::fromUtf8(e.what());
      break;
    }
  }
  // Also reached after a break, which is how the pictures saved before a failure are kept.
  lTransaction.Commit();
  LoadMemImageInfo(MemImageInfo.ID, true);
  FilesChanged(-1);
  // Closes the progress display before a message box may open.
  lProgress.reset();
  // Both messages can appear after one run: files whose titles went to the image database instead,
  // then the failure that stopped the loop.
  if (!lKeptInDB.isEmpty())
    KelnoDialog(ListedLines(lKeptInDB) + QStringLiteral("\nThe title is kept in the image database."), mtError,
                MsgDlgButtons({mbOK}));
  if (!lFailure.isEmpty())
    KelnoDialog(lFailure, mtError, MsgDlgButtons({mbOK}));
}
