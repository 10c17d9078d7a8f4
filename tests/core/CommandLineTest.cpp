#include "core/commandline.h"
#include "common/TestUtil.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

constexpr TCommandLineOptions Bits(std::initializer_list<TCommandLineOption> aOptions)
{
  TCommandLineOptions lSet = 0;
  for (TCommandLineOption o : aOptions)
    lSet |= CommandLineBit(o);
  return lSet;
}

// Forced lines of the parser; the timestamp is cut off.
// The log's lines without their time stamps.
QStringList LoggedMessages()
{
  QFile lFile(LogFileName());
  QStringList lMessages;
  if (!lFile.open(QIODevice::ReadOnly))
    return lMessages;
  static const QRegularExpression kMessage(QStringLiteral("(Error|Warning): .*"));
  for (const QString &lLine : QString::fromUtf8(lFile.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    lMessages << kMessage.match(lLine).captured();
  return lMessages;
}

class TRecordingFiles : public TGalleryFileService {
public:
  void OpenKelnoFile(const QString &aFileName, bool aIsStyle, bool aCheckFileChanged) override
  {
    Calls << QStringLiteral("open %1 style=%2 check=%3")
                 .arg(QFileInfo(aFileName).fileName())
                 .arg(aIsStyle)
                 .arg(aCheckFileChanged);
    Settings.GalleryTitle = QStringLiteral("loaded");
  }
  void SaveKelnoFile(const QString &aFileName, bool aIsStyle, bool aIsTempFile) override
  {
    Calls << QStringLiteral("save %1 style=%2 temp=%3").arg(aFileName).arg(aIsStyle).arg(aIsTempFile);
  }
  void SaveNewGalleryBaseline() override { Calls << QStringLiteral("baseline"); }
  void SetSourceFolder(const QString &aFolder) override { Calls << QStringLiteral("source ") + aFolder; }
  QStringList Calls;
};

class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    QFile::remove(LogFileName());
    Settings = TKelnoSettings();
    CommandLineSourceFolder.clear();
    CommandLineTargetFolder.clear();
    CommandLineFolder.clear();
    fPrevious = SetTerminateHandler([](int) {});
    QDir().mkpath(Folder.File(QStringLiteral("pictures")));
    QDir().mkpath(Folder.File(QStringLiteral("pictures.kln")));
    Gallery = Folder.Write(QStringLiteral("holiday.kln"), "[Version]\r\n");
    Style = Folder.Write(QStringLiteral("Blue.KLS"), "[Version]\r\n");
    Pictures = Folder.File(QStringLiteral("pictures"));
    Missing = Folder.File(QStringLiteral("missing"));
  }
  void TearDown() override
  {
    SetCommandLineProcessing(false);
    SetTerminateHandler(fPrevious);
    SetGalleryFileService(nullptr);
    QFile::remove(LogFileName());
    CommandLineOptions = 0;
    CommandLineGalleryFileName.clear();
  }
  // "$g" the gallery, "$s" the style, "$p" an existing folder, "$m" a missing one.
  QString Expand(const char *aText) const
  {
    return QString::fromLatin1(aText)
        .replace(QLatin1String("$g"), Gallery)
        .replace(QLatin1String("$s"), Style)
        .replace(QLatin1String("$p"), Pictures)
        .replace(QLatin1String("$m"), Missing);
  }
  QStringList Args(std::initializer_list<const char *> aArgs) const
  {
    QStringList lArgs;
    for (const char *a : aArgs)
      lArgs << Expand(a);
    return lArgs;
  }

  TTempFolder Folder;
  QString Gallery, Style, Pictures, Missing;

private:
  TTerminateHandler fPrevious;
};

} // namespace

TEST_F(CommandLineTest, ParserTable)
{
  const QString kUnknown = QStringLiteral("Error: Unknown command line option ");
  const QString kNoSource = QStringLiteral("Error: No valid source folder specified for -source command line option.");
  const QString kNoTarget = QStringLiteral("Error: No target folder specified for -target command line option.");
  const QString kNoSettings = QStringLiteral("Error: No settings filename specified on command line.");
  const QString kNoWork =
      QStringLiteral("Error: Nothing was created: -n works on the gallery file only together with -a, -t, -i or -h.");
  const QString kPublishAlone =
      QStringLiteral("Error: Nothing was created or published: -p publishes only together with -a, -t, -i or -h.");
  const QString kTwice = QStringLiteral("Error: The %1 option is given more than once; give it one folder.");
  const QString kMissing = QStringLiteral("Error: Filename \"$m.kln\" specified on the command line does not exist.");
  const QString kFolder =
      QStringLiteral("Error: \"$p.kln\" specified on the command line is a folder, not a gallery or style file.");
  const struct {
    std::initializer_list<const char *> Args;
    TCommandLineOptions Options;
    bool Processing;
    const char *GalleryFile; // "$g", "$s" or empty
    const char *Folder;      // "$p" or empty
    QStringList Log;
  } kCases[] = {
      // "-n" with a file and nothing to do: the line cannot do anything.
      {{"-n", "$g"}, Bits({coNoGUI}), true, "$g", "", {kNoWork}},
      {{"-d", "-n", "$g"}, Bits({coNoGUI}), true, "$g", "", {kNoWork}},
      {{"-n", "-a", "$g"}, Bits({coNoGUI, coThumbnails, coImages, coHTML}), true, "$g", "", {}},
      {{"-d", "$g"}, Bits({coNoClose}), false, "$g", "", {}},
      {{"-l", "$g"}, Bits({coShowLog}), false, "$g", "", {}},
      {{"-t", "$p"}, Bits({coThumbnails}), false, "", "$p", {}},
      {{"./pictures/"}, 0, false, "", "$p", {}}, // relative to the folder the program starts in
      {{"-T", "--ALL", "$s"}, Bits({coThumbnails, coImages, coHTML}), true, "$s", "", {}},
      {{"-i", "-h", "-m", "-p", "$g"}, Bits({coImages, coHTML, coMultiFolder, coPublish}), true, "$g", "", {}},
      {{"-source", "$m", "-a", "$g"},
       Bits({coThumbnails, coImages, coHTML}),
       true,
       "$g",
       "",
       {kNoSource.chopped(1) + ": the folder \"$m\" does not exist."}},
      {{"-source", "-a", "$g"}, Bits({coThumbnails, coImages, coHTML}), true, "$g", "", {kNoSource}},
      {{"-source", "$p", "-p", "-t", "$g"}, Bits({coSourceFolder, coPublish, coThumbnails}), true, "$g", "", {}},
      {{"-source", "$p", "-p", "$g"}, Bits({coSourceFolder, coPublish}), true, "$g", "", {kPublishAlone}},
      {{"-n", "-m", "$g"},
       Bits({coNoGUI, coMultiFolder}),
       true,
       "$g",
       "",
       {"Error: Nothing was created or published: -m processes folders only together with -a, -t, -i or -h."}},
      // A word that begins with "-" is never taken as a folder.
      {{"-n", "-a", "-target", "-p", "$g"},
       Bits({coNoGUI, coThumbnails, coImages, coHTML, coPublish}),
       true,
       "$g",
       "",
       {kNoTarget}},
      {{"-a", "-target", "-m", "$g"},
       Bits({coThumbnails, coImages, coHTML, coMultiFolder}),
       true,
       "$g",
       "",
       {kNoTarget}},
      {{"-n", "-source", "$p", "-target", "-a", "$g"},
       Bits({coNoGUI, coSourceFolder, coThumbnails, coImages, coHTML}),
       true,
       "$g",
       "",
       {kNoTarget}},
      {{"-a", "-source", "-x", "$g"},
       Bits({coThumbnails, coImages, coHTML}),
       true,
       "$g",
       "",
       {kNoSource, kUnknown + "-x"}},
      // Two folders for one option: which one the script meant is not for Kelno to guess.
      {{"-source", "$p", "-source", "$p", "-a", "$g"},
       Bits({coSourceFolder, coThumbnails, coImages, coHTML}),
       true,
       "$g",
       "",
       {kTwice.arg("-source")}},
      {{"-target", "/a", "-target", "/b", "-a", "$g"},
       Bits({coTargetFolder, coThumbnails, coImages, coHTML}),
       true,
       "$g",
       "",
       {kTwice.arg("-target")}},
      // An empty word names itself; an empty folder is one error.
      {{"", "-a", "$g"}, Bits({coThumbnails, coImages, coHTML}), true, "$g", "", {kUnknown + "\"\""}},
      {{"-a", "-target", "", "$g"}, Bits({coThumbnails, coImages, coHTML}), true, "$g", "", {kNoTarget}},
      {{"-a", "-source", "", "$g"}, Bits({coThumbnails, coImages, coHTML}), true, "$g", "", {kNoSource}},
      // A mistyped "-n", before the file and as the last word.
      {{"-a-n", "$g"}, 0, false, "$g", "", {kUnknown + "-a-n"}},
      {{"-a", "-x"}, Bits({coThumbnails, coImages, coHTML}), false, "", "", {kUnknown + "-x"}},
      // A named file that is not there, or is a folder, with windows or without.
      {{"$m.kln"}, 0, false, "$m.kln", "", {kMissing}},
      {{"-n", "-a", "$m.kln"}, Bits({coNoGUI, coThumbnails, coImages, coHTML}), true, "$m.kln", "", {kMissing}},
      {{"-a", "$p.kln"}, Bits({coThumbnails, coImages, coHTML}), true, "$p.kln", "", {kFolder}},
      {{"-TARGET", "/any/new/folder", "-h", "$g"}, Bits({coTargetFolder, coHTML}), true, "$g", "", {}},
      {{"-target", "  ", "-h", "$g"}, Bits({coHTML}), true, "$g", "", {kNoTarget}},
      {{"-h", "$g", "-target"}, Bits({coHTML}), false, "", "", {kUnknown + "$g", kNoTarget}},
      // The gallery file taken for the missing folder runs nothing.
      {{"-a", "-n", "-target", "$g"}, Bits({coThumbnails, coImages, coHTML, coNoGUI}), false, "", "", {kNoTarget}},
      {{"-h", "notes.txt"}, Bits({coHTML}), false, "", "", {}},
      {{"-h", "$m"}, Bits({coHTML}), false, "", "", {}},
      {{"-x", "-h"}, Bits({coHTML}), false, "", "", {kUnknown + "-x"}},
      // The pictures of the file's own folder would be taken in place of the missing ones.
      {{"-a", "-source"}, Bits({coThumbnails, coImages, coHTML}), false, "", "", {kNoSource}},
      // Work without windows and nothing to do it with; "-n" alone asks for no work.
      {{"-n", "-a"}, Bits({coThumbnails, coImages, coHTML, coNoGUI}), false, "", "", {kNoSettings}},
      {{"-n", "-p", "$p"}, Bits({coPublish, coNoGUI}), false, "", "$p", {kNoSettings}},
      {{"-n"}, Bits({coNoGUI}), false, "", "", {}},
      {{}, 0, false, "", "", {}},
  };
  const QString lStartedIn = QDir::currentPath();
  QDir::setCurrent(Folder.Path());
  const auto lBack = qScopeGuard([&] { QDir::setCurrent(lStartedIn); });
  for (const auto &c : kCases) {
    QFile::remove(LogFileName());
    CommandLineFolder.clear();
    const QStringList lArgs = Args(c.Args);
    ParseCommandLineArguments(lArgs);
    const QString lWhat = lArgs.join(QLatin1Char(' '));
    EXPECT_EQ(CommandLineOptions, c.Options) << qPrintable(lWhat);
    EXPECT_EQ(bool(CommandLineProcessing), c.Processing) << qPrintable(lWhat);
    EXPECT_EQ(CommandLineGalleryFileName, Expand(c.GalleryFile)) << qPrintable(lWhat);
    EXPECT_EQ(CommandLineFolder, Expand(c.Folder)) << qPrintable(lWhat);
    QStringList lExpectedLog;
    for (const QString &lLine : c.Log)
      lExpectedLog << Expand(lLine.toLatin1().constData());
    EXPECT_EQ(LoggedMessages(), lExpectedLog) << qPrintable(lWhat);
    // A run without work ends in failure exactly when the log says "Error".
    EXPECT_EQ(CommandLineHadErrors, !lExpectedLog.filter(QRegularExpression(QStringLiteral("^Error: "))).isEmpty())
        << qPrintable(lWhat);
  }
}

// "-l" opens the log in a program of the desktop once the work is done: a
// run without windows where there is no display (cron, ssh) cannot, and
// says so before it starts; with a display, or with windows, it can.
TEST_F(CommandLineTest, ShowingTheLogNeedsADisplay)
{
  const QString kNoDisplay = QStringLiteral("Error: -l opens the log when the work is done, which needs a display; "
                                            "there is none. The log is \"%1\".")
                                 .arg(LogFileName());
  const struct {
    std::initializer_list<const char *> Args;
    bool Display;
    bool Refused;
  } kCases[] = {
      {{"-n", "-l", "-a", "$g"}, false, true},
      {{"-n", "-l", "-a", "$g"}, true, false},
      {{"-l", "-a", "$g"}, false, false},
  };
  for (const auto &c : kCases) {
    QFile::remove(LogFileName());
    ParseCommandLineArguments(Args(c.Args), c.Display);
    EXPECT_EQ(CommandLineHadErrors, c.Refused);
    EXPECT_EQ(LoggedMessages(), c.Refused ? QStringList{kNoDisplay} : QStringList());
  }
}

TEST_F(CommandLineTest, FolderOptionsKeepTheirFolders)
{
  ParseCommandLineArguments(Args({"-source", "$p", "-target", "/srv/www/gallery", "-a", "$g"}));
  EXPECT_EQ(CommandLineSourceFolder, Pictures);
  EXPECT_EQ(CommandLineTargetFolder, QStringLiteral("/srv/www/gallery"));

  TRecordingFiles lFiles;
  SetGalleryFileService(&lFiles);
  EXPECT_TRUE(OpenCommandLineFile());
  EXPECT_EQ(lFiles.Calls, (QStringList{"open holiday.kln style=0 check=0", "source " + Pictures}));
  EXPECT_TRUE(CommandLineGalleryFileName.isEmpty());
}

// "-target" is where the gallery goes, and with "-m" where the batch's
// galleries go: an unattended batch has no window to choose it in. A folder
// named relative to where Kelno starts means the same folder for the batch.
TEST_F(CommandLineTest, TargetIsTheGallerysOrTheBatchs)
{
  const QString lHere = QDir::currentPath();
  const struct {
    std::initializer_list<const char *> Args;
    const char *Target;   // "%h": the current folder
    const char *MFTarget; // nullptr: the file's own stays
  } kCases[] = {
      {{"-target", "/srv/www/gallery", "-a", "$g"}, "/srv/www/gallery", nullptr},
      {{"-target", "web/out/", "-a", "$g"}, "%h/web/out", nullptr},
      {{"-n", "-m", "-a", "-target", "/srv/www/", "$g"}, "/srv/www", "/srv/www"},
      {{"-M", "-target", "web", "-t", "$g"}, "%h/web", "%h/web"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Target);
    Settings = TKelnoSettings();
    Settings.MFTargetFolderType = tftSubFolder;
    Settings.MFTargetFolder = QStringLiteral("/files/own");
    ParseCommandLineArguments(Args(c.Args));
    TRecordingFiles lFiles;
    SetGalleryFileService(&lFiles);
    EXPECT_TRUE(OpenCommandLineFile());
    const auto lHome = [&lHere](const char *aText) { return QString::fromLatin1(aText).replace("%h", lHere); };
    EXPECT_EQ(Settings.TargetFolderType, tftOther);
    EXPECT_EQ(Settings.TargetFolder, lHome(c.Target));
    EXPECT_EQ(Settings.MFTargetFolderType, c.MFTarget ? tftOther : tftSubFolder);
    EXPECT_EQ(Settings.MFTargetFolder, c.MFTarget ? lHome(c.MFTarget) : QStringLiteral("/files/own"));
    SetCommandLineProcessing(false);
  }
}

TEST_F(CommandLineTest, StyleOpensAsANewUnnamedGalleryWithItsBaseline)
{
  TRecordingFiles lFiles;
  SetGalleryFileService(&lFiles);
  KelnoFileName = QStringLiteral("/old/gallery.kln");
  Settings.ThumbMaxWidth = 321;
  ParseCommandLineArguments(Args({"-n", "$s"}));
  EXPECT_TRUE(OpenCommandLineFile());
  EXPECT_EQ(KelnoFileName, QStringLiteral("Unnamed"));
  EXPECT_EQ(Settings.ThumbMaxWidth, 100); // reset before the style was read
  EXPECT_EQ(lFiles.Calls, (QStringList{"source ", "open Blue.KLS style=1 check=0", "baseline"}));
}

TEST_F(CommandLineTest, MissingFilesAndFoldersEndInKelnoException)
{
  const struct {
    std::initializer_list<const char *> Args;
    const char *Message;
  } kCases[] = {
      {{"-n", "$p"}, "Filename \"\" specified on the command line does not exist."},
      {{"-d", "$m.kln"}, "Filename \"$m.kln\" specified on the command line does not exist."},
      // Unattended, the gallery file's own folder does not stand in for it.
      {{"-n", "-source", "$m", "$g"},
       "The gallery was not created: the source folder \"$m\" given after -source does not exist."},
  };
  for (const auto &c : kCases) {
    ParseCommandLineArguments(Args(c.Args));
    try {
      OpenCommandLineFile();
      FAIL();
    } catch (const EKelnoException &e) {
      EXPECT_EQ(e.Message(), Expand(c.Message));
    }
  }
  // Unattended with no file named at all.
  SetCommandLineProcessing(true);
  CommandLineGalleryFileName.clear();
  EXPECT_THROW(
      {
        try {
          OpenCommandLineFile();
        } catch (const EKelnoException &e) {
          EXPECT_EQ(e.Message(), QStringLiteral("No settings filename specified on command line."));
          throw;
        }
      },
      EKelnoException);
}
