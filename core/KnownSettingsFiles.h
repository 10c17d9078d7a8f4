#pragma once
// The gallery, style and navigation files this account wrote or confirmed,
// each known by the SHA-256 digest of its bytes: a file that arrived from
// elsewhere (mailed, downloaded) is known only once the user allowed it.
//
// The digests live in one small file of the user's data folder, written
// whole under a temporary name and readable by its owner only. It begins
// with a line of its own, so no other file put in its place (a gallery's
// feed, say) can pass for it, and holds the newest kMaxKnownFiles digests.

#include <QByteArray>
#include <QString>

inline constexpr int kMaxKnownFiles = 4096;

class TKnownSettingsFiles {
public:
  // aStoreFile: where the digests are kept.
  explicit TKnownSettingsFiles(const QString &aStoreFile);
  bool Knows(const QByteArray &aContent) const;
  // Adds the digest of aContent (moved to the newest place when it is
  // there). Throws std::runtime_error when the store cannot be written.
  void Remember(const QByteArray &aContent) const;

private:
  QString fStoreFile;
};

// The store of this account: "known_settings_files" in the user's data folder.
QString KnownSettingsFilesStore();
TKnownSettingsFiles KnownSettingsFiles();
