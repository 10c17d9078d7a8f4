#pragma once
// The per-user options tree: keys holding typed values, kept in one INI file
// under the user's config folder, readable and writable by its owner only.
// Keys are paths with "\" between the levels ("Image Explorer\Grid"); the
// empty key is the root. Only this layer knows the file format.
//
// Several copies of the program may share the file. A copy writes only the
// values it changed, over what the file holds when it writes: a value
// written as this copy last read it (or last wrote it, or took it as stored
// with TakeAsStored) is left as the file has it now, unless the file holds
// none there. A copy that writes values by what it read of others (a list it
// merges) holds a TSettingsStoreLock from that read to its Flush.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/FileLock.h"

class QSettings;
class QVariant;

class TSettingsStore {
public:
  // How a read went: a value of another kind than asked is not taken.
  enum TReadResult : int32_t { rrOk = 0, rrMissing = 1, rrWrongKind = 2 };

  // Without a file name: the user's options file.
  explicit TSettingsStore(const QString &aFileName = QString());
  ~TSettingsStore();
  TSettingsStore(const TSettingsStore &) = delete;
  TSettingsStore &operator=(const TSettingsStore &) = delete;

  // "$XDG_CONFIG_HOME/Tarnwick/Kelno Image Zed Ired Ozizize.ini".
  static QString DefaultFileName();
  QString FileName() const;

  bool KeyExists(const QString &aKey) const;
  bool ValueExists(const QString &aKey, const QString &aName) const;
  QStringList ValueNames(const QString &aKey) const;

  // Booleans are numbers (any non-zero is true), integers 32-bit numbers,
  // floats 8 bytes of an IEEE 754 double, least significant byte first.
  TReadResult ReadBool(const QString &aKey, const QString &aName, bool &aValue) const;
  TReadResult ReadInteger(const QString &aKey, const QString &aName, int32_t &aValue) const;
  TReadResult ReadString(const QString &aKey, const QString &aName, QString &aValue) const;
  TReadResult ReadFloat(const QString &aKey, const QString &aName, double &aValue) const;

  void WriteBool(const QString &aKey, const QString &aName, bool aValue);
  void WriteInteger(const QString &aKey, const QString &aName, int32_t aValue);
  void WriteString(const QString &aKey, const QString &aName, const QString &aValue);
  void WriteFloat(const QString &aKey, const QString &aName, double aValue);

  // This copy holds aValue (a bool, int, text or double) for the value as if
  // it had read it: a later write of the same is no change. For a value
  // missing from the file, whose default the copy took.
  void TakeAsStored(const QString &aKey, const QString &aName, const QVariant &aValue) const;

  void DeleteValue(const QString &aKey, const QString &aName);
  // The key with its values and subkeys.
  void DeleteKey(const QString &aKey);

  // Writes pending changes to the file (owner-only, and with the owner and
  // group it had). A file this account may not write (ReplaceRefusal,
  // platform/SaveFileCommit.h) stays as it is: the user may keep the options
  // so on purpose. That is no error of the caller's; the first refusal of
  // the process goes to the refusal handler. Throws std::runtime_error when
  // the file cannot be written otherwise.
  void Flush();

  // Told once a process when a Flush leaves the options file alone (by
  // default a line on standard error).
  using TRefusalHandler = std::function<void(const QString &aFileName, const QString &aReason)>;
  static void SetRefusalHandler(TRefusalHandler aHandler);

private:
  // What this copy last read or wrote of a value. Unchanged: aStamp is that
  // and the file holds a value there (the write is left out); else aStamp is
  // noted as written.
  void Note(const QString &aPath, const QString &aStamp) const;
  bool Unchanged(const QString &aPath, const QString &aStamp) const;
  void Forget(const QString &aPathOrKey, bool aBelow);

  std::unique_ptr<QSettings> fSettings;
  bool fChanged = false;
};

// Held from a read of the options file to the write of what this copy made
// of it: another copy of Kelno doing the same waits, so that neither writes
// over what the other added meanwhile. The store that reads is made once
// the lock is held, so it reads the file as it is then.
class TSettingsStoreLock {
public:
  // Without a file name: the user's options file.
  explicit TSettingsStoreLock(const QString &aFileName = QString());

private:
  TFileLock fLock;
};
