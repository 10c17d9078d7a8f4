/*
 * Sends the desktop's file manager one blocking D-Bus call and reports whether a proper reply came
 * back.
 */
#include "platform/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {
// A file manager started on demand takes a moment to answer.
constexpr int kCallTimeoutMs = 5000;
} // namespace

bool ShowItemPropertiesInFileManager(const QString &aFullFileName)
{
  QDBusConnection lBus = QDBusConnection::sessionBus();
  if (!lBus.isConnected())
    return false;
  QDBusMessage lCall = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
  // Made absolute because the file manager runs in a working directory of its own.
  const QString lUri = QUrl::fromLocalFile(QFileInfo(aFullFileName).absoluteFilePath()).toString(QUrl::FullyEncoded);
  lCall << QStringList{lUri} << QString();
  // An error reply or a timeout comes back as another message type and so gives false.
  return lBus.call(lCall, QDBus::Block, kCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}
