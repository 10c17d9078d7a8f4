/*
 * Checks the zip reader and writer against Python instead of against each other: scripts build the
 * archives that TZipReader unpacks, and list the ones ZipWriteSingleFile makes. The cases that
 * must fail look at the disk as well as at the exception, since a refused archive may not leave
 * its earlier, good entries behind. Limits are tried at the exact size and below it, both for a
 * whole archive and for one entry's stream. The tests work in temporary folders of their own, so
 * they can run in any order.
 */
#include "platform/ZipArchive.h"
#include "common/TestUtil.h"
#include "platform/Digest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A script that fails or takes over 30 seconds is recorded as a failure, but the test goes on with
// whatever was printed. The script's error output goes into the message of a bad exit code.
QString RunPython(const QStringList &aArguments)
{
  QProcess lPython;
  lPython.start("python3", aArguments);
  EXPECT_TRUE(lPython.waitForFinished(30000));
  EXPECT_EQ(lPython.exitCode(), 0) << lPython.readAllStandardError().toStdString();
  return QString::fromUtf8(lPython.readAllStandardOutput());
}

// Entries come in threes: kind, name and content. For a "link" the content is its target, and a
// "dir" gives an empty one.
void MakeZip(const QString &aArchive, const QStringList &aEntries)
{
  RunPython(QStringList{KELNO_TEST_DATA "/make_zip.py", aArchive} + aEntries);
}

// The tests expect one line per entry: its name, its size in bytes and the MD5 of its content.
QString ListZip(const QString &aArchive)
{
  return RunPython({KELNO_TEST_DATA "/list_zip.py", aArchive});
}

} // namespace

TEST(ZipArchive, ExtractsFoldersAndFiles)
{
  TTempFolder lTemp;
  const QString lArchive = lTemp.File("in.zip");
  // Five entries of three strings each. "sub/deeper" has no entry of its own, so its folders must
  // be made on the way to b.txt. The last two names hold a leading "./" and a backslash, which
  // must end up as "sub" and as a folder "win".
  MakeZip(lArchive, {"dir", "empty/", "", "file", "a.txt", "A", "file", "sub/deeper/b.txt", "B", "file",
                     "./sub/c\xC3\xA4.txt", "C", "file", "win\\d.txt", "D"});
  TZipReader lReader(lArchive);
  // Stops the test here on a wrong count, as the next lines index into the list.
  ASSERT_EQ(lReader.Entries().size(), 5u);
  EXPECT_TRUE(lReader.Entries()[0].IsDirectory);
  EXPECT_FALSE(lReader.Entries()[1].IsDirectory);

  const QString lOut = lTemp.File("out");
  lReader.ExtractAll(lOut);
  EXPECT_TRUE(QFileInfo(lOut + "/empty").isDir());
  EXPECT_EQ(TTempFolder::Read(lOut + "/a.txt"), "A");
  EXPECT_EQ(TTempFolder::Read(lOut + "/sub/deeper/b.txt"), "B");
  EXPECT_EQ(TTempFolder::Read(lOut + QString::fromUtf8("/sub/c\xC3\xA4.txt")), "C");
  EXPECT_EQ(TTempFolder::Read(lOut + "/win/d.txt"), "D");
}

TEST(ZipArchive, RefusesEntriesLeavingTheFolderAndWritesNothing)
{
  // One way out per row: straight up, up after first going down ("sub/../../x" is "../x"), up with
  // a backslash, an absolute path, and links whose target lies outside the folder.
  const QStringList kBad[] = {
      {"file", "../x", "evil"},     {"file", "sub/../../x", "evil"},
      {"file", "..\\x", "evil"},    {"file", "/tmp/kelno-abs-x", "evil"},
      {"link", "x", "/etc/passwd"}, {"link", "sub", ".."},
  };
  for (const QStringList &lBad : kBad) {
    TTempFolder lTemp;
    const QString lArchive = lTemp.File("bad.zip");
    // The good entry comes first, so an extraction that checks each name only when it gets there
    // would already have written first.txt.
    MakeZip(lArchive, QStringList{"file", "first.txt", "fine"} + lBad);
    const QString lOut = lTemp.File("out");
    EXPECT_THROW(TZipReader(lArchive).ExtractAll(lOut), std::runtime_error) << lBad.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(lOut)) << lBad.join(' ').toStdString();
    // QDir::System also lists links that lead nowhere, which would otherwise go unseen. Only the
    // archive may remain, neither "out" nor an "x" beside it.
    EXPECT_EQ(QDir(lTemp.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"bad.zip"});
    EXPECT_FALSE(QFileInfo::exists("/tmp/kelno-abs-x"));
  }
}

TEST(ZipArchive, DoesNotFollowALinkAlreadyInTheFolder)
{
  TTempFolder lTemp;
  QDir().mkpath(lTemp.File("outside"));
  QDir().mkpath(lTemp.File("out"));
  // The entry's name "sub/x" is harmless by itself; only the link already on disk would carry the
  // write to "outside".
  ASSERT_TRUE(QFile::link(lTemp.File("outside"), lTemp.File("out/sub")));
  const QString lArchive = lTemp.File("in.zip");
  MakeZip(lArchive, {"file", "sub/x", "evil"});
  EXPECT_THROW(TZipReader(lArchive).ExtractAll(lTemp.File("out")), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(lTemp.File("outside/x")));
}

TEST(ZipArchive, SomethingInTheWayAfterAGoodEntryWritesNothing)
{
  struct {
    const char *What;
    const char *Blocked; // made in the target folder before extracting
    bool AsLink;
  } const kCases[] = {
      {"a link where the file goes", "sub/x", true},
      {"a file where a folder goes", "sub", false},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    TTempFolder lTemp;
    const QString lOut = lTemp.File("out");
    QDir().mkpath(lTemp.File("outside"));
    QDir().mkpath(lOut + "/sub");
    // The link's target does not exist, so a check that follows links would report nothing in the
    // way. In the other case the folder "sub" must go first, because a file cannot take its name
    // while it is there.
    if (c.AsLink)
      ASSERT_TRUE(QFile::link(lTemp.File("outside/x"), lOut + "/" + c.Blocked));
    else
      ASSERT_TRUE(QDir(lOut + "/sub").removeRecursively() && !lTemp.Write("out/sub", "file").isEmpty());
    const QString lArchive = lTemp.File("in.zip");
    MakeZip(lArchive, {"file", "first.txt", "fine", "file", "sub/x", "evil"});
    EXPECT_THROW(TZipReader(lArchive).ExtractAll(lOut), std::runtime_error);
    // first.txt comes before the blocked entry, so its absence shows that one obstacle stops the
    // whole archive.
    EXPECT_FALSE(QFileInfo::exists(lOut + "/first.txt"));
    EXPECT_FALSE(QFileInfo::exists(lTemp.File("outside/x")));
  }
}

TEST(ZipArchive, ExtractionIsBoundByItsTotalSize)
{
  TTempFolder lTemp;
  const QString lArchive = lTemp.File("in.zip");
  // Each file fits in 1000 bytes and only their sum of 1200 does not, so the limit must count
  // across entries.
  MakeZip(lArchive, {"file", "a.txt", QString(600, 'a'), "file", "b.txt", QString(600, 'b')});
  EXPECT_THROW(TZipReader(lArchive).ExtractAll(lTemp.File("out"), 1000), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(lTemp.File("out")));
  // A limit equal to the sum is enough. The refused call left no folder, so this one starts from
  // nothing.
  TZipReader(lArchive).ExtractAll(lTemp.File("out"), 1200);
  EXPECT_EQ(TTempFolder::Read(lTemp.File("out/b.txt")), QByteArray(600, 'b'));
}

// An entry read piece by piece stops at its limit, whether the archive
// declares its true size or lies about it; ExtractAll is bound the same way.
TEST(ZipArchive, EntryStreamStopsAtItsLimit)
{
  TTempFolder lTemp;
  const QString lPlain = lTemp.File("plain.zip");
  MakeZip(lPlain, {"file", "a.txt", QString(6000, 'a')});
  {
    TZipReader lReader(lPlain);
    const auto lStream = lReader.OpenEntry(0, 6000);
    QByteArray lRead;
    // 6000 is no multiple of 700, so the content cannot end on a full buffer, and the loop must
    // append the count read, not the buffer's size.
    char lBuffer[700];
    for (qint64 n; (n = lStream->read(lBuffer, sizeof(lBuffer))) > 0;)
      lRead.append(lBuffer, n);
    EXPECT_EQ(lRead, QByteArray(6000, 'a'));
    EXPECT_TRUE(lStream->atEnd());
    // Reaching the limit exactly is not passing it.
    EXPECT_FALSE(lStream->LimitPassed());
    // The declared size of 6000 is already over 5999, so opening is refused before anything is
    // read.
    EXPECT_THROW(lReader.OpenEntry(0, 5999), EZipTooLarge);
  }
  const QString lLying = lTemp.File("lying.zip");
  RunPython({KELNO_TEST_DATA "/make_zip_bomb.py", lLying, "x.txt", "2", "name", "1000"});
  TZipReader lReader(lLying);
  // The declared 1000 bytes fit the limit of 100000 below, so opening succeeds and only counting
  // the bytes as they come out can find the lie.
  ASSERT_EQ(lReader.Entries()[0].Size, 1000);
  const auto lStream = lReader.OpenEntry(0, 100000);
  EXPECT_LE(lStream->readAll().size(), 100000);
  EXPECT_TRUE(lStream->LimitPassed());
  EXPECT_THROW(lReader.ExtractAll(lTemp.File("out")), EZipTooLarge);
}

TEST(ZipArchive, WrittenArchiveReadsInPython)
{
  TTempFolder lTemp;
  const QByteArray lContent = QByteArray("<log>\xC3\xA4</log>\n").repeated(5000);
  // The size is in bytes: one line is 14 bytes, since the umlaut takes two, which makes 70000 for
  // 5000 lines.
  const QString lLine = QString(" %1 %2\n").arg(lContent.size()).arg(Md5HexOfData(lContent));
  const QString lSource = lTemp.Write("log file.xml", lContent);
  ZipWriteSingleFile(lTemp.File("out.zip"), lSource, "log file.xml");
  EXPECT_EQ(ListZip(lTemp.File("out.zip")), "log file.xml" + lLine);

  // Written over its own source: the file becomes its zipped form.
  const QString lCopy = lTemp.Write("copy.xml", lContent);
  ZipWriteSingleFile(lCopy, lCopy, QString::fromUtf8("n\xC3\xA4me.xml"));
  EXPECT_EQ(ListZip(lCopy), QString::fromUtf8("n\xC3\xA4me.xml") + lLine);
  // The two sources and out.zip; the copy became its own archive, so a fourth file would be a
  // leftover of the writing.
  EXPECT_EQ(QDir(lTemp.Path()).entryList(QDir::Files).size(), 3);
}

TEST(ZipArchive, UnreadableArchiveOrSourceThrows)
{
  TTempFolder lTemp;
  EXPECT_THROW(TZipReader(lTemp.Write("not.zip", "plain text")), std::runtime_error);
  EXPECT_THROW(TZipReader(lTemp.File("missing.zip")), std::runtime_error);
  // A missing source must be noticed without leaving an empty or half-written archive at the
  // target.
  EXPECT_THROW(ZipWriteSingleFile(lTemp.File("o.zip"), lTemp.File("missing"), "m"), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(lTemp.File("o.zip")));
}
