#pragma once
// The explorer's case of bench_jpeg_limits: costly files first in a folder,
// photos after them, loaded by the thumbnail loader as the explorer loads a
// folder. Each row reports when the photos' thumbnails came and when the
// last one came; the caller adds the process's peak memory.

#include <QString>
#include <QStringList>

// Runs a row as a child: `--explorer PROCESSORS N FILE...`, the last N files
// being the photos; PROCESSORS 0 for this machine's. Sets up its own application, as the loader reports to a window.
int LoadAsExplorer(int argc, char **argv);
// Makes the rows' files in aDir.
int MakeExplorerFiles(const QString &aDir);
// Each row in a child started by aRunChild(name, arguments).
void RunExplorerRows(const QString &aDir, void (*aRunChild)(const char *, const QStringList &));
