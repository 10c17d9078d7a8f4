#pragma once
// The pictures of an e-mail: the size choices, the list of pictures (table
// EmailFiles on the folder model's connection), the estimate of the mail's
// size and the reduced copies that are attached.

#include "core/UserDefs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class THeldFolder;
class TSQLiteDatabase;

struct TEmailImageSizeRow {
  TEmailImageSize Size;
  const char *Caption;
  int32_t Box; // pictures are reduced to fit Box x Box pixels
};

// In the order of the size box.
const QList<TEmailImageSizeRow> &EmailImageSizes();
const TEmailImageSizeRow &EmailImageSizeRow(TEmailImageSize aSize);
// The bytes a reduced picture is taken to need; -1 for "no reduction".
int64_t EmailImageSizeEstimate(TEmailImageSize aSize);

struct TEmailFile {
  QString Folder, FileName, FullFileName;
  int64_t Size = 0;
  int32_t Rotation = 0, Height = 0, Width = 0;
};

class TEmailFileList {
public:
  // Creates the table on aDatabase when it is missing.
  explicit TEmailFileList(TSQLiteDatabase &aDatabase);

  // False when the path is listed already.
  bool Add(const TEmailFile &aFile);
  void Remove(const QString &aFullFileName);
  void Clear();
  int32_t Count();
  QList<TEmailFile> Files();
  // Pictures smaller than the box count with their file size.
  int64_t EstimatedSize(TEmailImageSize aSize);

private:
  TSQLiteDatabase &fDatabase;
};

// The row of a picture file: its rotation from the image database, its size
// as shown and its file size.
TEmailFile ReadEmailFile(const QString &aFullFileName);

// A new private folder "kelno_email", "kelno_email2", ... in the temporary
// folder, held while the object lives and removed with its files when it
// dies (platform/HeldFolder.h); raises the internal error when none can be
// made. The folders a killed program left go first, once a day old: a mail
// program reads the attachments only as its user sends the message.
std::unique_ptr<THeldFolder> CreateEmailTempFolder();

// Removes the folders above that no running program holds once a day old:
// left by a killed program, or handed to a mail program before a quit.
void RemoveAbandonedEmailFolders();

// Makes the attachment of one picture in aFolder: reduced into the box as a
// JPEG of quality 90 without metadata when larger, a JPEG copied unchanged,
// anything else turned into a JPEG. Its name is the picture's, made unique
// ("a.jpg", "a[2].jpg") with the extension ".jpg". Returns the new file.
QString PrepareEmailImage(const TEmailFile &aFile, TEmailImageSize aSize, const QString &aFolder);

// Label and position (0..100) of a preparation step; false cancels.
using TEmailProgress = std::function<bool(const QString &aLabel, int aPosition)>;

// Prepares every listed picture into aFolder, reporting each step. Returns
// the attachments; an empty list when aProgress cancelled.
QStringList PrepareEmailImages(const QList<TEmailFile> &aFiles, TEmailImageSize aSize, const QString &aFolder,
                               const TEmailProgress &aProgress);
