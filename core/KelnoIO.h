#pragma once
// The log file "kelno.log" in the user's data folder. Lines come from every
// thread and from every Kelno process at once; a lock file beside the log
// ("kelno.log.lock") serialises the appends and the cut. Writing the log
// never throws: a failure is reported once on stderr.

#include <QString>

// Appends "<short date> <long time> <message>" when command-line processing
// runs, LogActions is on or aForceLog is set. Workers see LogActions as the
// user-interface thread last published it (never the live setting). Every line but the file's first
// is preceded by CR LF, so the file never ends with a line break. Control
// characters in the message become visible escapes ("\r", "\n", "\x1b"):
// one message is one line.
void WriteMessageToLogFile(const QString &aMessage, bool aForceLog = false);

// The message with its control characters as those visible escapes.
QString EscapeControlCharacters(const QString &aMessage);

// A message written for a box, its paragraphs on one line for the log: each
// run of line breaks becomes one blank, so no log line shows an escaped break
// for the program's own layout (and none can start a line of its own).
QString JoinMessageLines(const QString &aMessage);

// Cuts a log above 50,000 bytes to what follows the first line break of its
// last 40,000 bytes (so every line left is whole), through a temporary file.
void LimitLogFileSize();

// The log's full name, worked out once.
QString LogFileName();

// Takes LogActions and the log's name anew from the settings and the data
// folder; on the user-interface thread, before workers start and after the
// data folder changed.
void PublishLogSettings();

inline constexpr qint64 kLogFileMaxSize = 50000;
inline constexpr qint64 kLogFileCutSize = kLogFileMaxSize * 8 / 10;
