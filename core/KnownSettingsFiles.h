#pragma once
// The gallery, style and navigation files this account wrote or confirmed,
// each known by the SHA-256 digest of its bytes: a file that arrived from
// elsewhere (mailed, downloaded) is known only once the user allowed it.
//
// The digests live in one file of the user's data folder, written whole
// under a temporary name and readable by its owner only; several copies of
// Kelno remember files in it at once, each from its read to its write under
// the lock file beside it ("known_settings_files.lock"), so none drops a
// digest another remembered meanwhile. It begins with a
// line of its own, so no other file put in its place (a gallery's feed, say)
// can pass for it. It is read as a person or another tool may have left it:
// lines ending in CR LF or LF, a byte-order mark, digests in either case,
// blank lines.
//
// What it keeps: every digest it could read and each new one, up to the
// newest kMaxKnownFiles (a save of a changed file adds one: that many are
// decades of saving); a digest this process remembered is never dropped.
// A store that exists but cannot be read is said once in the log and is
// never overwritten: one that cannot be opened is left as it is, and
// nothing is remembered until it can be; one that is no store (its first
// line is not ours) or is larger than kMaxKnownStoreSize is moved aside,
// kept for the user, before a new store is begun.

#include <QByteArray>
#include <QString>

inline constexpr int kMaxKnownFiles = 100000;
// The largest store read: room for kMaxKnownFiles digests with CR LF and
// for stores made by hand; what is larger is none of ours.
inline constexpr qint64 kMaxKnownStoreSize = 8 * 1024 * 1024;

class TKnownSettingsFiles {
public:
  // aStoreFile: where the digests are kept.
  explicit TKnownSettingsFiles(const QString &aStoreFile);
  bool Knows(const QByteArray &aContent) const;
  // Adds the digest of aContent (moved to the newest place when it is
  // there). Throws std::runtime_error when the store cannot be read or
  // written.
  void Remember(const QByteArray &aContent) const;

private:
  QString fStoreFile;
};

// The store of this account: "known_settings_files" in the user's data folder.
QString KnownSettingsFilesStore();
TKnownSettingsFiles KnownSettingsFiles();
