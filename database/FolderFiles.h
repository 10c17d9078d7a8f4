#pragma once
// A folder's files looked at through the folder opened once: a large
// folder's build then walks no full path and makes one status call per file.

#include <QIODevice>
#include <QString>
#include <memory>

class TFolderFiles {
public:
  explicit TFolderFiles(const QString &aFolder);
  ~TFolderFiles();
  TFolderFiles(const TFolderFiles &) = delete;
  TFolderFiles &operator=(const TFolderFiles &) = delete;

  struct TStatus {
    bool Found = false;
    qint64 Size = 0;
    double Modified = 0; // local time, as a date-time number
    bool Writable = false;
  };
  // The status of aFileName (a name in the folder). With aReader, the file
  // is opened too and aReader reads it (null when it cannot be opened).
  TStatus Status(const QString &aFileName, std::unique_ptr<QIODevice> *aReader = nullptr) const;

private:
  int fFolder = -1;
};
