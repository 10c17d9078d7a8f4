#pragma once
// The options of the program's command line, kept as a 16-bit mask.

#include <cstdint>

enum TCommandLineOption : int32_t {
  coThumbnails = 0,
  coImages = 1,
  coMultiFolder = 2,
  coHTML = 3,
  coPublish = 4,
  coNoClose = 5,
  coShowLog = 6,
  coSourceFolder = 7,
  coTargetFolder = 8,
  coNoGUI = 9
};

// A set of TCommandLineOption: member n is bit n.
using TCommandLineOptions = uint16_t;

constexpr TCommandLineOptions CommandLineBit(TCommandLineOption o)
{
  return TCommandLineOptions(1u << o);
}
constexpr bool HasOption(TCommandLineOptions set, TCommandLineOption o)
{
  return (set & CommandLineBit(o)) != 0;
}

static_assert(CommandLineBit(coThumbnails) == 0x001 && CommandLineBit(coHTML) == 0x008);
static_assert(CommandLineBit(coNoClose) == 0x020 && CommandLineBit(coNoGUI) == 0x200);

extern TCommandLineOptions CommandLineOptions;

#include <QString>
#include <QStringList>

extern QString CommandLineGalleryFileName;     // gallery or style file; cleared once opened
extern QString CommandLineFolder;              // existing folder the explorer shows first
extern QString CommandLineSourceFolder;        // after "-source"
extern QString CommandLineMissingSourceFolder; // after "-source", when that folder does not exist
extern QString CommandLineTargetFolder;        // after "-target"
// True when the last parse logged an error (also on standard error).
extern bool CommandLineHadErrors;

// Fills the command-line state and switches CommandLineProcessing from the
// arguments (without the program name). Every fault of the line is logged
// (also on standard error) and makes CommandLineHadErrors true: an unknown
// word, a word that begins with "-" where a folder belongs, "-source" or
// "-target" without a folder or given twice, a named gallery or style file
// that is not there, work that cannot run as asked (work without a gallery
// or style file, "-n", "-p" or "-m" with one but without -a, -t, -i or -h,
// "-n -l" where aWithDisplay is false). "-n" alone asks for nothing.
void ParseCommandLineArguments(const QStringList &aArguments, bool aWithDisplay = true);
// True, with the closing line in the log, when the command line has errors:
// nothing may run then, not even windows, as what runs would not be what
// the line asks for. The errors are in the log and on standard error
// already.
bool RefuseFaultyCommandLine();
// The options, one line each, as "--help" prints them.
QString CommandLineUsage();

// Why the named settings file cannot be opened; empty when it can.
QString CommandLineFileProblem();
// Why an unattended run of these options would create nothing ("-p" or
// "-m" alone, "-n" without -a, -t, -i or -h); empty when it creates.
QString WorkWithoutTasks(TCommandLineOptions aOptions);
// Opens the named gallery or style file and applies "-source" and "-target";
// true when one was loaded. A missing file ends in KelnoException, and so
// does an unattended run whose "-source" folder does not exist.
bool OpenCommandLineFile();
