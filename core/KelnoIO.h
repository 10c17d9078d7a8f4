#pragma once
// The log file "kelno.log" in the user's data folder. Lines come from every
// thread and from every Kelno process at once; a lock file beside the log
// ("kelno.log.lock") serialises the appends and the cut. Each line carries
// its process's tag, so the lines of two runs that share the log can be told
// apart. Writing the log never throws: a failure is reported once on stderr.
//
// While command-line processing runs, every error and warning line also goes
// to standard error (cron mails it, a terminal shows it), and a warning that
// repeats one already given, apart from the names in it, is counted instead
// (WriteRepeatedWarningCounts).

#include <QString>

// Appends "<short date> <long time> [<tag>] <message>" when command-line
// processing runs, LogActions is on or aForceLog is set. Workers see
// LogActions as the user-interface thread last published it (never the live
// setting). Every line ends with CR LF (a file whose last line has none, as
// older releases wrote it, gets one first). Control characters, line breaks and the
// characters that reorder text in the message become visible escapes ("\r",
// "\n", "\x1b", "\u202e"): one message is one line, shown as it is stored.
void WriteMessageToLogFile(const QString &aMessage, bool aForceLog = false);

// The message with those characters as visible escapes.
QString EscapeControlCharacters(const QString &aMessage);

// Prints "Kelno: " and the message, escaped as the log writes it, on
// standard error: where the person or script that started an unattended run
// reads what went wrong.
void TellOnStandardError(const QString &aMessage);
// An error an unattended run's box told, said on standard error as an error
// ("Error: " + aMessage) once the next line is said there, or when the run
// ends. When that next line is an error that restates it (the run's summary
// after its box: "Publishing files failed." and then "Publishing files
// failed: 3 uploaded, 1 failed."), that line stands for both; a box that
// repeats an error said already is not said again.
void HoldErrorForStandardError(const QString &aMessage);
// Says the held error now, if there is one.
void TellHeldError();
// How many errors this process said on standard error, or holds to say.
int ErrorsOnStandardError();
// While one lives, this thread's error lines go to the log alone: a summary
// whose cause standard error has said already.
class TErrorsInLogOnly {
public:
  explicit TErrorsInLogOnly(bool aOn);
  ~TErrorsInLogOnly();
  TErrorsInLogOnly(const TErrorsInLogOnly &) = delete;
  TErrorsInLogOnly &operator=(const TErrorsInLogOnly &) = delete;

private:
  bool fOn;
};

// A message written for a box, its paragraphs on one line for the log: each
// run of line breaks becomes one blank, so no log line shows an escaped break
// for the program's own layout (and none can start a line of its own). A
// break inside a quoted name ("...") belongs to the name and stays, to be
// shown escaped as every line shows it.
QString JoinMessageLines(const QString &aMessage);

// "[<process id>]": the tag of this process's lines.
QString LogRunTag();

// While on (a command-line run, from its start), a warning that repeats one
// of the run's, apart from the names in it, is counted instead of written.
// Switching it off writes the counts, as WriteRepeatedWarningCounts does.
void CountRepeatedWarnings(bool aOn);
// Writes, for each warning that repeated, one line with its count, and
// forgets them: at the end of a command-line run.
void WriteRepeatedWarningCounts();

// Cuts a log above 50,000 bytes to at most 40,000 bytes of whole lines,
// through a temporary file. The oldest lines go first, but each run keeps its
// opening line while any of its lines stay, and this process's errors and
// warnings stay while anything else can go.
void LimitLogFileSize();

// The log's full name, worked out once.
QString LogFileName();

// Takes LogActions and the log's name anew from the settings and the data
// folder; on the user-interface thread, before workers start and after the
// data folder changed.
void PublishLogSettings();

inline constexpr qint64 kLogFileMaxSize = 50000;
inline constexpr qint64 kLogFileCutSize = kLogFileMaxSize * 8 / 10;
