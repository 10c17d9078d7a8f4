// Batch renames on real JPEG files and a real image database: the names a
// pattern gives, the checks before renaming, the three passes with their
// temporary names, and the records that follow their files.

#include "explorer/RenameFiles.h"
#include "database/DatabaseFixture.h"
#include "explorer/RenameNames.h"
#include "imaging/Bitmap32.h"
#include "imaging/JpegCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace {

class Rename : public DatabaseTest {
protected:
  Rename() { Open(); }

  QString Folder() const { return Temp.File(QStringLiteral("pictures")); }
  // A small JPEG whose pixels tell it apart (aSeed), with a record titled aTitle.
  QString Picture(const QString &aName, int aSeed, const QString &aTitle = QString())
  {
    // The folder is made on demand; mkpath also succeeds when it is already there, so repeated
    // calls are fine.
    QDir().mkpath(Folder());
    // The width carries the seed: seed 3 gives a picture 11 pixels wide. WidthOf can therefore
    // tell which content sits under a name after files have traded names.
    TBitmap32 b(8 + aSeed, 8);
    const QString lFile = QDir(Folder()).filePath(aName);
    EncodeJpeg(lFile, b, 80, TJpegMarkers());
    // Without a title no record is inserted, which gives a file on disk that the database knows
    // nothing about.
    if (!aTitle.isEmpty()) {
      AddParam(Db(), "f", lFile);
      AddParam(Db(), "t", aTitle);
      Db().ExecSQL("INSERT INTO Files (FullFilename, Title1) VALUES (:f, :t);");
    }
    return lFile;
  }
  // Reads the picture itself, so it follows the content and not the record. A missing file gives a
  // null QImage and a width of 0.
  int WidthOf(const QString &aName) const { return QImage(QDir(Folder()).filePath(aName)).width(); }
  // Looks the record up by its full path, so getting the old title under the new name shows that
  // the stored path was updated. The path is pasted into the SQL text, so names with an apostrophe
  // cannot be used here.
  QString TitleOf(const QString &aName)
  {
    return Value(
        QStringLiteral("SELECT Title1 FROM Files WHERE FullFilename='%1'").arg(QDir(Folder()).filePath(aName)));
  }
  // Sorting by QDir::Name is case sensitive, so expected lists put "Sea.jpg" in front of "a.jpg".
  // Files with a leading dot on Unix are not listed, as QDir::Hidden is not asked for.
  QStringList FilesOnDisk() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }

  // The two lists run in parallel: entry i of aNewNames is for entry i of aNames, and an empty
  // string means that row gets no new name.
  TRenameRows Rows(const QStringList &aNames, const QStringList &aNewNames) const
  {
    return TRenameRows{Folder(), aNames, aNewNames};
  }
  // The pattern's names for files in this order.
  QStringList PatternNames(const QString &aPattern, const QStringList &aNames)
  {
    // The counter follows the position in aNames, not the alphabet: passing 3.jpg, 2.jpg, 1.jpg
    // gives 3.jpg the name 1.jpg.
    TRenameInput lInput;
    lInput.Simple = false;
    lInput.Recipe.DoRenameFiles = true;
    lInput.Recipe.FileName = aPattern;
    QStringList lFull, lNew;
    for (const QString &n : aNames)
      lFull << QDir(Folder()).filePath(n);
    BuildNewNames(lInput, lFull, lNew);
    return lNew;
  }
};

// Makes paths to files that do not exist. That is enough for patterns that take nothing from the
// file's content.
QStringList Files(int aCount)
{
  QStringList l;
  for (int i = 0; i < aCount; ++i)
    l << QStringLiteral("/p/x%1.JPG").arg(i);
  return l;
}

} // namespace

// Without a digits value the counter is padded to the width of the row count: 12 rows give 01, 100
// rows give 001, 9 rows give 9. An explicit digits=2 pads row 4 of 100 to 05 but does not cut row
// 99, which stays 100. A start that is no number counts from 1, so row 1 gets 2.
TEST(RenameNames, CounterDigitsFollowTheRowCount)
{
  const struct {
    int Rows, Row;
    bool Simple;
    const char *Pattern, *Expected;
  } kCases[] = {
      {12, 0, true, "", "NewName_01.JPG"},
      {12, 11, true, "", "NewName_12.JPG"},
      {100, 0, true, "", "NewName_001.JPG"},
      {9, 8, true, "", "NewName_9.JPG"},
      {100, 99, false, "a<counter digits=2>.<extension>", "a100.JPG"},
      {100, 4, false, "a<counter digits=2>.<extension>", "a05.JPG"},
      {3, 0, false, "<Counter start=5 digits=4>.<extension>", "0005.JPG"},
      {3, 1, false, "<counter start=x>.<extension>", "2.JPG"},
      {3, 2, false, "<counter>_<counter>.<extension>", "3_3.JPG"},
  };
  for (const auto &c : kCases) {
    TRenameInput lInput;
    lInput.Simple = c.Simple;
    lInput.Recipe.DoRenameFiles = true;
    lInput.Recipe.FileName = QLatin1String(c.Pattern);
    // The row count goes in at construction because the counter width depends on the whole batch;
    // NewName then takes a row counted from zero.
    const TRenameNames lNames(lInput, c.Rows);
    EXPECT_EQ(lNames.NewName(c.Row, Files(c.Rows)[c.Row]), QLatin1String(c.Expected)) << c.Pattern;
  }
}

// Where an argument is not usable the pattern still gives a name: an unknown field becomes empty
// text and maxlength=x does not shorten. Setting the case reaches the extension too, and the
// options other than coTitle give lower case.
TEST(RenameNames, PatternsStringEditsWebSafeAndCase)
{
  const struct {
    const char *Pattern;
    bool Edit, WebSafe, SetCase;
    TCaseOption Case;
    const char *Expected;
  } kCases[] = {
      {"<filename>-<foldername>.<extension>", false, false, false, coLower, "Beach Day-Trip.JPG"},
      {"<kelno field=Title1 maxlength=5>.<extension>", false, false, false, coLower, "Sunse.JPG"},
      {"<kelno field=Link>|<kelno field=nothing>.<extension>", false, false, false, coLower,
       "<kelno field=title1>|.JPG"},
      {"<kelno field=title2 maxlength=x>.<extension>", false, false, false, coLower, "Sunset at sea.JPG"},
      {"<filename>.<extension>", true, false, false, coLower, "Beach_night.JPG"},
      {"<filename>.<extension>", false, true, false, coLower, "Beach_Day.JPG"},
      {"<filename>.<extension>", false, false, true, coTitle, "Beach day.jpg"},
      {"<filename>.<extension>", false, false, true, coUpper, "beach day.jpg"},
      {"<filename>.<extension>", false, false, true, coTitleWord, "beach day.jpg"},
  };
  for (const auto &c : kCases) {
    TRenameInput lInput;
    lInput.Simple = false;
    lInput.FolderName = QStringLiteral("Trip");
    // The callback stands between the name builder and the database, so the title tags can be
    // tested without any record.
    lInput.Titles = [](const QString &, QString &aTitle1, QString &aTitle2, QString &aLink) {
      aTitle1 = aTitle2 = QStringLiteral("Sunset at sea");
      // A value holding a tag of its own kind stays as it is.
      aLink = QStringLiteral("<kelno field=title1>");
    };
    TRenameRecipe &r = lInput.Recipe;
    r.DoRenameFiles = true;
    r.FileName = QLatin1String(c.Pattern);
    // With edits on, the deletion comes first: "Beach Day" loses its space and becomes "BeachDay",
    // then "day" is found regardless of case and replaced, giving "Beach_night".
    r.DoStringEdit = c.Edit;
    r.StringDelete = QStringLiteral(" ");
    r.StringReplace = QStringLiteral("day");
    r.StringReplaceWith = QStringLiteral("_night");
    r.MakeWebSafe = c.WebSafe;
    r.DoSetCase = c.SetCase;
    r.CaseOption = c.Case;
    EXPECT_EQ(TRenameNames(lInput, 1).NewName(0, QStringLiteral("/p/Trip/Beach Day.JPG")), QLatin1String(c.Expected))
        << c.Pattern;
  }
  // Only string edits: they start from the old name.
  TRenameInput lInput;
  lInput.Simple = false;
  lInput.Recipe.DoStringEdit = true;
  // The search text is lower case while the file has ".JPG", so the match ignores case. It also
  // shows that edits reach the extension.
  lInput.Recipe.StringReplace = QStringLiteral(".jpg");
  lInput.Recipe.StringReplaceWith = QStringLiteral(".jpeg");
  EXPECT_EQ(TRenameNames(lInput, 1).NewName(0, QStringLiteral("/p/a.JPG")), QStringLiteral("a.jpeg"));
  // With no action left on, the result is empty, which means no new name rather than the old name
  // repeated.
  lInput.Recipe.DoStringEdit = false;
  EXPECT_EQ(TRenameNames(lInput, 1).NewName(0, QStringLiteral("/p/a.JPG")), QString());
}

// Names are shortened to 250 characters, extension included. The second argument is the counter's
// position counted from 1, with 0 for none.
TEST(RenameNames, LongNamesLoseTheirExcessInFrontOfCounterOrExtension)
{
  const QString lLong(300, QLatin1Char('x'));
  // 300 x's and "1.jpg" make 305 characters, so 55 x's go from in front of the counter at position
  // 301, and the counter that keeps names apart survives.
  EXPECT_EQ(LimitNameLength(lLong + QStringLiteral("1.jpg"), 301), QString(245, u'x') + QStringLiteral("1.jpg"));
  // Here the 306 characters are 56 too many, but there is just one character in front of position
  // 2. The cut moves to the end of the stem, so "ab" and 244 x's stay before ".jpg".
  EXPECT_EQ(LimitNameLength(QStringLiteral("ab") + lLong + QStringLiteral(".jpg"), 2),
            QStringLiteral("ab") + QString(244, u'x') + QStringLiteral(".jpg"));
  // With neither a counter nor an extension to cut in front of, the 300 characters stay.
  EXPECT_EQ(LimitNameLength(lLong, 0), lLong);
  EXPECT_EQ(LimitNameLength(QStringLiteral("a.jpg"), 0), QStringLiteral("a.jpg"));
  EXPECT_EQ(AddCounterToPattern(QStringLiteral("NewName_.<extension>")),
            QStringLiteral("NewName_<counter>.<extension>"));
}

TEST_F(Rename, MetadataTagsReadTheFile)
{
  // The tags are written by an external program, so the test is skipped where that program is not
  // installed.
  if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
    GTEST_SKIP() << "exiftool is missing";
  const QString lFile = Picture(QStringLiteral("a.jpg"), 0);
  QProcess p;
  p.start(QStringLiteral("exiftool"),
          {QStringLiteral("-overwrite_original"), QStringLiteral("-Model=Cam 7"),
           QStringLiteral("-Comment=Hello world"), QStringLiteral("-DateTimeOriginal=2021:03:04 05:06:07"),
           QStringLiteral("-IPTC:Headline=Big <iptc field=Headline> sky"), lFile});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  // maxlength applies to the tag's value and not to the whole name: "Hello world" becomes "Hello"
  // and the rest of the pattern follows in full.
  EXPECT_EQ(PatternNames(QStringLiteral("<JpegComment maxlength=5>_<exif field=Model>.<extension>"), {"a.jpg"}),
            QStringList{"Hello_Cam 7.jpg"});
  // In this format "mm" is the month, unlike in Qt's own date formats: the result has 03 from the
  // date and not 06 from the time.
  EXPECT_EQ(PatternNames(QStringLiteral("<exif field=DateTimeOriginal format=\"yyyy-mm-dd\">.<extension>"), {"a.jpg"}),
            QStringList{"2021-03-04.jpg"});
  // Characters a file name cannot hold go; a value holding its own tag ends.
  EXPECT_EQ(PatternNames(QStringLiteral("<iptc field=Headline>.<extension>"), {"a.jpg"}),
            QStringList{"Big iptc field=Headline sky.jpg"});
}

// A made name that starts with a dot would be a hidden file the explorer no
// longer shows: the leading dots go from the part before the extension, and
// a name with nothing left there leaves its file as it is, saying why.
TEST_F(Rename, LeadingDotsGoFromTheStemAndAnEmptyStemLeavesTheFile)
{
  QDir().mkpath(Folder());
  // The comments show the steps on unfit text: "../../evil\nline2" loses its slashes and leading
  // dots, and the line break becomes a space. A comment of dots alone ends like a missing one,
  // with nothing in front of the extension.
  const struct {
    const char *File, *Comment; // nullptr: no comment
    const char *Name;           // the new name, "" for none
  } kCases[] = {
      {"a.jpg", "../../evil\nline2", "evil line2.jpg"},
      {"b.jpg", ".hidden", "hidden.jpg"},
      {"c.jpg", nullptr, ""},
      {"d.jpg", "...", ""},
      {"e.jpg", "Sea", "Sea.jpg"},
  };
  QStringList lFiles;
  for (const auto &c : kCases) {
    // A fresh marker set per file keeps one file's comment from being written into the next.
    TJpegMarkers lMarkers;
    if (c.Comment)
      lMarkers.Comments << QByteArray(c.Comment);
    lFiles << QDir(Folder()).filePath(QLatin1String(c.File));
    EncodeJpeg(lFiles.last(), TBitmap32(8, 8), 80, lMarkers);
  }
  TRenameInput lInput;
  lInput.Simple = false;
  lInput.Recipe.DoRenameFiles = true;
  lInput.Recipe.FileName = QStringLiteral("<JpegComment>.<extension>");
  QStringList lNew, lErrors;
  BuildNewNames(lInput, lFiles, lNew, &lErrors);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto &c = kCases[i];
    SCOPED_TRACE(c.File);
    EXPECT_EQ(lNew[i], QLatin1String(c.Name));
    // The error list has an entry for each file, in the same order as the names. The message is
    // expected exactly where the new name is empty.
    EXPECT_EQ(lErrors[i].startsWith(QLatin1String("Left as it is: \"")), !*c.Name) << lErrors[i].toStdString();
  }
  // The simple prefix is subject to the same rule about leading dots: "..hidden_" and counter 1
  // give "hidden_1.jpg".
  lInput.Simple = true;
  lInput.SimplePrefix = QStringLiteral("..hidden_");
  BuildNewNames(lInput, {lFiles[0]}, lNew);
  EXPECT_EQ(lNew, QStringList{QStringLiteral("hidden_1.jpg")});

  // The rows left as they are clash with no other, and renaming passes them by.
  TRenameRows lRows = Rows({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}, {"", "", "", "", "Sea.jpg"});
  // One answer is enough, as the four empty names raise no question and the confirmation is the
  // one dialog expected.
  Dialogs.Push(mrYes);
  ASSERT_EQ(CheckNewNames(lRows, true, true, lInput.Recipe.FileName), rcProceed);
  EXPECT_TRUE(RenameFileRows(lRows, Module.get()));
  EXPECT_EQ(FilesOnDisk(), (QStringList{"Sea.jpg", "a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  // A new name taken by a file left as it is is refused before anything moves.
  Dialogs.Asked.clear();
  Dialogs.Push(mrOk);
  // c.jpg is part of the batch, but its empty new name means it will not move away, so its name is
  // not free for Sea.jpg.
  lRows = Rows({"Sea.jpg", "c.jpg"}, {"c.jpg", ""});
  EXPECT_EQ(CheckNewNames(lRows, false, true, QString()), rcStop);
  ASSERT_FALSE(Dialogs.Asked.empty());
  EXPECT_EQ(Dialogs.Asked[0].Msg,
            QStringLiteral("Cannot rename files. %1 already exists.").arg(QDir(Folder()).filePath("c.jpg")));
  EXPECT_EQ(FilesOnDisk(), (QStringList{"Sea.jpg", "a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

// Runs CheckNewNames over bad and good batches and compares the result, the start of the first
// message and the number of dialogs. Nothing may be renamed by the checks, which the listing at
// the end confirms.
TEST_F(Rename, ChecksRefuseBadNamesAndAskOnce)
{
  Picture(QStringLiteral("a.jpg"), 0);
  Picture(QStringLiteral("b.jpg"), 1);
  // On disk but not in the batch, so its name stays taken. By contrast, trading a.jpg and b.jpg
  // within the batch is no clash and gets as far as the confirmation.
  Picture(QStringLiteral("other.jpg"), 2);
  const QStringList lOld = {"a.jpg", "b.jpg"};
  const struct {
    bool Advanced, Action;
    const char *Pattern;
    QStringList NewNames;
    // The answers are used up in order, and their number is also the number of dialogs expected.
    // Changing the extension to png takes two: OK to the warning, then Yes to the confirmation.
    std::vector<int> Answers;
    TRenameCheck Result;
    const char *FirstMessage;
  } kCases[] = {
      {true, false, "x.<extension>", {"1.jpg", "2.jpg"}, {mrOk}, rcStop, "No action selected."},
      {true,
       true,
       "NewName_.<extension>",
       {"NewName_.jpg", "NewName_.jpg"},
       {mrYes},
       rcPatternChanged,
       "Cannot rename files. Some"},
      {true,
       true,
       "NewName_.<extension>",
       {"NewName_.jpg", "NewName_.jpg"},
       {mrNo},
       rcStop,
       "Cannot rename files. Some"},
      {true,
       true,
       "x<counter>",
       {"x1", "x2"},
       {mrOk},
       rcStop,
       "Cannot rename files. Filenames contain no file extension."},
      {true, true, "x<counter>.png", {"x1.png", "x2.png"}, {mrCancel}, rcStop, "You are modifying"},
      {true, true, "x<counter>.png", {"x1.png", "x2.png"}, {mrOk, mrYes}, rcProceed, "You are modifying"},
      {false,
       false,
       "",
       {"a\"1.jpg", "2.jpg"},
       {mrOk},
       rcStop,
       "Cannot rename files. A filename cannot contain the following characters: \\/:;*%?\"<>|"},
      {false, false, "", {"other.jpg", "2.jpg"}, {mrOk}, rcStop, "Cannot rename files. "},
      {false, false, "", {"b.jpg", "a.jpg"}, {mrNo}, rcStop, "Are you sure you want to rename 2 files?"},
      // Only the files that get another name count.
      {false, false, "", {"a.jpg", "c.jpg"}, {mrNo}, rcStop, "Are you sure you want to rename 1 file?"},
      {false, false, "", {"A.jpg", ""}, {mrNo}, rcStop, "Are you sure you want to rename 1 file?"},
      {true,
       true,
       "<counter>.<EXTENSION>",
       {"1.jpg", "2.jpg"},
       {mrYes},
       rcProceed,
       "Are you sure you want to rename 2 files?"},
  };
  for (const auto &c : kCases) {
    Dialogs.Asked.clear();
    for (int a : c.Answers)
      Dialogs.Push(a);
    // Accepting the offered counter rewrites this setting, so it is put back to the row's pattern
    // on each pass.
    Settings.RenameFileName = QLatin1String(c.Pattern);
    EXPECT_EQ(CheckNewNames(Rows(lOld, c.NewNames), c.Advanced, c.Action, QLatin1String(c.Pattern)), c.Result)
        << c.Pattern;
    ASSERT_FALSE(Dialogs.Asked.empty()) << c.Pattern;
    EXPECT_TRUE(Dialogs.Asked[0].Msg.startsWith(QLatin1String(c.FirstMessage))) << Dialogs.Asked[0].Msg.toStdString();
    EXPECT_EQ(Dialogs.Asked.size(), c.Answers.size()) << c.Pattern;
  }
  // Yes to the counter put it in front of the pattern's extension.
  Dialogs.Push(mrYes);
  // The loop's last pass left "<counter>.<EXTENSION>" in the setting, so the value checked next
  // must come from the pattern passed here.
  CheckNewNames(Rows(lOld, {"n.jpg", "n.jpg"}), true, true, QStringLiteral("NewName_.<extension>"));
  EXPECT_EQ(Settings.RenameFileName, QStringLiteral("NewName_<counter>.<extension>"));
  EXPECT_EQ(FilesOnDisk(), (QStringList{"a.jpg", "b.jpg", "other.jpg"}));
}

// Follows pictures and records through two batches, the second of which trades names. The picture
// that began as c.jpg, 11 wide and titled C, becomes 3.jpg and then 1.jpg, while a.jpg ends as
// 3.jpg.
TEST_F(Rename, SwapsGoThroughOneTemporaryNameAndRecordsFollow)
{
  Picture(QStringLiteral("a.jpg"), 1, QStringLiteral("A"));
  Picture(QStringLiteral("b.jpg"), 2, QStringLiteral("B"));
  Picture(QStringLiteral("c.jpg"), 3, QStringLiteral("C"));
  TRenameRows lRows =
      Rows({"a.jpg", "b.jpg", "c.jpg"}, PatternNames("<counter>.<extension>", {"a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_EQ(lRows.NewNames, (QStringList{"1.jpg", "2.jpg", "3.jpg"}));
  EXPECT_TRUE(RenameFileRows(lRows, Module.get()));
  EXPECT_EQ(FilesOnDisk(), (QStringList{"1.jpg", "2.jpg", "3.jpg"}));
  EXPECT_EQ(TitleOf("1.jpg"), "A");

  // Shown as 3, 2, 1: 3.jpg waits under a temporary name, 2.jpg stays, 1.jpg becomes 3.jpg.
  lRows = Rows({"3.jpg", "2.jpg", "1.jpg"}, PatternNames("<counter>.<extension>", {"3.jpg", "2.jpg", "1.jpg"}));
  QStringList lShown;
  TRenameEvents lEvents;
  // Records the calls as "row name". The expected list holds the temporary name alone: neither row
  // 2's direct rename nor row 0's final name is reported through this event.
  lEvents.RowRenamed = [&](int aRow, const QString &aName) { lShown << QStringLiteral("%1 %2").arg(aRow).arg(aName); };
  EXPECT_TRUE(RenameFileRows(lRows, Module.get(), lEvents));
  EXPECT_EQ(lShown, QStringList{"0 3[2].jpg"});
  EXPECT_EQ(FilesOnDisk(), (QStringList{"1.jpg", "2.jpg", "3.jpg"}));
  EXPECT_EQ(WidthOf("1.jpg"), 8 + 3);
  EXPECT_EQ(WidthOf("3.jpg"), 8 + 1);
  EXPECT_EQ(TitleOf("1.jpg"), "C");
  EXPECT_EQ(TitleOf("2.jpg"), "B");
  EXPECT_EQ(TitleOf("3.jpg"), "A");
  // Still three records after both batches: paths were changed in place, with no record added or
  // lost.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Files"), "3");
  EXPECT_TRUE(Dialogs.Asked.empty());
}

// The records could not follow: with a database that cannot be written
// nothing is renamed and that is said once; a record refused on the way
// takes its file back to its name.
TEST_F(Rename, FilesWhoseRecordsCannotFollowKeepTheirNames)
{
  Picture(QStringLiteral("a.jpg"), 1, QStringLiteral("A"));
  Picture(QStringLiteral("b.jpg"), 2, QStringLiteral("B"));
  // The path is kept before closing, because the same database is reopened twice: first read-only,
  // then writable again.
  const std::string lFile = U8(Settings.DatabaseFile);
  Db().Close();
  Db().Open(lFile, true);
  TRenameRows lRows = Rows({"a.jpg", "b.jpg"}, {"x.jpg", "y.jpg"});
  Dialogs.Push(mrOk);
  EXPECT_FALSE(RenameFileRows(lRows, Module.get()));
  // Two files were in the batch but one message appears, so the database is judged for the whole
  // batch and not per file.
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_TRUE(Dialogs.Asked[0].Msg.startsWith(QStringLiteral("No file was renamed: the image database \"%1\" cannot be "
                                                             "written (it is read-only)")
                                                  .arg(Settings.DatabaseFile)))
      << Dialogs.Asked[0].Msg.toStdString();
  EXPECT_EQ(FilesOnDisk(), (QStringList{"a.jpg", "b.jpg"}));

  Db().Close();
  Db().Open(lFile);
  // A temporary trigger belongs to the connection that made it, so it has to be created after the
  // database is reopened. It aborts updates of the record titled B alone, so that a.jpg can still
  // be renamed in the same batch.
  Db().ExecSQL("CREATE TEMP TRIGGER Refuse BEFORE UPDATE ON main.Files WHEN old.Title1 = 'B' BEGIN "
               "SELECT RAISE(ABORT, 'refused'); END;");
  lRows = Rows({"a.jpg", "b.jpg"}, {"x.jpg", "y.jpg"});
  Dialogs.Push(mrOk);
  RenameFileRows(lRows, Module.get());
  EXPECT_EQ(FilesOnDisk(), (QStringList{"b.jpg", "x.jpg"}));
  EXPECT_EQ(TitleOf("x.jpg"), "A");
  EXPECT_EQ(TitleOf("b.jpg"), "B");
  // The message from the read-only part is still in the list, so the new one is at index 1.
  ASSERT_EQ(Dialogs.Asked.size(), 2u);
  EXPECT_TRUE(Dialogs.Asked[1].Msg.contains(QStringLiteral("could not follow the new name")))
      << Dialogs.Asked[1].Msg.toStdString();
}

TEST_F(Rename, TemporaryNamesAreNoRowsNewNameAndCaseChangesGoThroughOne)
{
  Picture(QStringLiteral("a.jpg"), 1, QStringLiteral("A"));
  Picture(QStringLiteral("b.jpg"), 2, QStringLiteral("B"));
  Picture(QStringLiteral("Photo.JPG"), 3, QStringLiteral("P"));
  // Row 0 wants b.jpg, which row 1 still holds. Its temporary name would be a[2].jpg, but row 1
  // wants that as its new name, so a[3].jpg is used. Photo.JPG differs from its new name in case
  // alone and takes a temporary name too; a file system that ignores case would report the target
  // as existing.
  TRenameRows lRows = Rows({"a.jpg", "b.jpg", "Photo.JPG"}, {"b.jpg", "a[2].jpg", "photo.jpg"});
  QStringList lShown;
  TRenameEvents lEvents;
  lEvents.RowRenamed = [&](int aRow, const QString &aName) { lShown << QStringLiteral("%1 %2").arg(aRow).arg(aName); };
  EXPECT_TRUE(RenameFileRows(lRows, Module.get(), lEvents));
  EXPECT_EQ(lShown, (QStringList{"0 a[3].jpg", "2 Photo[2].JPG"}));
  EXPECT_EQ(FilesOnDisk(), (QStringList{"a[2].jpg", "b.jpg", "photo.jpg"}));
  EXPECT_EQ(TitleOf("b.jpg"), "A");
  EXPECT_EQ(TitleOf("a[2].jpg"), "B");
  EXPECT_EQ(TitleOf("photo.jpg"), "P");
  // RenameFileRows updates the rows it is given: after a complete run, Names holds the names now
  // on disk.
  EXPECT_EQ(lRows.Names, lRows.NewNames);
  EXPECT_TRUE(Dialogs.Asked.empty());
}

TEST_F(Rename, CancelKeepsWhatWasRenamedWithItsRecords)
{
  class TCancelAfter : public TDBProgress {
  public:
    // The counter is held by reference, since the progress object is owned by the code that
    // requests it while the test supplies the count from outside.
    explicit TCancelAfter(int &aLabels) : fLabels(aLabels) {}
    void SetLabel(const QString &) override { ++fLabels; }
    // Cancelling starts with the third label, which lets part of the batch through before the
    // stop.
    bool Cancelled() const override { return fLabels > 2; }

  private:
    int &fLabels;
  };
  int lLabels = 0;
  DataModuleHooks().Progress = [&](const TDBProgressRequest &) { return std::make_unique<TCancelAfter>(lLabels); };
  for (int i = 0; i < 4; ++i)
    Picture(QStringLiteral("p%1.jpg").arg(i), i, QStringLiteral("T%1").arg(i));
  // p0 waits under a temporary name (its new name is p1's), p1 and p2 go on, then Cancel.
  TRenameRows lRows = Rows({"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg"}, {"p1.jpg", "q1.jpg", "q2.jpg", "q3.jpg"});
  EXPECT_FALSE(RenameFileRows(lRows, Module.get()));
  // Cancelling does not undo anything: p0 keeps its temporary name, p1 and p2 keep their new ones
  // and p3 was not reached. The titles below show that the records match this state, including the
  // temporary path.
  EXPECT_EQ(FilesOnDisk(), (QStringList{"p0[2].jpg", "p3.jpg", "q1.jpg", "q2.jpg"}));
  EXPECT_EQ(TitleOf("p0[2].jpg"), "T0");
  EXPECT_EQ(TitleOf("q1.jpg"), "T1");
  EXPECT_EQ(TitleOf("q2.jpg"), "T2");
  EXPECT_EQ(TitleOf("p3.jpg"), "T3");
  // The work done so far must be committed on the way out; a transaction left open would hold the
  // renames of the records in limbo.
  EXPECT_FALSE(Db().InTransaction());
}

TEST_F(Rename, MissingFilesAndOutsideFilesStopWithTheirMessages)
{
  Picture(QStringLiteral("a.jpg"), 1, QStringLiteral("A"));
  Picture(QStringLiteral("b.jpg"), 2, QStringLiteral("B"));
  // The missing file is in the second row, yet a.jpg keeps its name as well: existence is checked
  // for the batch before the first file moves.
  TRenameRows lMissing = Rows({"a.jpg", "gone.jpg"}, {"x.jpg", "y.jpg"});
  Dialogs.Push(mrOk);
  EXPECT_FALSE(RenameFileRows(lMissing, Module.get()));
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Msg,
            QStringLiteral("Cannot rename %1. The file does not exist.").arg(QDir(Folder()).filePath("gone.jpg")));
  EXPECT_EQ(FilesOnDisk(), (QStringList{"a.jpg", "b.jpg"}));

  // A file that appeared under a new name after the checks: OK skips it, Cancel stops.
  Picture(QStringLiteral("x.jpg"), 3);
  Dialogs.Asked.clear();
  Dialogs.Push(mrOk);
  TRenameRows lRows = Rows({"a.jpg", "b.jpg"}, {"x.jpg", "y.jpg"});
  // A skipped row does not make the batch fail: a.jpg stays, b.jpg is still renamed and the result
  // is true.
  EXPECT_TRUE(RenameFileRows(lRows, Module.get()));
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_TRUE(Dialogs.Asked[0].Msg.startsWith(QLatin1String("Unable to rename \"")));
  EXPECT_EQ(FilesOnDisk(), (QStringList{"a.jpg", "x.jpg", "y.jpg"}));
  EXPECT_EQ(TitleOf("y.jpg"), "B");
  Dialogs.Push(mrCancel);
  lRows = Rows({"a.jpg", "y.jpg"}, {"x.jpg", "z.jpg"});
  // Cancel leaves through an exception instead of a false result. It comes at row 0, so y.jpg is
  // not renamed to z.jpg either.
  EXPECT_THROW(RenameFileRows(lRows, Module.get()), EKelnoException);
  EXPECT_EQ(FilesOnDisk(), (QStringList{"a.jpg", "x.jpg", "y.jpg"}));
  EXPECT_EQ(TitleOf("a.jpg"), "A");
}
