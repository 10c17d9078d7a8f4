#pragma once
// What a drag over the explorer's views does, what dropped data holds, and
// the files dropped addresses and pictures become: rules without widgets.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QMimeData;

// The shell's drop effects.
enum TDropEffect : int32_t { deNone = 0, deCopy = 1, deMove = 2, deLink = 4 };

Qt::DropAction DropActionOf(TDropEffect aEffect);
TDropEffect DropEffectOf(Qt::DropAction aAction);

// What a drag brings, read from its data.
struct TDropData {
  QStringList Files; // local paths, without trailing "/"
  QString URL;       // a web address when no files came
  QString Title;     // the link's title, when the source gave one
  QImage Image;
  bool Cut = false; // marked as cut by a file manager or by us
};
TDropData ReadDropData(const QMimeData &aData);

// A file list for a drag or the clipboard, with the desktops' cut markers
// when aCut.
QMimeData *FileListMimeData(const QStringList &aFiles, bool aCut);
// The data offers something the file views take.
bool CanPasteData(const QMimeData *aData);

// A drag over the thumbnail view or grid (a picture without files comes
// from no folder).
struct TDragOver {
  bool HasFiles = false;
  bool HasURL = false;
  QString DragFolder; // the folder of the first file
  QString DropFolder; // the folder shown
  bool Ctrl = false, Shift = false;
  bool SameDrive = false; // both folders on one file system
  // A reorder over an item that is being dragged (a selected grid row).
  bool OverDraggedItem = false;
};
TDropEffect GetDropEffect(const TDragOver &aDrag);
// A drag over a folder-tree node: never into a dragged folder or below it,
// nor into the folder the files are in.
TDropEffect GetTreeDropEffect(const TDragOver &aDrag, const QStringList &aFiles);

// A dropped address's file name: its path's last part, percent-decoded once,
// made one legal, visible name ("" when nothing is left).
QString URLFileName(const QString &aURL);
// The shortcut's name for a dropped link.
QString ShortcutFileName(const QString &aTitle);

// Writes what a dropped address becomes in aFolder: a picture's address
// starts aDownload (address, target file), and the file comes later; any
// other a ".url" shortcut. The shortcut's full name; "" for a download.
// Dropped and pasted files are new ones under names nothing holds, so
// none is written through a link into another folder.
using TDownloadFunc = std::function<void(const QString &aURL, const QString &aFile)>;
QString WriteDroppedAddress(const QString &aFolder, const QString &aURL, const QString &aTitle,
                            const TDownloadFunc &aDownload);
// Saves a dropped picture as "image.png" (made unique) in aFolder; its name.
QString SaveDroppedImage(const QString &aFolder, const QImage &aImage);

// A cut item's look in the grid and the folder tree: aValue (the model's
// own data for aRole) ghosted.
QVariant GhostedData(int aRole, const QVariant &aValue);
