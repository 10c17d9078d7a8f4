/*
 * Settings are written through one TSettingsStore, flushed, and read back through a second one on
 * the same path, so the reads show what reached the file and not what the first store held in
 * memory. Other tests start from hand-written INI text to check the result codes of typed reads. A
 * failed Flush has two outcomes here: it throws when the path can't exist, but tells the refusal
 * handler when the account may not write the file.
 */
#include "platform/SettingsStore.h"
#include "tests/common/AnotherAccount.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

TEST(SettingsStore, ValuesOfEveryKindSurviveTheFileAndStayOwnerOnly)
{
  TTempFolder lFolder;
  const QString lFile = lFolder.File(QStringLiteral("sub/options.ini"));
  {
    TSettingsStore s(lFile);
    s.WriteBool(QString(), QStringLiteral("RootFlag"), true);
    s.WriteInteger(QStringLiteral("General"), QStringLiteral("Count"), -7);
    // The backslash separates a key from its subkey, while the comma in the value must not turn it
    // into a list, as the unquoted a,b does in the next test.
    s.WriteString(QStringLiteral("Image Explorer\\Grid"), QStringLiteral("column_Name_width"),
                  QStringLiteral("a, b; ü @x"));
    s.WriteFloat(QStringLiteral("General"), QStringLiteral("Ratio"), 1.5);
    s.Flush();
  }
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(lFile).constData(), &st), 0);
  // The mask drops the file type bits from st_mode, leaving the permissions: read and write for
  // the owner, nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const TSettingsStore s(lFile);
  bool b = false;
  int32_t i = 0;
  QString t;
  double d = 0;
  EXPECT_EQ(s.ReadBool(QString(), QStringLiteral("RootFlag"), b), TSettingsStore::rrOk);
  EXPECT_TRUE(b);
  EXPECT_EQ(s.ReadInteger(QStringLiteral("General"), QStringLiteral("Count"), i), TSettingsStore::rrOk);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(s.ReadString(QStringLiteral("Image Explorer\\Grid"), QStringLiteral("column_Name_width"), t),
            TSettingsStore::rrOk);
  EXPECT_EQ(t, QStringLiteral("a, b; ü @x"));
  EXPECT_EQ(s.ReadFloat(QStringLiteral("General"), QStringLiteral("Ratio"), d), TSettingsStore::rrOk);
  EXPECT_EQ(d, 1.5);
  // No value was written directly under this key; it exists only through its subkey Grid. The bare
  // name Grid is not found below, because keys are matched by their whole path.
  EXPECT_TRUE(s.KeyExists(QStringLiteral("Image Explorer")));
  EXPECT_TRUE(s.KeyExists(QStringLiteral("Image Explorer\\Grid")));
  EXPECT_FALSE(s.KeyExists(QStringLiteral("Grid")));
  EXPECT_FALSE(s.ValueExists(QString(), QStringLiteral("Count"))) << "a root value is not a value of a subkey";
  // The root's values and a key named "General" stay apart.
  EXPECT_EQ(s.ValueNames(QString()), QStringList{QStringLiteral("RootFlag")});
}

TEST(SettingsStore, ValuesOfAnotherKindAreReportedNotConverted)
{
  TTempFolder lFolder;
  const QString lFile =
      lFolder.Write(QStringLiteral("o.ini"), "[K]\nText=abc\nNumber=12\nList=a,b\nBin=@ByteArray(abc)\n");
  const TSettingsStore s(lFile);
  // 99 is a marker: a read that fails must leave the caller's variable as it was, so a default put
  // there beforehand survives.
  int32_t i = 99;
  QString t;
  double d = 0;
  EXPECT_EQ(s.ReadInteger(QStringLiteral("K"), QStringLiteral("Text"), i), TSettingsStore::rrWrongKind);
  EXPECT_EQ(i, 99);
  EXPECT_EQ(s.ReadInteger(QStringLiteral("K"), QStringLiteral("Number"), i), TSettingsStore::rrOk);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(s.ReadString(QStringLiteral("K"), QStringLiteral("List"), t), TSettingsStore::rrWrongKind);
  EXPECT_EQ(s.ReadString(QStringLiteral("K"), QStringLiteral("Bin"), t), TSettingsStore::rrWrongKind);
  // The stored bytes are the three letters abc, too few for a float. Number=12 fails as a float
  // too, although it reads as an integer: decimal text is not converted.
  EXPECT_EQ(s.ReadFloat(QStringLiteral("K"), QStringLiteral("Bin"), d), TSettingsStore::rrWrongKind)
      << "a float is exactly 8 bytes";
  EXPECT_EQ(s.ReadFloat(QStringLiteral("K"), QStringLiteral("Number"), d), TSettingsStore::rrWrongKind);
  EXPECT_EQ(s.ReadString(QStringLiteral("K"), QStringLiteral("Missing"), t), TSettingsStore::rrMissing);
}

TEST(SettingsStore, DeletingAKeyTakesItsSubkeysAndLeavesItsNeighbours)
{
  TTempFolder lFolder;
  const QString lFile = lFolder.File(QStringLiteral("o.ini"));
  {
    TSettingsStore s(lFile);
    s.WriteInteger(QStringLiteral("A"), QStringLiteral("v"), 1);
    s.WriteInteger(QStringLiteral("A\\B"), QStringLiteral("v"), 2);
    // AB begins with the same letter as A but is no subkey of it. A deletion that compared plain
    // prefixes, without the separator, would take it as well.
    s.WriteInteger(QStringLiteral("AB"), QStringLiteral("v"), 3);
    s.DeleteKey(QStringLiteral("A"));
    s.Flush();
  }
  const TSettingsStore s(lFile);
  EXPECT_FALSE(s.KeyExists(QStringLiteral("A")));
  EXPECT_FALSE(s.KeyExists(QStringLiteral("A\\B")));
  EXPECT_TRUE(s.ValueExists(QStringLiteral("AB"), QStringLiteral("v")));
}

TEST(SettingsStore, AFileThatCannotBeWrittenIsReported)
{
  TTempFolder lFolder;
  // A regular file stands where the path needs a folder, so the write fails even for root, whom
  // permission bits would not stop.
  lFolder.Write(QStringLiteral("blocker"), "x");
  TSettingsStore s(lFolder.File(QStringLiteral("blocker/o.ini")));
  s.WriteInteger(QStringLiteral("K"), QStringLiteral("v"), 1);
  EXPECT_THROW(s.Flush(), std::runtime_error);
}

// An options file this account may not write stays as it is, and the first
// refusal of the process is told once; an options file that root writes
// for another account stays that account's.
TEST(SettingsStore, AFileThisAccountMayNotWriteIsLeftAndToldOnce)
{
  QStringList lTold;
  // The handler is set for the class, not for one store, so it collects the messages of every
  // store made in the loop.
  TSettingsStore::SetRefusalHandler(
      [&](const QString &aFile, const QString &aReason) { lTold << aFile + ": " + aReason; });
  for (const TNotWritable k : kNotWritableKinds) {
    SCOPED_TRACE(NotWritableName(k));
    TTempFolder lFolder;
    const QString lFile = lFolder.Write(QStringLiteral("options.ini"), "[General]\nCount=1\n");
    ASSERT_TRUE(GiveToNobody(lFolder.Path()));
    MakeNotWritable(lFile, k);
    // The state holds the bytes, owner and mode, so the comparison after the flush also catches a
    // file rewritten with the same content under another owner.
    const TFileState lBefore = FileState(lFile);
    {
      // The switch to nobody lasts until the end of this block; the state is compared afterwards
      // under the test's own account.
      TAsNobody lNobody({lFolder.Path()});
      if (!lNobody.Active())
        GTEST_SKIP() << "this thread cannot reach files as nobody";
      TSettingsStore s(lFile);
      s.WriteInteger(QStringLiteral("General"), QStringLiteral("Count"), 2);
      EXPECT_NO_THROW(s.Flush());
    }
    EXPECT_EQ(FileState(lFile), lBefore);
  }
  // One message in total, not one for each kind. A refusal told earlier in the same process would
  // use it up and leave this list empty.
  EXPECT_EQ(lTold.size(), 1) << lTold.join('\n').toStdString();
  // The text is that of the read-only kind, so this relies on that kind coming first in
  // kNotWritableKinds. On an empty list value(0) gives an empty string, and the check fails
  // without a crash.
  EXPECT_TRUE(lTold.value(0).endsWith(QStringLiteral("options.ini: File is read-only")))
      << lTold.value(0).toStdString();
  TSettingsStore::SetRefusalHandler(nullptr);

  TTempFolder lFolder;
  const QString lFile = lFolder.Write(QStringLiteral("options.ini"), "[General]\nCount=1\n");
  ASSERT_TRUE(GiveToNobody(lFile));
  ASSERT_EQ(::chmod(QFile::encodeName(lFile).constData(), 0600), 0);
  {
    TSettingsStore s(lFile);
    s.WriteInteger(QStringLiteral("General"), QStringLiteral("Count"), 2);
    s.Flush();
  }
  const TFileState lAfter = FileState(lFile);
  EXPECT_EQ(std::pair(lAfter.Owner, lAfter.Mode), std::pair(kNobody, mode_t(0600)));
  int32_t lCount = 0;
  // Reading 2 instead of the original 1 proves that the file was really rewritten; otherwise the
  // owner and mode could match simply because nothing had touched it.
  EXPECT_EQ(TSettingsStore(lFile).ReadInteger(QStringLiteral("General"), QStringLiteral("Count"), lCount),
            TSettingsStore::rrOk);
  EXPECT_EQ(lCount, 2);
}

} // namespace
