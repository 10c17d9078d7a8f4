#pragma once
// Every file of a publish, the remote log among them, goes up under a
// temporary name in its own folder and is renamed over its real name only
// once it is whole: a publish cut short (killed, its connection broken,
// stopped) leaves each real name whole or as it was. What it leaves under a
// temporary name, the next publish removes.

#include <QString>
#include <QStringList>
#include <functional>

class TFtpClient;

// aName + ".kelno-upload-" + the first 8 hex digits of the MD5 of aName. The
// digest makes it a name nobody gives by chance, so only what Kelno left is
// ever taken for a temporary name.
QString UploadTemporaryName(const QString &aName);
// The real name behind a temporary name; empty for any other name.
QString UploadRealName(const QString &aName);

// aSend stores the bytes under the name it is given, in the client's current
// folder, and returns their MD5; this is returned. The temporary name is then
// renamed over aName. Where the server refuses to rename over a file, aName
// is deleted first; an EFtpError naming aName and every reply raises when
// even that fails.
QString UploadInPlace(TFtpClient &aFTP, const QString &aName,
                      const std::function<QString(const QString &aTemporary)> &aSend);

// Deletes every temporary name in the client's current folder: none can be
// on its way up while no worker runs. Returns the names deleted.
QStringList RemoveStrayUploads(TFtpClient &aFTP);
