#pragma once
// Which file of the folder shown each picture is. A rename moves a file to
// another name and keeps its inode, so a picture follows its inode from
// name to name, through swaps and renames onto a name that was taken. The
// folder is read whole each time (names and inodes, as the folder lists
// them, without a look at each file); only a file that seems to have moved
// is looked at, to tell it from a new file that took the number of one
// deleted: the moved one was made before the folder was last read.
//
// Kelno's own writes put a new file (a new inode) in place of the old one;
// they are told through platform/PlacedFiles.h, so a picture written here
// is followed also when another program renames it before the next read.
// A file written anew under its name by another program (as editors save)
// stays the picture of that name.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

// A picture of the folder model.
struct TFolderPicture {
  int32_t ID = -1;
  QString FullFileName;
  qint64 Size = 0; // as the model lists it
};

// What became of the pictures since the last read.
struct TFolderMoves {
  // Their files' new full names, to be taken all at once: two pictures that
  // swapped names each take the other's.
  std::vector<std::pair<int32_t, QString>> Renamed;
  // Pictures whose file is gone because another picture's file took its
  // name: what was kept for them goes with them, to no one.
  QList<int32_t> Gone;
  bool Empty() const { return Renamed.empty() && Gone.isEmpty(); }
};

class TFolderRenames {
public:
  TFolderRenames() = default;
  ~TFolderRenames() { Stop(); }
  TFolderRenames(const TFolderRenames &) = delete;
  TFolderRenames &operator=(const TFolderRenames &) = delete;

  // Reads aFolder as it is now: each picture is the file under its name.
  // Kelno's own writes in it are told from now on.
  void Read(const QString &aFolder, const std::vector<TFolderPicture> &aPictures);
  // What became of aPictures (the model's, with the names it has now)
  // since the last read; nothing for a folder that cannot be read. The
  // folder as it is now becomes the next start once the moves are taken
  // (Taken); until then the next Follow starts from the last read again.
  TFolderMoves Follow(const std::vector<TFolderPicture> &aPictures);
  void Taken();
  // No folder followed any more.
  void Stop();

private:
  struct TKnown {
    quint64 Inode = 0;
    qint64 Size = -1; // when the inode was taken after the model's listing; -1: the model's
  };
  struct TState {
    QHash<int32_t, TKnown> Known; // by picture ID
    QSet<quint64> OwnWrites;      // inodes Kelno wrote since the read
    timespec ReadTime{0, 0};      // when the read began
  };
  // Whether the file aName, which holds aInode now, is the one aKnown was
  // when aState was read.
  static bool SameFile(const TState &aState, const QString &aName, quint64 aInode, const TKnown &aKnown,
                       qint64 aListedSize);
  static void TakeOwnWrites(TState &aState, const std::vector<TFolderPicture> &aPictures);

  QString fFolder;
  TState fState;
  std::optional<TState> fFollowed; // what Follow found, until taken
};
