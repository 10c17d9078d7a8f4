// The folder model's connection, tables and custom columns.

#include "database/DataModIE.h"

#include "core/Globals.h"
#include "core/ListInfoText.h"
#include "core/twshared/twTextCodec.h"
#include "database/SQLiteQt.h"

#include <QFile>
#include <QImageReader>

// Set by the constructor to the newest model, and null when that model is gone.
TDataModIE *DataModIE = nullptr;

namespace {

// The lines of a column list file; none when it does not exist.
QStringList ReadColumnList(const QString &aFileName)
{
  QStringList r;
  QFile lFile(aFileName);
  if (aFileName.isEmpty() || !lFile.open(QIODevice::ReadOnly | QIODevice::Text))
    return r;
  // Lists written by older versions are 8-bit text.
  for (const QString &lLine : DecodeText(lFile.readAll()).split(QLatin1Char('\n'))) {
    const QString lText = lLine.trimmed();
    if (!lText.isEmpty())
      r << lText;
  }
  return r;
}

void AddMissing(QStringList &aList, const QStringList &aNames)
{
  // Case is ignored and the spelling already in the list wins: with "datetime" present, "DateTime"
  // is not added.
  for (const QString &n : aNames)
    if (!aList.contains(n, Qt::CaseInsensitive))
      aList << n;
}

void HeaderImageSize(const QString &aFileName, int aRotation, int &aHeight, int &aWidth)
{
  // Asks the reader for the size alone instead of decoding the picture. When the size cannot be
  // determined, both results are -1.
  QImageReader lReader(aFileName);
  const QSize lSize = lReader.size();
  if (!lSize.isValid()) {
    aHeight = aWidth = -1;
    return;
  }
  // These two rotations exchange the sides: a 400 by 300 picture is reported with height 400 and
  // width 300.
  const bool lSwap = aRotation == 9000 || aRotation == 27000;
  aHeight = lSwap ? lSize.width() : lSize.height();
  aWidth = lSwap ? lSize.height() : lSize.width();
}

} // namespace

TDataModIE::TDataModIE() : SQLiteDatabase(std::make_unique<TSQLiteDatabase>()), ImageSizeReader(HeaderImageSize)
{
  // An in-memory database lives only as long as its connection, so it starts empty and the tables
  // have to be created after opening.
  SQLiteDatabase->Open(":memory:");
  CreateIEMemTables();
  DataModIE = this;
}

TDataModIE::~TDataModIE()
{
  // Another model may have taken over the global since; its pointer must survive this destructor.
  if (DataModIE == this)
    DataModIE = nullptr;
  SQLiteDatabase->Close();
}

void TDataModIE::AddEXIFAndIPTCFields()
{
  // Starting from nothing lets this run again without doubling fields. Names from the column files
  // come first, followed by those the info texts need and the files lack.
  CustomDBFields.ClearAll();
  QStringList lExif = ReadColumnList(Settings.GridEXIFColumnsFile);
  AddMissing(lExif, {QStringLiteral("DateTime")});
  QStringList lIPTC = ReadColumnList(Settings.GridIPTCColumnsFile);
  if (ImageExplorerInfoTexts) {
    AddMissing(lExif, ImageExplorerInfoTexts->GetEXIFFields());
    AddMissing(lIPTC, ImageExplorerInfoTexts->GetIPTCFields());
  }
  for (const QString &n : lExif)
    CustomDBFields.AddField(n, dbftExif);
  for (const QString &n : lIPTC)
    CustomDBFields.AddField(n, dbftIPTC);
}

void TDataModIE::CreateIEMemTables()
{
  AddEXIFAndIPTCFields();
  // An existing table keeps its columns even though CustomDBFields has just been rebuilt. A
  // changed field list reaches the table through RecreateMemTables, which drops it first.
  if (!SQLiteDatabase->TableExists("Files")) {
    QString lCustom;
    // Each entry ends with a comma and a blank, so the text fits between Title2 and Link, and the
    // statement stays valid with no custom fields at all.
    for (int i = 0; i < CustomDBFields.Count(); ++i)
      lCustom += QuotedDBFieldName(CustomDBFields.Items(i)->DBFieldName) + QStringLiteral(" CHARACTER(250), ");
    SQLiteDatabase->ExecSQL(U8(
        QStringLiteral("CREATE TABLE Files (ID INTEGER PRIMARY KEY, SortID INTEGER, Folder TEXT, FullFilename TEXT, "
                       "FileName TEXT, Size INTEGER, Modified FLOAT, FileType TEXT, Selected BOOLEAN, "
                       "ReadOnly BOOLEAN, IsImage BOOLEAN, Rotation INTEGER, Height INTEGER, Width INTEGER, "
                       "Pixels INTEGER, ImageAge FLOAT, TNCropLeft INTEGER DEFAULT 0, TNCropRight INTEGER DEFAULT 0, "
                       "TNCropTop INTEGER DEFAULT 0, TNCropBottom INTEGER DEFAULT 0, ImageCropLeft INTEGER DEFAULT 0, "
                       "ImageCropTop INTEGER DEFAULT 0, ImageCropRight INTEGER DEFAULT 0, "
                       "ImageCropBottom INTEGER DEFAULT 0, Title1 TEXT, Title2 TEXT, ")
        + lCustom
        + QStringLiteral("Link TEXT, JPEGComment TEXT, SortString TEXT, SortFloat FLOAT, SortInteger INTEGER)")));
  }
  if (!SQLiteDatabase->TableExists("Folders")) {
    SQLiteDatabase->ExecSQL(
        "CREATE TABLE Folders (ID INTEGER PRIMARY KEY AUTOINCREMENT, Folder TEXT, FolderName TEXT, Modified FLOAT, "
        "Age FLOAT, Selected INTEGER, FolderTitle TEXT, FolderTitleSort TEXT, SortID INTEGER, StyleFileName TEXT, "
        "DefaultImageFilename TEXT, SortType INTEGER, SortReversed INTEGER DEFAULT 0, FoldersSortType INTEGER, "
        "FoldersSortReversed INTEGER DEFAULT 0)");
    // Folder ids then start above every picture id and are never reused.
    SQLiteDatabase->ExecSQL("INSERT INTO Folders (ID) VALUES (100000000)");
    // AUTOINCREMENT remembers the highest id even after its row is deleted, so the first real
    // folder gets 100000001.
    SQLiteDatabase->ExecSQL("DELETE FROM Folders;");
  }
}

void TDataModIE::DropMemoryTables()
{
  for (const char *lSQL : {"DROP TABLE IF EXISTS Files;", "DROP TABLE IF EXISTS Folders;"}) {
    // Each table has its own try, so a failure on Files does not keep Folders from being dropped.
    try {
      SQLiteDatabase->ExecSQL(lSQL);
    } catch (const std::exception &) {
    }
  }
}

void TDataModIE::RecreateMemTables()
{
  DropMemoryTables();
  CreateIEMemTables();
}

void TDataModIE::ClearIEMemtables()
{
  // Empties the tables but keeps their columns. Folder ids continue from the last one used,
  // whereas dropping the table makes them start over.
  SQLiteDatabase->ExecSQL("DELETE FROM Folders;");
  SQLiteDatabase->ExecSQL("DELETE FROM Files;");
}

void TDataModIE::Create_MemoryTable_EmailImages()
{
  // Repeated calls leave an existing table and its rows alone. DropMemoryTables does not touch
  // this table, so it also survives RecreateMemTables.
  SQLiteDatabase->ExecSQL("CREATE TABLE IF NOT EXISTS EmailFiles (ID INTEGER PRIMARY KEY, Folder TEXT, "
                          "FileName TEXT, FullFilename TEXT, Size INTEGER, Rotation INTEGER, Height INTEGER, "
                          "Width INTEGER)");
}

void TDataModIE::GetEXIFFieldNames(QStringList &aList) const
{
  aList = CustomDBFields.TagNames({dbftExif, dbftExifMaker});
}

void TDataModIE::GetIPTCFieldNames(QStringList &aList) const
{
  aList = CustomDBFields.TagNames({dbftIPTC});
}

bool TDataModIE::IPTCUsed() const
{
  // IPTC data counts as used when a title or the link is stored there, or when at least one custom
  // column shows it.
  return AnyTitlesStoredInIPTC() || CustomDBFields.HasKind(dbftIPTC);
}

bool TDataModIE::AnyTitlesStoredInIPTC()
{
  // A range test that depends on the order of the enumerators: an IPTC storage added later has to
  // lie between these two.
  const auto lIPTC = [](TTitleStorage s) { return s >= tsIPTCCaption && s <= tsIPTCSource; };
  return lIPTC(Settings.Title1Storage) || lIPTC(Settings.Title2Storage) || lIPTC(Settings.LinkStorage);
}

int TitleStorageDataSet(TTitleStorage aStorage)
{
  // For example, tsIPTCHeadline gives 105. A storage outside the three IPTC ones gives -1, which
  // callers have to tell apart from a data set number.
  switch (aStorage) {
  case tsIPTCCaption: return 120;
  case tsIPTCHeadline: return 105;
  case tsIPTCSource: return 115;
  default: return -1;
  }
}
