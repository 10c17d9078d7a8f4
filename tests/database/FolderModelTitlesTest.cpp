/*
 * Follows titles and links through saving, reading back and rebuilding. SaveTitles() takes picture
 * IDs and a filled panel; the tests then look in the model's tables by ID, in the database by
 * path, and in the picture file's IPTC data through exiv2. The storage settings decide whether a
 * JPEG's title goes to the file or to the database, so a test sets them before it saves. A new
 * Build() and LoadMemImageInfo() then show what is read back from the file.
 */
#include "FolderModelFixture.h"

#include <QRegularExpression>
#include <QStandardPaths>

class FolderModelTitlesTest : public FolderModelTest {
protected:
  // IDs holds the JPEGs at 0 to 2 and the PNG at 3, so mid(0, 3) means the JPEGs. Tests that build
  // again look the IDs up anew with IDOf().
  FolderModelTitlesTest()
  {
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg"})
      MakePicture(QLatin1String(n));
    MakePicture(QStringLiteral("d.png"), "PNG");
    NewModel();
    Build();
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg", "d.png"})
      IDs << IDOf(QLatin1String(n));
  }
  QString DBTitle(const QString &aName, const char *aColumn = "Title1")
  {
    Db().AddParamText("F", U8(Pic(aName)));
    return Value(QStringLiteral("SELECT %1 FROM Files WHERE FullFilename=:F").arg(QLatin1String(aColumn)));
  }
  QString ModelTitle(int32_t aID, const char *aColumn = "Title1")
  {
    return ModelValue(QStringLiteral("SELECT %1 FROM Files WHERE ID=%2").arg(QLatin1String(aColumn)).arg(aID));
  }
  static TImagePanel Panel(const QString &aTitle1, const QString &aTitle2 = QString(), const QString &aLink = QString())
  {
    TImagePanel p;
    p.Title1 = aTitle1;
    p.Title2 = aTitle2;
    p.Link = aLink;
    return p;
  }
  QList<int32_t> IDs;
};

TEST_F(FolderModelTitlesTest, CommonValuesOfSeveralPictures)
{
  TDataModIE &m = *Model;
  const QList<int32_t> lJpegs = IDs.mid(0, 3);
  for (int i = 0; i < 3; ++i)
    m.SaveTitles({IDs[i]}, Panel(i == 2 ? "sea" : "Sea", "shared", i == 0 ? "x" : ""));
  // Starting from "old" shows that fields without a common value are emptied, not skipped: the
  // link is "x" for a and empty for the others.
  TImagePanel p = Panel("old", "old", "old");
  m.GetMultiTitles(lJpegs, p);
  EXPECT_EQ(p.Title1, QString()); // Sea, Sea, sea differ in case
  EXPECT_EQ(p.Title2, QStringLiteral("shared"));
  EXPECT_EQ(p.Link, QString());
  // A save of one picture writes all its fields, so "shared" has to be given again or c would lose
  // it.
  m.SaveTitles({IDs[2]}, Panel("Sea", "shared"));
  m.GetMultiTitles(lJpegs, p);
  EXPECT_EQ(p.Title1, QStringLiteral("Sea"));
  m.GetMultiTitles({}, p);
  EXPECT_EQ(p.Title2, QString());
}

TEST_F(FolderModelTitlesTest, OnePictureSavesAllFieldsSeveralOnlyTheTickedOnes)
{
  TDataModIE &m = *Model;
  ASSERT_TRUE(m.LoadMemImageInfo(IDs[0], false));
  m.SaveTitles({IDs[0]}, Panel("One", "Two", "http://x"));
  EXPECT_EQ(DBTitle("a.jpg"), QStringLiteral("One"));
  EXPECT_EQ(DBTitle("a.jpg", "Link"), QStringLiteral("http://x"));
  EXPECT_EQ(m.MemImageInfo.Title2, QStringLiteral("Two")); // reloaded

  TImagePanel p = Panel("ignored", "Second");
  // With MultiFile set, the ticks choose the fields. Title1 is never ticked, so "ignored" must not
  // replace "One".
  p.MultiFile = true;
  m.SaveTitles(IDs.mid(0, 2), p); // nothing ticked: nothing saved
  EXPECT_EQ(ModelTitle(IDs[0], "Title2"), QStringLiteral("Two"));
  p.CheckedMultiTitle2 = true;
  m.SaveTitles(IDs.mid(0, 2), p);
  EXPECT_EQ(ModelTitle(IDs[0]), QStringLiteral("One"));
  EXPECT_EQ(ModelTitle(IDs[1], "Title2"), QStringLiteral("Second"));
  EXPECT_EQ(DBTitle("b.jpg", "Title2"), QStringLiteral("Second"));
  EXPECT_EQ(DBTitle("b.jpg"), QStringLiteral("<null>"));
  // With every field kept in the database no picture file is touched.
  EXPECT_TRUE(Exiv2Print(Pic("a.jpg"), "-pi").trimmed().isEmpty());
}

TEST_F(FolderModelTitlesTest, HeadlineStorageWritesDataset105)
{
  Settings.Title1Storage = tsIPTCHeadline;
  Settings.Title2Storage = tsKelnoDatabase;
  TDataModIE &m = *Model;
  // This old row gives the save something to clear: once the headline is in the file, the database
  // must not keep a second title.
  Db().ExecSQL(U8(QStringLiteral("INSERT INTO Files (FullFilename, Title1) VALUES ('%1', 'stale')").arg(Pic("a.jpg"))));
  m.SaveTitles({IDs[0]}, Panel("Über den Fjord", "kept in the database"));
  const QString lIPTC = Exiv2Print(Pic("a.jpg"), "-pi");
  // Empty output alone is no reason to skip: with exiv2 present it means no headline was written,
  // and the check below has to fail.
  if (lIPTC.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("exiv2")).isEmpty())
    GTEST_SKIP() << "exiv2 is not installed";
  EXPECT_TRUE(lIPTC.contains(
      QRegularExpression(QStringLiteral("Iptc\\.Application2\\.Headline +String +\\d+ +Über den Fjord"))))
      << qPrintable(lIPTC);
  EXPECT_FALSE(lIPTC.contains(QLatin1String("kept in the database")));
  EXPECT_EQ(DBTitle("a.jpg"), QString());
  EXPECT_EQ(DBTitle("a.jpg", "Title2"), QStringLiteral("kept in the database"));
  // The next build shows the title again, from the file.
  Build();
  ASSERT_TRUE(m.LoadMemImageInfo(IDOf("a.jpg"), true));
  EXPECT_EQ(m.MemImageInfo.Title1, QStringLiteral("Über den Fjord"));

  // A PNG keeps its titles in the database whatever the settings say.
  m.SaveTitles({IDOf("d.png")}, Panel("png title"));
  EXPECT_EQ(DBTitle("d.png"), QStringLiteral("png title"));
}

// A caption of several lines comes into the title as it is and goes back to
// the file with its line breaks; only a column of the grid shows one line. A
// headline shown trimmed keeps the blanks the file holds.
TEST_F(FolderModelTitlesTest, ACaptionWithLineBreaksRoundTrips)
{
  const QString lCaption = QStringLiteral("Harbour at dawn\r\nSecond line");
  // "Harbour" and its three blanks make the length 10, so a headline written back trimmed would
  // not match.
  const QString lHeadline = QStringLiteral("Iptc.Application2.Headline                   String     10  Harbour   ");
  if (!Exiv2(Pic("a.jpg"), {QStringLiteral("set Iptc.Application2.Caption ") + lCaption,
                            QStringLiteral("set Iptc.Application2.Headline String \"Harbour   \"")}))
    GTEST_SKIP() << "exiv2 is not installed";
  ASSERT_TRUE(Exiv2Print(Pic("a.jpg"), "-pi").contains(lCaption));
  ASSERT_TRUE(Exiv2Print(Pic("a.jpg"), "-pi").contains(lHeadline));
  Settings.Title1Storage = tsIPTCCaption;
  Settings.Title2Storage = tsIPTCHeadline;
  Temp.Write(QStringLiteral("gridiptccolumns.txt"), "Caption\n");
  TDataModIE &m = NewModel();
  Build();
  const int32_t lID = IDOf("a.jpg");
  ASSERT_TRUE(m.LoadMemImageInfo(lID, true));
  EXPECT_EQ(m.MemImageInfo.Title1, lCaption);
  EXPECT_EQ(m.CustomDBFields.ValueByDBFieldName(QStringLiteral("XICaption")),
            QStringLiteral("Harbour at dawn Second line"));
  // Saving the picture's titles (a new link) writes the caption back unchanged.
  EXPECT_EQ(m.MemImageInfo.Title2, QStringLiteral("Harbour"));
  // Title2 is passed trimmed while the file holds the blanks. The save must take it as unchanged,
  // or the headline check below would fail.
  m.SaveTitles({lID}, Panel(m.MemImageInfo.Title1, m.MemImageInfo.Title2, QStringLiteral("http://example.org/")));
  EXPECT_TRUE(Exiv2Print(Pic("a.jpg"), "-pi").contains(lCaption)) << qPrintable(Exiv2Print(Pic("a.jpg"), "-pi"));
  EXPECT_TRUE(Exiv2Print(Pic("a.jpg"), "-pi").contains(lHeadline)) << qPrintable(Exiv2Print(Pic("a.jpg"), "-pi"));
  Build();
  ASSERT_TRUE(m.LoadMemImageInfo(IDOf("a.jpg"), true));
  EXPECT_EQ(m.MemImageInfo.Title1, lCaption);
}

TEST_F(FolderModelTitlesTest, ReadOnlyCancelAndFailuresStayConsistent)
{
  Settings.Title1Storage = tsIPTCCaption;
  TDataModIE &m = *Model;
  // Just the flag in the model's table is set, not the file's permissions, so the unchanged bytes
  // below show that the flag is obeyed.
  m.SQLiteDatabase->ExecSQL(U8(QStringLiteral("UPDATE Files SET ReadOnly=1 WHERE ID=%1").arg(IDs[1])));
  TImagePanel p = Panel("New");
  p.CheckedMultiTitle1 = true;
  // One answer for each message expected below: the read-only file, the cancel and the failed
  // file.
  for (int i = 0; i < 3; ++i)
    Dialogs.Push(mrOk);
  const QByteArray lReadOnlyBytes = TTempFolder::Read(Pic("b.jpg"));
  m.SaveTitles(IDs.mid(0, 3), p);
  ASSERT_EQ(Dialogs.Asked.size(), 1u); // the read-only one: kept, and where
  EXPECT_EQ(Dialogs.Asked[0].Msg,
            QStringLiteral("Unable to save title for \"") + Pic("b.jpg")
                + QStringLiteral("\". File is read-only.\nThe title is kept in the image database."));
  EXPECT_EQ(ModelTitle(IDs[0]), QStringLiteral("New"));
  EXPECT_EQ(ModelTitle(IDs[1]), QStringLiteral("New"));
  EXPECT_EQ(DBTitle(QStringLiteral("b.jpg")), QStringLiteral("New"));
  EXPECT_EQ(TTempFolder::Read(Pic("b.jpg")), lReadOnlyBytes);
  EXPECT_EQ(ModelTitle(IDs[2]), QStringLiteral("New"));

  // Cancel after the first picture: it stays saved everywhere, the others untouched.
  struct TCancelAfterOne : TDBProgress {
    // The first SetPosition() makes this 1 and the run goes on; the second makes it 2 and
    // Cancelled() turns true, so a is saved and c is not.
    int Asked = 0;
    void SetPosition(int) override { ++Asked; }
    bool Cancelled() const override { return Asked > 1; }
  };
  DataModuleHooks().Progress = [](const TDBProgressRequest &) { return std::make_unique<TCancelAfterOne>(); };
  p.Title1 = QStringLiteral("Cancelled");
  m.SaveTitles({IDs[0], IDs[2]}, p);
  EXPECT_EQ(Dialogs.Asked.back().Msg, QStringLiteral("Updating titles cancelled by user."));
  EXPECT_EQ(ModelTitle(IDs[0]), QStringLiteral("Cancelled"));
  EXPECT_EQ(ModelTitle(IDs[2]), QStringLiteral("New"));
  // A transaction left open by the cancel would keep later writes uncommitted.
  EXPECT_FALSE(Db().InTransaction());

  // A picture whose file cannot take the edit is reported and left as it was;
  // the pictures before it stay saved.
  DataModuleHooks().Progress = nullptr;
  // The file is spoilt after the build, so the model still lists c.jpg and the failure comes
  // during the save.
  Temp.Write(QStringLiteral("pics/c.jpg"), "not a jpeg any more");
  p.Title1 = QStringLiteral("Third");
  m.SaveTitles({IDs[0], IDs[2]}, p);
  EXPECT_TRUE(Dialogs.Asked.back().Msg.startsWith(QStringLiteral("Unable to save title for \"") + Pic("c.jpg")))
      << qPrintable(Dialogs.Asked.back().Msg);
  EXPECT_EQ(ModelTitle(IDs[0]), QStringLiteral("Third"));
  // c keeps the title of the first save, so the model shows none that the file did not take.
  EXPECT_EQ(ModelTitle(IDs[2]), QStringLiteral("New"));
  EXPECT_FALSE(Db().InTransaction());
}
