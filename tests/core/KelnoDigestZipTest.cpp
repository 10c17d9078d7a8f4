/*
 * Checks MD5 sums, the reversible scrambling of passwords, and the zipping and unzipping of single
 * files and folders. Python scripts from the test data folder make and list the archives, so the
 * zip code is measured against a second implementation. ZipFile and UnzipFile share a rule: with
 * an empty target name the result takes the place of the source file. Several tests end by listing
 * their whole temporary folder, which shows leftovers.
 */
#include "core/KelnoDigestZip.h"
#include "common/TestUtil.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A timeout or a non-zero exit marks the calling test as failed but lets it go on, so the returned
// output may then be incomplete.
QString RunPython(const QString &aScript, const QStringList &aArguments)
{
  QProcess lPython;
  lPython.start("python3", QStringList{QStringLiteral(KELNO_TEST_DATA "/") + aScript} + aArguments);
  EXPECT_TRUE(lPython.waitForFinished(30000));
  EXPECT_EQ(lPython.exitCode(), 0) << lPython.readAllStandardError().toStdString();
  return QString::fromUtf8(lPython.readAllStandardOutput());
}

// Hidden and system entries are listed too, so a leftover file with a dot name shows up.
QStringList FilesIn(const QString &aFolder)
{
  return QDir(aFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

} // namespace

TEST(KelnoDigestZip, Md5OfTextsAndFiles)
{
  // The third text is split into two literals because the e after 9F would be read as one more hex
  // digit.
  struct {
    const char *Text, *Md5;
  } const kCases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC",
       "c2d9cb867a8247ec486e7cb3d510fd7a"},
  };
  TTempFolder lTemp;
  for (const auto &c : kCases) {
    EXPECT_EQ(MD5SumFromString(QString::fromUtf8(c.Text)), c.Md5) << c.Text;
    EXPECT_EQ(MD5Sum(lTemp.Write("f", c.Text)), c.Md5) << c.Text;
  }
  EXPECT_THROW(MD5Sum(lTemp.File("missing")), std::runtime_error);
}

TEST(KelnoDigestZip, PasswordsRoundTripTrimmed)
{
  struct {
    const char *Plain, *Back;
  } const kCases[] = {
      {"", ""},
      {"secret", "secret"},
      {"exactly8", "exactly8"},
      {"  blanks at both ends \t", "blanks at both ends"},
      {"p\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC", "p\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC"},
  };
  const QRegularExpression lUpperHex("^([0-9A-F]{2})*$");
  for (const auto &c : kCases) {
    const QString lPlain = QString::fromUtf8(c.Plain);
    const QString lScrambled = K8EncodeString(lPlain);
    EXPECT_TRUE(lUpperHex.match(lScrambled).hasMatch()) << lScrambled.toStdString();
    // Two digits for each UTF-8 byte of the untrimmed text: the blanks are still in the scrambled
    // form and go when it is decoded.
    EXPECT_EQ(lScrambled.size(), 2 * lPlain.toUtf8().size());
    EXPECT_EQ(K8EncodeString(lPlain), lScrambled) << "the same password scrambles the same way";
    EXPECT_EQ(K8DecodeString(lScrambled), QString::fromUtf8(c.Back));
    EXPECT_EQ(K8DecodeString(lScrambled.toLower()), QString::fromUtf8(c.Back));
  }
  EXPECT_EQ(K8DecodeString("4G"), "");
}

TEST(KelnoDigestZip, ZipFileInPlaceAndUnzipFileBack)
{
  TTempFolder lTemp;
  const QByteArray lContent = QByteArray("<kelno_files/>\r\n").repeated(100);
  const QString lLog = lTemp.Write("kelno_files.xml", lContent);
  // The script's output is compared whole, as name, size and MD5 on one line, so a second entry or
  // a folder in the name would fail too.
  const QString lExpected = QString("kelno_files.xml %1 %2\n").arg(lContent.size()).arg(MD5SumFromString(lContent));

  ZipFile(lLog, lTemp.File("named.zip"));
  EXPECT_EQ(TTempFolder::Read(lLog), lContent) << "with a target the file stays";
  EXPECT_EQ(RunPython("list_zip.py", {lTemp.File("named.zip")}), lExpected);

  QFile::setPermissions(lLog, QFile::ReadOwner | QFile::WriteOwner);
  ZipFile(lLog, "");
  EXPECT_EQ(RunPython("list_zip.py", {lLog}), lExpected);
  // The mask drops Qt's User bits, which give the current user's rights beside the owner's.
  EXPECT_EQ(QFile::permissions(lLog) & 0xF0FF, QFile::ReadOwner | QFile::WriteOwner) << "the file keeps its mode";
  EXPECT_EQ(FilesIn(lTemp.Path()), QStringList({"kelno_files.xml", "named.zip"}));

  UnzipFile(lTemp.File("named.zip"), lTemp.File("plain.xml"));
  EXPECT_EQ(TTempFolder::Read(lTemp.File("plain.xml")), lContent);
  UnzipFile(lLog, "");
  EXPECT_EQ(TTempFolder::Read(lLog), lContent);
}

TEST(KelnoDigestZip, UnzipFileNeedsExactlyOneFile)
{
  // Entries are the script's arguments; a folder entry does not count as a file, so only/ alone
  // gives the same error as an empty archive.
  struct {
    QStringList Entries;
    const char *Message;
  } const kCases[] = {
      {{}, "UnzipFile failed: Archive contains no files"},
      {{"dir", "only/", ""}, "UnzipFile failed: Archive contains no files"},
      {{"file", "a", "A", "file", "b", "B"}, "UnzipFile failed: Archive contains more than 1 file."},
  };
  for (const auto &c : kCases) {
    TTempFolder lTemp;
    const QString lArchive = lTemp.File("in.zip");
    RunPython("make_zip.py", QStringList{lArchive} + c.Entries);
    const QByteArray lBefore = TTempFolder::Read(lArchive);
    try {
      UnzipFile(lArchive, "");
      ADD_FAILURE() << "no error for " << c.Message;
    } catch (const std::runtime_error &e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    EXPECT_EQ(TTempFolder::Read(lArchive), lBefore);
    EXPECT_EQ(FilesIn(lTemp.Path()), QStringList{"in.zip"});
  }
}

TEST(KelnoDigestZip, UnZipFolderKeepsEverythingInside)
{
  TTempFolder lTemp;
  const QString lGood = lTemp.File("good.zip"), lBad = lTemp.File("bad.zip"), lEmpty = lTemp.File("empty.zip");
  RunPython("make_zip.py", {lGood, "file", "Kelno.dat", "D", "file", "Images/Kelno.idx", "I"});
  RunPython("make_zip.py", {lBad, "file", "ok.dat", "D", "file", "../x", "evil"});
  RunPython("make_zip.py", {lEmpty});

  UnZipFolder(lGood, lTemp.File("restore"));
  EXPECT_EQ(TTempFolder::Read(lTemp.File("restore/Kelno.dat")), "D");
  EXPECT_EQ(TTempFolder::Read(lTemp.File("restore/Images/Kelno.idx")), "I");

  EXPECT_THROW(UnZipFolder(lBad, lTemp.File("bad")), std::runtime_error);
  UnZipFolder(lEmpty, lTemp.File("empty"));
  // Neither bad nor empty is there: the refused archive leaves nothing behind, not even ok.dat,
  // which comes before the failing entry, and an archive without entries makes no folder. A file
  // written for ../x would show here as x.
  EXPECT_EQ(FilesIn(lTemp.Path()), QStringList({"bad.zip", "empty.zip", "good.zip", "restore"}));
}
