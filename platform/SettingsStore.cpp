/*
 * Reads and writes typed values in a QSettings INI file that several running copies of the program
 * may share. A read checks the kind of the value and notes a stamp of it in one table for the
 * whole process. A write compares its own stamp with that table and reaches QSettings when the two
 * differ or no value is there. Flush syncs what is pending and looks after the file's mode and
 * owner; the destructor calls it for changes left over. The merge lock is the caller's to take, as
 * Flush does not take it.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SaveFileCommit.h"

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// QSettings parts its groups with "/", so "Image Explorer\Grid" becomes "Image Explorer/Grid".
// Value names do not pass through here.
QString GroupOf(const QString &aKey)
{
  QString lGroup = aKey;
  lGroup.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return lGroup;
}

// A value of the root key has no group, so its path is the bare name without a leading "/".
QString PathOf(const QString &aKey, const QString &aName)
{
  return aKey.isEmpty() ? aName : GroupOf(aKey) + QLatin1Char('/') + aName;
}

// Values written in this run are still typed; values read from the file
// are texts or byte arrays.
bool IsNumberVariant(const QVariant &v)
{
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::Bool: return true;
  default: return false;
  }
}

// Text counts when all of it, apart from outer spaces, is a decimal number in the range of int: "
// 42 " gives 42, while "4x" and "3000000000" fail and leave aValue as it was.
bool ToInt32(const QVariant &v, int32_t &aValue)
{
  if (IsNumberVariant(v)) {
    aValue = int32_t(v.toLongLong());
    return true;
  }
  if (v.typeId() != QMetaType::QString)
    return false;
  bool lOk = false;
  const int lValue = v.toString().trimmed().toInt(&lOk);
  if (lOk)
    aValue = lValue;
  return lOk;
}

std::mutex gRefusalLock;
TSettingsStore::TRefusalHandler gRefusalHandler;
std::atomic<bool> gRefusalTold{false};

void TellRefusal(const QString &aFileName, const QString &aReason)
{
  // The exchange lets one thread through, even when several stores are refused at once.
  if (gRefusalTold.exchange(true))
    return;
  TSettingsStore::TRefusalHandler lHandler;
  {
    // The handler is copied under the lock and called after it is released, so a handler that
    // itself calls SetRefusalHandler does not deadlock.
    std::lock_guard<std::mutex> lLock(gRefusalLock);
    lHandler = gRefusalHandler;
  }
  if (lHandler)
    lHandler(aFileName, aReason);
  else
    std::fprintf(stderr, "Kelno: the options file \"%s\" is not saved: %s\n", QFile::encodeName(aFileName).constData(),
                 aReason.toLocal8Bit().constData());
}

// A value as this copy last read or wrote it, by the file and its path: "i"
// and the number, "s" and the text, "f" and the double's bytes.
struct TSeenValues {
  QMutex Lock;
  QHash<QString, QString> Stamps;
};

// Shared by all stores of the process and kept after they are gone: a second store on the same
// file knows what the first one read.
TSeenValues &Seen()
{
  static TSeenValues sSeen;
  return sSeen;
}

// The leading letter keeps the kinds apart: the number 1 is "i1" and the text "1" is "s1", so
// changing only the kind still counts as a change.
QString IntegerStamp(int32_t aValue)
{
  return QLatin1Char('i') + QString::number(aValue);
}

QString StringStamp(const QString &aValue)
{
  return QLatin1Char('s') + aValue;
}

// Decimal text with 17 significant digits, enough to tell any two different finite doubles apart;
// 0.1 gives "f0.10000000000000001".
QString FloatStamp(double aValue)
{
  return QLatin1Char('f') + QString::number(aValue, 'g', 17);
}

} // namespace

// Also arms the telling again, so the next refusal is reported even if an earlier one was. An
// empty handler brings back the line on standard error.
void TSettingsStore::SetRefusalHandler(TRefusalHandler aHandler)
{
  std::lock_guard<std::mutex> lLock(gRefusalLock);
  gRefusalHandler = std::move(aHandler);
  gRefusalTold = false;
}

TSettingsStore::TSettingsStore(const QString &aFileName)
    : fSettings(std::make_unique<QSettings>(aFileName.isEmpty() ? DefaultFileName() : aFileName, QSettings::IniFormat))
{
}

TSettingsStore::~TSettingsStore()
{
  if (!fChanged)
    return;
  try {
    Flush();
  } catch (...) {
    // A destructor cannot report; the explicit Flush does.
  }
}

QString TSettingsStore::DefaultFileName()
{
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
         + QStringLiteral("/Tarnwick/Kelno Image Zed Ired Ozizize.ini");
}

QString TSettingsStore::FileName() const
{
  return fSettings->fileName();
}

// A key exists through the values in it or at any depth below it; one without any is reported as
// missing.
bool TSettingsStore::KeyExists(const QString &aKey) const
{
  if (aKey.isEmpty())
    return !fSettings->allKeys().isEmpty();
  fSettings->beginGroup(GroupOf(aKey));
  const bool lExists = !fSettings->allKeys().isEmpty();
  // Must match beginGroup, or the group would be put before every later path of this store.
  fSettings->endGroup();
  return lExists;
}

bool TSettingsStore::ValueExists(const QString &aKey, const QString &aName) const
{
  return fSettings->contains(PathOf(aKey, aName));
}

QStringList TSettingsStore::ValueNames(const QString &aKey) const
{
  if (aKey.isEmpty())
    return fSettings->childKeys();
  fSettings->beginGroup(GroupOf(aKey));
  const QStringList lNames = fSettings->childKeys();
  fSettings->endGroup();
  return lNames;
}

// Goes through the integer read, so the stamp noted is the one WriteBool compares with. aValue
// changes only on rrOk.
TSettingsStore::TReadResult TSettingsStore::ReadBool(const QString &aKey, const QString &aName, bool &aValue) const
{
  int32_t lValue = 0;
  const TReadResult r = ReadInteger(aKey, aName, lValue);
  if (r == rrOk)
    aValue = lValue != 0;
  return r;
}

TSettingsStore::TReadResult TSettingsStore::ReadInteger(const QString &aKey, const QString &aName,
                                                        int32_t &aValue) const
{
  const QString lPath = PathOf(aKey, aName);
  const QVariant v = fSettings->value(lPath);
  if (!v.isValid())
    return rrMissing;
  if (!ToInt32(v, aValue))
    return rrWrongKind;
  // The stamp is made from the number, not from its spelling: for a text "042" it is "i42", and
  // writing 42 leaves that text alone.
  Note(lPath, IntegerStamp(aValue));
  return rrOk;
}

TSettingsStore::TReadResult TSettingsStore::ReadString(const QString &aKey, const QString &aName, QString &aValue) const
{
  const QString lPath = PathOf(aKey, aName);
  const QVariant v = fSettings->value(lPath);
  if (!v.isValid())
    return rrMissing;
  // A number written in this run is still typed and is given as its text. The stamp then becomes
  // that of a text, so writing the same number again as an integer is a change.
  if (v.typeId() != QMetaType::QString && !IsNumberVariant(v))
    return rrWrongKind;
  aValue = v.toString();
  Note(lPath, StringStamp(aValue));
  return rrOk;
}

TSettingsStore::TReadResult TSettingsStore::ReadFloat(const QString &aKey, const QString &aName, double &aValue) const
{
  const QString lPath = PathOf(aKey, aName);
  const QVariant v = fSettings->value(lPath);
  if (!v.isValid())
    return rrMissing;
  if (v.typeId() != QMetaType::QByteArray || v.toByteArray().size() != 8)
    return rrWrongKind;
  const QByteArray lBytes = v.toByteArray();
  uint64_t lBits = 0;
  // Starts with the last byte, which ends up on top, whatever the byte order of the machine. For
  // 1.0 the bytes are six zeros, F0, 3F, and the result is 0x3FF0000000000000.
  for (int i = 7; i >= 0; --i)
    lBits = (lBits << 8) | uint8_t(lBytes[i]);
  std::memcpy(&aValue, &lBits, sizeof aValue);
  Note(lPath, FloatStamp(aValue));
  return rrOk;
}

void TSettingsStore::WriteBool(const QString &aKey, const QString &aName, bool aValue)
{
  WriteInteger(aKey, aName, aValue ? 1 : 0);
}

void TSettingsStore::WriteInteger(const QString &aKey, const QString &aName, int32_t aValue)
{
  const QString lPath = PathOf(aKey, aName);
  // Unchanged has already noted the new stamp when it returns false, so setValue has to follow.
  if (Unchanged(lPath, IntegerStamp(aValue)))
    return;
  fSettings->setValue(lPath, int(aValue));
  fChanged = true;
}

void TSettingsStore::WriteString(const QString &aKey, const QString &aName, const QString &aValue)
{
  const QString lPath = PathOf(aKey, aName);
  if (Unchanged(lPath, StringStamp(aValue)))
    return;
  fSettings->setValue(lPath, aValue);
  fChanged = true;
}

void TSettingsStore::WriteFloat(const QString &aKey, const QString &aName, double aValue)
{
  const QString lPath = PathOf(aKey, aName);
  if (Unchanged(lPath, FloatStamp(aValue)))
    return;
  uint64_t lBits = 0;
  std::memcpy(&lBits, &aValue, sizeof lBits);
  QByteArray lBytes(8, '\0');
  // Byte i takes the bits from 8 * i upwards, the order ReadFloat puts together again.
  for (int i = 0; i < 8; ++i)
    lBytes[i] = char(uint8_t(lBits >> (8 * i)));
  fSettings->setValue(lPath, lBytes);
  fChanged = true;
}

// Touches neither the settings nor fChanged. A later write of the same value is left out only if
// the store holds a value there by then; while it holds none, the write goes through. Bool and
// integers share a stamp, as they do in the writes.
void TSettingsStore::TakeAsStored(const QString &aKey, const QString &aName, const QVariant &aValue) const
{
  const QString lPath = PathOf(aKey, aName);
  switch (aValue.typeId()) {
  case QMetaType::Bool:
  case QMetaType::Int:
  case QMetaType::LongLong: Note(lPath, IntegerStamp(int32_t(aValue.toLongLong()))); break;
  case QMetaType::Double: Note(lPath, FloatStamp(aValue.toDouble())); break;
  default: Note(lPath, StringStamp(aValue.toString())); break;
  }
}

void TSettingsStore::DeleteValue(const QString &aKey, const QString &aName)
{
  const QString lPath = PathOf(aKey, aName);
  fSettings->remove(lPath);
  Forget(lPath, false);
  fChanged = true;
}

void TSettingsStore::DeleteKey(const QString &aKey)
{
  if (aKey.isEmpty())
    fSettings->clear();
  else
    fSettings->remove(GroupOf(aKey));
  Forget(aKey.isEmpty() ? QString() : GroupOf(aKey), true);
  fChanged = true;
}

// The zero character cannot occur in a file name, so file and path never run into each other in
// the table's key.
void TSettingsStore::Note(const QString &aPath, const QString &aStamp) const
{
  TSeenValues &s = Seen();
  const QMutexLocker lLock(&s.Lock);
  s.Stamps.insert(fSettings->fileName() + QChar(0) + aPath, aStamp);
}

// A question that also records its answer, both under one lock. Say this copy read 5 and another
// copy has since stored 7: writing 5 here is left out and the 7 stays, while writing 6 notes "i6"
// and goes through.
bool TSettingsStore::Unchanged(const QString &aPath, const QString &aStamp) const
{
  TSeenValues &s = Seen();
  const QMutexLocker lLock(&s.Lock);
  const QString lId = fSettings->fileName() + QChar(0) + aPath;
  const auto it = s.Stamps.constFind(lId);
  // A value the file no longer holds (a file removed, a key deleted) is
  // written again.
  if (it != s.Stamps.cend() && *it == aStamp && fSettings->contains(aPath))
    return true;
  s.Stamps.insert(lId, aStamp);
  return false;
}

// What the file holds after a delete is this copy's again to write.
void TSettingsStore::Forget(const QString &aPathOrKey, bool aBelow)
{
  TSeenValues &s = Seen();
  const QMutexLocker lLock(&s.Lock);
  const QString lId = fSettings->fileName() + QChar(0) + aPathOrKey;
  if (!aBelow) {
    s.Stamps.remove(lId);
    return;
  }
  // The "/" keeps a delete of "Grid" from forgetting "Grid2/Size". For the root the prefix ends in
  // the zero character and so covers all values of this file and of no other.
  const QString lPrefix = aPathOrKey.isEmpty() ? lId : lId + QLatin1Char('/');
  s.Stamps.removeIf([&](const QHash<QString, QString>::iterator &it) { return it.key().startsWith(lPrefix); });
}

void TSettingsStore::Flush()
{
  const QString lFile = fSettings->fileName();
  // Comes first, because both the refusal check and the creation below look at the folder.
  QDir().mkpath(QFileInfo(lFile).absolutePath());
  // Before anything changes it: making the file owner-only would make a
  // file of the user's that is read-only writable again.
  const QString lRefusal = ReplaceRefusal(lFile);
  if (!lRefusal.isEmpty()) {
    // Cleared so that the destructor does not try, and get refused, once more.
    fChanged = false;
    TellRefusal(lFile, lRefusal);
    return;
  }
  const QByteArray lName = QFile::encodeName(lFile);
  struct stat lBefore;
  // Owner and group must be taken before the sync, which may put a new file in place.
  const bool lExisted = ::stat(lName.constData(), &lBefore) == 0;
  if (!lExisted) {
    // Created owner-only before the first value reaches it; never over one
    // another copy of Kelno has written meanwhile.
    QFile f(lFile);
    // NewOnly fails when the file has appeared since the stat. The result is not checked here; the
    // status after the sync decides.
    if (f.open(QIODevice::NewOnly))
      f.close();
  }
  QFile::setPermissions(lFile, kOwnerOnly);
  // Also takes in what other copies have written since the last sync. The mode is set on both
  // sides of it: before, so that an existing file is closed to others while values go in, and
  // after, as the file may be a new one.
  fSettings->sync();
  QFile::setPermissions(lFile, kOwnerOnly);
  // The file is written anew: where root writes another account's options,
  // they stay that account's.
  struct stat lAfter;
  // A file that did not exist before keeps the ids it was made with. A failed chown is only
  // printed, because the values are written by then.
  if (lExisted && ::stat(lName.constData(), &lAfter) == 0
      && (lAfter.st_uid != lBefore.st_uid || lAfter.st_gid != lBefore.st_gid)
      && ::chown(lName.constData(), lBefore.st_uid, lBefore.st_gid) != 0)
    std::fprintf(stderr, "Kelno: the options file \"%s\" could not be given back to its owner\n", lName.constData());
  // Cleared before the throw, so the destructor does not repeat a failed write; a caller who wants
  // another try calls Flush again.
  fChanged = false;
  if (fSettings->status() != QSettings::NoError)
    throw std::runtime_error(QStringLiteral("Cannot write the options file \"%1\"").arg(lFile).toStdString());
}

namespace {

// Not "<file>.lock": Qt takes that one around each write of the file, and
// would take ours for one it left behind. Its folder is made, as the first
// write would make it.
QString MadeStoreLockFile(const QString &aFileName)
{
  // Picks the default as the store's constructor does, so lock and store agree on the file.
  const QString lFile = aFileName.isEmpty() ? TSettingsStore::DefaultFileName() : aFileName;
  QDir().mkpath(QFileInfo(lFile).absolutePath());
  return lFile + QStringLiteral(".merge.lock");
}

} // namespace

// The name is made before fLock is built, so the folder exists when TFileLock gets it.
TSettingsStoreLock::TSettingsStoreLock(const QString &aFileName) : fLock(MadeStoreLockFile(aFileName)) {}
