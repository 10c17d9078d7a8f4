#pragma once
// Building an Internet mail message (RFC 5322, MIME): a plain text body and
// files attached. Every header value is cleaned of line breaks and encoded
// (RFC 2047 words, RFC 2231 file names), so no outside text can add a header.

#include "platform/MailAddress.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

struct TMailAttachment {
  QString FileName; // the name the receiver sees
  QString ContentType;
  QByteArray Data;
  // When set, the bytes are read from this file as the message is written,
  // in place of Data.
  QString SourceFile;
};

struct TMailMessage {
  QString FromName;
  QString FromAddress;
  QList<TMailAddress> To, Cc; // Bcc never appears in the message itself
  QString Subject;
  QString Body;
  QString Mailer;
  QDateTime Date;
  QList<TMailAttachment> Attachments;
};

// A header value as RFC 2047 encoded words where it needs them; line breaks
// become blanks first.
QByteArray EncodeHeaderText(const QString &aText);

// The whole message, lines ending in CR LF. aBoundary separates the parts
// and must not occur in them (random when empty).
QByteArray BuildMailMessage(const TMailMessage &aMessage, QByteArray aBoundary = QByteArray());
// The same written to aOut piece by piece, so attachments from files are
// never held whole. Raises std::runtime_error when a file cannot be read or
// aOut cannot be written.
void WriteMailMessage(const TMailMessage &aMessage, QIODevice &aOut, QByteArray aBoundary = QByteArray());
