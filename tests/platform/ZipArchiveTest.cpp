#include "platform/ZipArchive.h"
#include "common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString RunPython(const char *aScript, const QStringList &aArguments)
{
  QProcess lPython;
  lPython.start("python3", QStringList{"-c", aScript} + aArguments);
  EXPECT_TRUE(lPython.waitForFinished(30000));
  EXPECT_EQ(lPython.exitCode(), 0) << lPython.readAllStandardError().toStdString();
  return QString::fromUtf8(lPython.readAllStandardOutput());
}

// Entries as triples: kind ("file", "dir", "link"), name, content or link target.
void MakeZip(const QString &aArchive, const QStringList &aEntries)
{
  RunPython(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    args = sys.argv[2:]
    for kind, name, data in zip(args[0::3], args[1::3], args[2::3]):
        info = zipfile.ZipInfo(name)
        info.create_system = 3
        info.external_attr = {"file": 0o100644, "dir": 0o040755, "link": 0o120777}[kind] << 16
        z.writestr(info, data.encode())
)",
            QStringList{aArchive} + aEntries);
}

} // namespace

TEST(ZipArchive, ExtractsFoldersAndFiles)
{
  TTempFolder lTemp;
  const QString lArchive = lTemp.File("in.zip");
  MakeZip(lArchive, {"dir", "empty/", "", "file", "a.txt", "A", "file", "sub/deeper/b.txt", "B", "file",
                     "./sub/c\xC3\xA4.txt", "C", "file", "win\\d.txt", "D"});
  TZipReader lReader(lArchive);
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
  const QStringList kBad[] = {
    {"file", "../x", "evil"},
    {"file", "sub/../../x", "evil"},
    {"file", "..\\x", "evil"},
    {"file", "/tmp/kelno-abs-x", "evil"},
    {"link", "x", "/etc/passwd"},
    {"link", "sub", ".."},
  };
  for (const QStringList &lBad : kBad) {
    TTempFolder lTemp;
    const QString lArchive = lTemp.File("bad.zip");
    MakeZip(lArchive, QStringList{"file", "first.txt", "fine"} + lBad);
    const QString lOut = lTemp.File("out");
    EXPECT_THROW(TZipReader(lArchive).ExtractAll(lOut), std::runtime_error) << lBad.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(lOut)) << lBad.join(' ').toStdString();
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
  ASSERT_TRUE(QFile::link(lTemp.File("outside"), lTemp.File("out/sub")));
  const QString lArchive = lTemp.File("in.zip");
  MakeZip(lArchive, {"file", "sub/x", "evil"});
  EXPECT_THROW(TZipReader(lArchive).ExtractAll(lTemp.File("out")), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(lTemp.File("outside/x")));
}

TEST(ZipArchive, WrittenArchiveReadsInPython)
{
  TTempFolder lTemp;
  const QByteArray lContent = QByteArray("<log>\xC3\xA4</log>\n").repeated(5000);
  const QString lSource = lTemp.Write("log file.xml", lContent);
  const char *kList = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for i in z.infolist():
        print(i.filename, len(z.read(i)), z.read(i) == open(sys.argv[2], "rb").read())
)";
  ZipWriteSingleFile(lTemp.File("out.zip"), lSource, "log file.xml");
  EXPECT_EQ(RunPython(kList, {lTemp.File("out.zip"), lSource}), QString("log file.xml %1 True\n").arg(lContent.size()));

  // Written over its own source: the file becomes its zipped form.
  const QString lCopy = lTemp.Write("copy.xml", lContent);
  ZipWriteSingleFile(lCopy, lCopy, QString::fromUtf8("n\xC3\xA4me.xml"));
  EXPECT_EQ(RunPython(kList, {lCopy, lSource}), QString::fromUtf8("n\xC3\xA4me.xml %1 True\n").arg(lContent.size()));
  EXPECT_EQ(QDir(lTemp.Path()).entryList(QDir::Files).size(), 3);
}

TEST(ZipArchive, UnreadableArchiveOrSourceThrows)
{
  TTempFolder lTemp;
  EXPECT_THROW(TZipReader(lTemp.Write("not.zip", "plain text")), std::runtime_error);
  EXPECT_THROW(TZipReader(lTemp.File("missing.zip")), std::runtime_error);
  EXPECT_THROW(ZipWriteSingleFile(lTemp.File("o.zip"), lTemp.File("missing"), "m"), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(lTemp.File("o.zip")));
}
