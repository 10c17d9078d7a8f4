// Delimited-text export and import of the image database on a real
// database file; Python's csv module checks what we write.

#include "DatabaseFixture.h"
#include "database/DBExport.h"
#include "database/DBImport.h"

#include <QDir>
#include <QProcess>

namespace {

TDelimitedTextFormat Format(const QString &aField, const QString &aText, bool aEscaped)
{
  // All three members are set, so a case never leans on the struct's defaults. An empty aText
  // makes the fields go out bare.
  TDelimitedTextFormat f;
  f.FieldDelimiter = aField;
  f.TextDelimiter = aText;
  f.Escaped = aEscaped;
  return f;
}

const QString Q = QStringLiteral("\"");
const QString C = QStringLiteral(",");
const QString TAB = QStringLiteral("\t");

} // namespace

TEST(DBTextFormat, FieldEncoding)
{
  // The value is trimmed first: the blanks and breaks around "x y" go, the blank inside stays.
  // Escaping comes before the text delimiter is doubled, so a"b becomes a\"b and then a\""b.
  // Reading undoes the two steps in reverse, which is why both sides must keep this order.
  const struct {
    QString Value;
    TDelimitedTextFormat Format;
    QString Encoded;
  } kCases[] = {
      {"abc", Format(C, Q, false), "\"abc\""},
      {"a\"b", Format(C, Q, false), "\"a\"\"b\""},
      {"a\"b", Format(C, Q, true), "\"a\\\"\"b\""},
      {"abc", Format(C, "", false), "abc"},
      {" \t x y \r\n", Format(C, Q, false), "\"x y\""},
      {"a\tb\nc\x01\\d\a\b\v\f\re", Format(C, "", true), "a\\tb\\nc\\x01\\\\d\\a\\b\\v\\f\\re"},
      {"it's", Format(C, "'", false), "'it''s'"},
  };
  for (const auto &c : kCases) {
    // Every case uses the comma between fields, so the line below can join two copies with C. The
    // pair shows that the first copy ends where it should and the second starts cleanly.
    EXPECT_EQ(EncodeField(c.Value, c.Format), c.Encoded) << c.Value.toStdString();
    // What we write splits back into the trimmed value.
    EXPECT_EQ(SplitLine(c.Encoded + C + c.Encoded, c.Format), QStringList({TrimControl(c.Value), TrimControl(c.Value)}))
        << c.Value.toStdString();
  }
  // \q is no known escape and \x4 has one hex digit where the encoder writes two, as in \x01. Both
  // come back unchanged instead of being dropped or half decoded.
  EXPECT_EQ(UnescapeText(QStringLiteral("\\q\\x4")), QStringLiteral("\\q\\x4")); // unknown escapes stay
}

TEST(DBTextFormat, LineSplitting)
{
  // White space around a field is skipped, but between two commas an empty field survives: "a,,b"
  // gives three fields. A delimiter at the end of the line adds no empty field, so "a," gives one.
  // A delimiter may be longer than one character, as ";;" shows, and a comma inside an enclosed
  // field does not split it.
  const struct {
    QString Line;
    TDelimitedTextFormat Format;
    QStringList Fields;
  } kCases[] = {
      {"\"a,b\",c", Format(C, Q, false), {"a,b", "c"}},
      {"a,,b", Format(C, Q, false), {"a", "", "b"}},
      {"a\t\tb", Format(TAB, Q, false), {"a", "b"}}, // the TAB after an empty field is white space
      {"a;;  b;;c", Format(";;", Q, false), {"a", "b", "c"}},
      {"\"x\"\"y\"  ,  \"z", Format(C, Q, false), {"x\"y", "z"}}, // no closing delimiter: to the end
      {"a,", Format(C, Q, false), {"a"}},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(SplitLine(c.Line, c.Format), c.Fields) << c.Line.toStdString();
}

TEST(DBTextFormat, LineReaderSkipsBlankLinesAndKeepsTheLastOne)
{
  // The text mixes CRLF and LF. White space before a line is dropped, so "\t two" is read as "two"
  // and the blank-only first line vanishes. In the fifth record the doubled quote does not close
  // the field, so the break after it belongs to the value. The last record has neither a closing
  // quote nor a line break and must still be returned.
  TDelimitedLineReader r(QStringLiteral("  \r\none\r\n\r\n\t two\n\"a\"\"\nb\",\r\n \"c\nd\"\nlast, e\"f\n\"g"),
                         TDelimitedTextFormat());
  QStringList lLines;
  QString l;
  while (r.NextLine(l))
    lLines << l;
  // Breaks inside enclosed fields stay; a delimiter inside a plain field does not enclose.
  EXPECT_EQ(lLines, (QStringList{"one", "two", "\"a\"\"\nb\",", "\"c\nd\"", "last, e\"f", "\"g"}));
}

// Holds three pictures and one folder, picked to be awkward: /g2 shares its first letters with /g,
// /g/sub lies below it, and the titles hold quotes, a comma, a line break and letters outside
// ASCII.
class DBTextTest : public DatabaseTest {
protected:
  // Also called by the round-trip test after it has emptied the tables. Folders has Folder as its
  // primary key, so the plain INSERT below would fail if the row for /g were still there.
  void SetUp() override
  {
    Open();
    Row(QStringLiteral("/g/a.jpg"), QStringLiteral("abc"));
    Row(QStringLiteral("/g2/b.jpg"), QStringLiteral("say \"hi\", then go"));
    Row(QStringLiteral("/g/sub/c.jpg"), QStringLiteral("Ærø\nline two"));
    // Gives a.jpg values that differ from the column defaults the other two rows keep, so a column
    // lost or shifted on the way shows up in a comparison.
    Db().ExecSQL("UPDATE Files SET Selected=0, Rotation=9000, MoviePosterFrameTime=1.5 WHERE FullFilename='/g/a.jpg';");
    Db().ExecSQL("INSERT INTO Folders (Folder, Title, Selected, SortType, StyleFileName) "
                 "VALUES('/g', 'Folder, \"one\"', 0, 3, 'dark.kls');");
  }
  void Row(const QString &aName, const QString &aTitle)
  {
    // The name and title go in as bound parameters, so quotes and line breaks need no escaping in
    // the SQL. They must be set before the statement that names them runs.
    AddParam(Db(), "N", aName);
    AddParam(Db(), "T", aTitle);
    Db().ExecSQL("INSERT INTO Files (FullFilename, Title1) VALUES(:N, :T);");
  }
  TDBExportOptions Export(TDBDataTable aTable, const QStringList &aFields)
  {
    TDBExportOptions o;
    o.Table = aTable;
    o.Fields = aFields;
    // ImportBack reads this same file name. A test can therefore also write its own text to
    // export.txt and import that, without exporting first.
    o.FileName = Temp.File(QStringLiteral("export.txt"));
    return o;
  }
  QString Dump(const char *aSQL)
  {
    // Makes one text line per row with the cells joined by a bar, so whole tables compare as one
    // string. SQLite promises no row order without ORDER BY, so a query over several rows has to
    // sort.
    QStringList r;
    TSQLiteQuery q = Db().Query(aSQL);
    for (; !q.Eof(); q.Next()) {
      QStringList lRow;
      for (int i = 0; i < q.ColumnCount(); ++i)
        lRow << FieldText(q, i); // NULL and empty text mean the same to the program
      r << lRow.join(QLatin1Char('|'));
    }
    return r.join(QLatin1Char('\n'));
  }
  // Reads the file, maps its columns by its header, and imports every row.
  void ImportBack(TDBDataTable aTable, const TDelimitedTextFormat &aFormat, int *aStartRow = nullptr)
  {
    const TDBImportData lData = ReadImportFile(Temp.File(QStringLiteral("export.txt")), aFormat);
    TDBImportRun lRun;
    lRun.Table = aTable;
    // Matching the header to the table's field names also sets StartFromRow: with a header in row
    // 1 it becomes 2, so the header is not imported as data. This has to happen before the
    // importer gets lRun.
    lRun.ColumnNames = AutoSetFieldNames(lData, ImportTableFieldNames(Db(), aTable), lRun.StartFromRow);
    if (aStartRow)
      *aStartRow = lRun.StartFromRow;
    TDBImporter(*Module).ImportDataIntoDatabase(lData, lRun);
  }
};

TEST_F(DBTextTest, ExportWritesHeaderAndRowsWithByteOrderMark)
{
  TDBExportOptions o = Export(ddtImages, {"Filename", "Title1"});
  // With AllData off the folder decides what is written. Subfolders are not asked for, so c.jpg in
  // /g/sub stays out.
  o.AllData = false;
  o.Folder = QStringLiteral("/g");
  ExportDatabaseData(Db(), o);
  // Compares raw bytes: the UTF-8 mark comes first, the header is enclosed like the data, and the
  // last line too ends in CRLF.
  EXPECT_EQ(TTempFolder::Read(o.FileName),
            QByteArray("\xEF\xBB\xBF\"Filename\",\"Title1\"\r\n\"/g/a.jpg\",\"abc\"\r\n"));
}

TEST_F(DBTextTest, FolderChoiceComparesWholePathComponents)
{
  // A slash at the end of the folder makes no difference, while upper and lower case do: /G finds
  // nothing.
  const struct {
    QString Folder;
    bool Subfolders;
    QStringList Included;
  } kCases[] = {
      {"/g", false, {"/g/a.jpg"}},
      {"/g/", false, {"/g/a.jpg"}},
      {"/g", true, {"/g/a.jpg", "/g/sub/c.jpg"}}, // never the sibling /g2
      {"/g/sub", true, {"/g/sub/c.jpg"}},
      {"/G", true, {}},
  };
  for (const auto &c : kCases) {
    TDBExportOptions o = Export(ddtImages, {"Filename"});
    o.AllData = false;
    o.Folder = c.Folder;
    o.IncludeSubfolders = c.Subfolders;
    o.Format.TextDelimiter.clear();
    ExportDatabaseData(Db(), o);
    // Drops the three bytes of the mark, then splits. "Filename\r\n/g/a.jpg\r\n" gives three
    // pieces, the last one empty, so the empty piece and the header are removed before comparing.
    // The rows are sorted because their order is not under test.
    QStringList lLines = QString::fromUtf8(TTempFolder::Read(o.FileName).mid(3)).split(QStringLiteral("\r\n"));
    lLines.removeAll(QString());
    lLines.removeFirst();
    lLines.sort();
    EXPECT_EQ(lLines, c.Included) << c.Folder.toStdString() << c.Subfolders;
  }
}

TEST_F(DBTextTest, ExportRefusals)
{
  // A file name of blanks counts as none. In the last case a valid field comes before the unknown
  // one, so each name has to be looked up, not just the first.
  const struct {
    TDBExportOptions Options;
    const char *Message;
  } kCases[] = {
      {Export(ddtImages, {}), "No fields selected."},
      {[this] {
         auto o = Export(ddtImages, {"Title1"});
         o.FileName = QStringLiteral("  ");
         return o;
       }(),
       "No export file name specified."},
      {Export(ddtImages, {"Title1", "Title1) FROM x; --"}), "Unknown field \"Title1) FROM x; --\"."},
  };
  for (const auto &c : kCases) {
    try {
      ExportDatabaseData(Db(), c.Options);
      ADD_FAILURE() << c.Message;
    } catch (const EKelnoException &e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}

TEST_F(DBTextTest, ExportReimportedMapsItsColumnsAndRoundTrips)
{
  for (bool lEscaped : {false, true}) {
    for (TDBDataTable lTable : {ddtImages, ddtFolders}) {
      const char *lSQL = lTable == ddtImages ? "SELECT * FROM Files ORDER BY 1;" : "SELECT * FROM Folders ORDER BY 1;";
      const QString lBefore = Dump(lSQL);
      // Exports every caption the table offers, since the SELECT * dumps compare every column.
      TDBExportOptions o = Export(lTable, ExportFieldCaptions(Db(), lTable));
      o.Format.Escaped = lEscaped;
      o.Format.FieldDelimiter = TAB;
      ExportDatabaseData(Db(), o);
      // Empties the tables so that the rows found later can only come from the file. Only one of
      // them is imported again, so the other stays empty until SetUp refills it.
      Module->EmptyTables(true, true, false);
      Dialogs.Push(mrYesToAll); // the pictures and folders do not exist here
      int lStartRow = 0;
      ImportBack(lTable, o.Format, &lStartRow);
      EXPECT_EQ(lStartRow, 2);
      EXPECT_EQ(Dump(lSQL), lBefore) << lTable << lEscaped;
      // Restore for the next round.
      Module->EmptyTables(true, true, false);
      SetUp();
    }
  }
}

TEST_F(DBTextTest, PythonCsvReadsOurExport)
{
  TDBExportOptions o = Export(ddtImages, {"Filename", "Title1", "Selected"});
  ExportDatabaseData(Db(), o);
  QProcess p;
  // The utf-8-sig codec takes off the byte order mark, which would otherwise stick to the first
  // header. newline='' leaves line breaks to the csv module, so the one inside a title survives.
  p.start(QStringLiteral("python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import csv,sys,json\n"
                          "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8-sig')))\n"
                          "print(json.dumps(rows))"),
           o.FileName});
  // Also false when python3 cannot be started, which ends the test here instead of comparing empty
  // output.
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QString lOut = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  EXPECT_EQ(lOut, QStringLiteral("[[\"Filename\", \"Title1\", \"Selected\"], [\"/g/a.jpg\", \"abc\", \"0\"], "
                                 "[\"/g2/b.jpg\", \"say \\\"hi\\\", then go\", \"1\"], "
                                 "[\"/g/sub/c.jpg\", \"\\u00c6r\\u00f8\\nline two\", \"1\"]]"));
}

TEST_F(DBTextTest, EmptyOrMissingCellsTakeTheColumnDefaults)
{
  const QString lFile =
      Temp.Write(QStringLiteral("export.txt"), "Filename,Selected,Title2\n/g/a.jpg,,t2\n/new.jpg,false,x\n");
  Dialogs.Push(mrYesToAll); // pictures that do not exist
  Dialogs.Push(mrYesToAll); // rows that exist
  ImportBack(ddtImages, Format(C, Q, false));
  // An existing picture is updated column by column: the empty Selected cell gives the default 1,
  // Title1 is not in the file and keeps abc, and Title2 becomes t2.
  EXPECT_EQ(Value(QStringLiteral("SELECT Selected || Title1 || Title2 FROM Files WHERE FullFilename='/g/a.jpg'")),
            QStringLiteral("1abct2"));
  // The word false is stored as 0. Title1 is left out of this query because the file gives none,
  // and a single NULL makes a whole || expression NULL.
  EXPECT_EQ(Value(QStringLiteral("SELECT Selected || Title2 FROM Files WHERE FullFilename='/new.jpg'")),
            QStringLiteral("0x"));
  EXPECT_EQ(Dialogs.Asked.size(), 2u);

  // Folders: the whole row is replaced, so what the file lacks is defaulted.
  Temp.Write(QStringLiteral("export.txt"), "Folder\tTitle\tSelected\n/g\tNew title\t\n");
  Dialogs.Push(mrYes);
  Dialogs.Push(mrYes);
  ImportBack(ddtFolders, Format(TAB, Q, false));
  // The row started with Selected 0, SortType 3 and dark.kls. The trailing TAB adds no third
  // field, so Selected is missing rather than empty and still becomes 1. SortType goes back to 1
  // and the style to nothing.
  EXPECT_EQ(Dump("SELECT Folder, Title, Selected, SortType, StyleFileName FROM Folders;"),
            QStringLiteral("/g|New title|1|1|"));
}

TEST_F(DBTextTest, YesToAllAndCancelOfTheOverwriteQuestions)
{
  // The pictures are really written to disk, so the question about missing files does not come up
  // and the only one left is about overwriting rows.
  QDir().mkpath(Temp.File(QStringLiteral("pics")));
  QStringList lNames;
  QByteArray lText = "Filename,Title1\n";
  for (int i = 0; i < 3; ++i) {
    lNames << Temp.Write(QStringLiteral("pics/%1.jpg").arg(i), "x");
    Row(lNames.back(), QStringLiteral("old"));
    lText += lNames.back().toUtf8() + ",new\n";
  }
  Temp.Write(QStringLiteral("export.txt"), lText);
  Dialogs.Push(mrYesToAll);
  ImportBack(ddtImages, Format(C, Q, false));
  // One answer covers all three existing rows.
  EXPECT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(Title1) FROM Files WHERE Title1='new'")),
            QStringLiteral("new,new,new"));

  // Cancelled at the second missing file: nothing of this run is kept.
  const QString lBefore = Dump("SELECT * FROM Files ORDER BY 1;");
  Temp.Write(QStringLiteral("export.txt"), "Filename,Title1\n/gone/1.jpg,x\n/gone/2.jpg,y\n");
  Dialogs.Asked.clear();
  // The first file is accepted before the second is cancelled, so a row already taken over has to
  // be undone for the dump to match.
  Dialogs.Push(mrYes);
  Dialogs.Push(mrCancel);
  try {
    ImportBack(ddtImages, Format(C, Q, false));
    ADD_FAILURE() << "no cancel";
  } catch (const EKelnoException &e) {
    EXPECT_STREQ(e.what(), "Data import cancelled by user.");
  }
  EXPECT_EQ(Dialogs.Asked.size(), 2u);
  EXPECT_EQ(Dump("SELECT * FROM Files ORDER BY 1;"), lBefore);
}

TEST_F(DBTextTest, ImportRefusesMissingKeyAndForeignColumns)
{
  // Built by hand rather than read from a file, so the columns can carry names that header
  // matching would not produce. No dialog answers are queued, as the refusal is due before any
  // question.
  TDBImportData lData;
  lData.Rows = {{"/g/a.jpg", "x"}};
  lData.ColumnCount = 2;
  // An empty column name means the column is not imported, so the key is missing in the first two
  // cases. The third has the key, but its other name is a piece of SQL and not a column.
  const struct {
    TDBDataTable Table;
    QStringList Columns;
    const char *Message;
  } kCases[] = {
      {ddtImages,
       {"", "Title1"},
       "Unable to import data. No Filename column type found. You should at least select the Filename column."},
      {ddtFolders,
       {"", "Title"},
       "Unable to import data. No Folder column type found. You should at least select the Folder column."},
      {ddtImages,
       {"Filename", "Title1=1, Selected"},
       "Unable to import data. Unknown column type \"Title1=1, Selected\"."},
  };
  for (const auto &c : kCases) {
    TDBImportRun lRun;
    lRun.Table = c.Table;
    lRun.ColumnNames = c.Columns;
    try {
      TDBImporter(*Module).ImportDataIntoDatabase(lData, lRun);
      ADD_FAILURE() << c.Message;
    } catch (const EKelnoException &e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
  // The row offered "x" for this picture, so abc shows that no refused run wrote anything.
  EXPECT_EQ(Value(QStringLiteral("SELECT Title1 FROM Files WHERE FullFilename='/g/a.jpg'")), QStringLiteral("abc"));
}
