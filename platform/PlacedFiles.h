#pragma once
// The files this process put in place (CommitSaveFile, ReplaceFileWith) in
// the one folder someone follows by inode (the explorer's folder shown):
// each new file has a new inode, and the follower takes it for the file it
// replaced, even when another program renamed it before the follower read
// the folder again. Any thread may put files in place.

#include <QHash>
#include <QString>
#include <QtGlobal>

struct TPlacedFile {
  quint64 Inode = 0;
  qint64 Size = 0;
};

// Files put in place in aFolder are kept from now on, until taken; those of
// any other folder are not. An empty folder keeps none.
void FollowPlacedFiles(const QString &aFolder);
// aFileName (a full name) was put in place as aFile.
void NotePlacedFile(const QString &aFileName, const TPlacedFile &aFile);
// The files put in place in the folder followed since the last call, the
// last of each name.
QHash<QString, TPlacedFile> TakePlacedFiles();
