/*
 * Writes a multipart/mixed message to a device: the headers and the text body in one piece, then
 * each attachment, then the closing boundary. Text for headers first loses its line breaks in
 * OneLine, then goes out as it is, quoted or encoded, depending on PlainAscii. Bodies and
 * attachments are base64 in lines of fixed length, and a file is coded block by block, so memory
 * use does not grow with its size. BuildMailMessage is the same path with a memory buffer as the
 * device.
 */
#include "platform/MailMessage.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <stdexcept>

namespace {

// A full chunk of 45 bytes codes to 60 characters without padding; "=?UTF-8?B?" and "?=" add 12,
// which makes 72.
constexpr qsizetype kEncodedChunk = 45; // UTF-8 bytes per encoded word, so a word stays below 76 characters
constexpr qsizetype kBase64Line = 76;

// Replaces one for one, so a CR LF pair becomes two blanks and the length stays the same.
QString OneLine(const QString &aText)
{
  QString lText = aText;
  for (QChar &c : lText)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
      c = QLatin1Char(' ');
  return lText;
}

// Text holding "=?" counts as not plain, because a mail reader could take it for the start of an
// encoded word.
bool PlainAscii(const QString &aText)
{
  for (QChar c : aText)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e)
      return false;
  return !aText.contains(QLatin1String("=?"));
}

// Splits UTF-8 only between characters.
QList<QByteArray> Utf8Chunks(const QString &aText)
{
  QList<QByteArray> lChunks;
  QByteArray lChunk;
  for (qsizetype i = 0; i < aText.size(); ++i) {
    // A surrogate pair is converted as one character of four bytes; converted apart, its halves
    // would not give valid UTF-8.
    const qsizetype lLength = aText.at(i).isHighSurrogate() && i + 1 < aText.size() ? 2 : 1;
    const QByteArray lChar = aText.mid(i, lLength).toUtf8();
    i += lLength - 1;
    // With 44 bytes gathered, a two-byte character would make 46, so the chunk closes at 44 and
    // the character opens the next one.
    if (lChunk.size() + lChar.size() > kEncodedChunk) {
      lChunks << lChunk;
      lChunk.clear();
    }
    lChunk += lChar;
  }
  if (!lChunk.isEmpty())
    lChunks << lChunk;
  return lChunks;
}

QByteArray Base64Lines(const QByteArray &aData)
{
  const QByteArray lCoded = aData.toBase64();
  QByteArray lResult;
  // Room for the CR LF of each line: 100 coded characters need 100 + 2 + 2 = 104 bytes for two
  // lines.
  lResult.reserve(lCoded.size() + lCoded.size() / kBase64Line * 2 + 2);
  for (qsizetype i = 0; i < lCoded.size(); i += kBase64Line)
    lResult += lCoded.mid(i, kBase64Line) + "\r\n";
  return lResult;
}

[[noreturn]] void Fail(const QString &aMessage)
{
  throw std::runtime_error(aMessage.toStdString());
}

void Write(QIODevice &aOut, const QByteArray &aBytes)
{
  if (aOut.write(aBytes) != aBytes.size())
    Fail(QStringLiteral("Cannot write the email message: ") + aOut.errorString());
}

// Whole lines of 57 bytes each make the coded lines of the whole.
void WriteBase64File(QIODevice &aOut, const QString &aFileName)
{
  // 57 * 1024 = 58368 bytes. A block that is no multiple of 57 would end in a short line, perhaps
  // with padding, in the middle of the attachment.
  constexpr qint64 kBlock = kBase64Line / 4 * 3 * 1024;
  QFile lFile(aFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    Fail(QStringLiteral("Cannot read file \"%1\". %2").arg(aFileName, lFile.errorString()));
  for (;;) {
    const QByteArray lBlock = lFile.read(kBlock);
    // An empty read means the end of the file or a failure; only error() tells them apart.
    if (lBlock.isEmpty()) {
      if (lFile.error() != QFileDevice::NoError)
        Fail(QStringLiteral("Cannot read file \"%1\". %2").arg(aFileName, lFile.errorString()));
      return;
    }
    Write(aOut, Base64Lines(lBlock));
  }
}

// A plain quoted name where it is safe ASCII, else its RFC 2231 form.
QByteArray FileNameParameter(const QString &aFileName)
{
  const QString lName = OneLine(aFileName);
  if (PlainAscii(lName) && !lName.contains(QLatin1Char('"')) && !lName.contains(QLatin1Char('\\')))
    return "filename=\"" + lName.toLatin1() + '"';
  // "é.txt" becomes UTF-8''%C3%A9.txt. Names with a quote or a backslash also come here, so the
  // plain form needs no escapes.
  return "filename*=UTF-8''" + lName.toUtf8().toPercentEncoding("", "\"'*");
}

// "Name <address>", the name quoted or encoded as it needs.
QByteArray MailboxHeader(const QString &aName, const QString &aAddress)
{
  const QString lName = OneLine(aName).trimmed();
  const QByteArray lAddress = OneLine(aAddress).trimmed().toUtf8();
  if (lName.isEmpty())
    return lAddress;
  // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
  // before a quote would be doubled too. An encoded name stands without quotes, since encoded
  // words are not recognised inside a quoted string.
  return (PlainAscii(lName) ? '"' + lName.toLatin1().replace('\\', "\\\\").replace('"', "\\\"") + '"'
                            : EncodeHeaderText(lName))
         + " <" + lAddress + '>';
}

QByteArray AddressHeader(const QList<TMailAddress> &aAddresses)
{
  QList<QByteArray> lMailboxes;
  for (const TMailAddress &a : aAddresses)
    lMailboxes << MailboxHeader(a.Name, a.Address);
  return lMailboxes.join(", ");
}

// Gives the right-hand side of the Message-ID, which needs one even when the sender's address has
// no "@".
QByteArray Domain(const QString &aAddress)
{
  const qsizetype lAt = aAddress.lastIndexOf(QLatin1Char('@'));
  return lAt < 0 ? QByteArray("localhost") : aAddress.mid(lAt + 1).toUtf8();
}

} // namespace

QByteArray EncodeHeaderText(const QString &aText)
{
  const QString lText = OneLine(aText);
  if (PlainAscii(lText))
    return lText.toLatin1();
  QList<QByteArray> lWords;
  for (const QByteArray &lChunk : Utf8Chunks(lText))
    lWords << "=?UTF-8?B?" + lChunk.toBase64() + "?=";
  // The line break and blank fold the header. Readers drop the white space between neighbouring
  // encoded words, so the text joins up again without a gap.
  return lWords.join("\r\n ");
}

QByteArray BuildMailMessage(const TMailMessage &aMessage, QByteArray aBoundary)
{
  QBuffer lBuffer;
  lBuffer.open(QIODevice::WriteOnly);
  WriteMailMessage(aMessage, lBuffer, aBoundary);
  return lBuffer.data();
}

void WriteMailMessage(const TMailMessage &aMessage, QIODevice &aOut, QByteArray aBoundary)
{
  // Base64 has no "-", so no coded line can look like a boundary line, which starts with "--".
  if (aBoundary.isEmpty())
    aBoundary = "kelno-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "-"
                + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
  const QString lFrom = OneLine(aMessage.FromAddress).trimmed();
  QByteArray m;
  m += "From: " + MailboxHeader(aMessage.FromName, lFrom) + "\r\n";
  if (!aMessage.To.isEmpty())
    m += "To: " + AddressHeader(aMessage.To) + "\r\n";
  if (!aMessage.Cc.isEmpty())
    m += "Cc: " + AddressHeader(aMessage.Cc) + "\r\n";
  m += "Subject: " + EncodeHeaderText(aMessage.Subject) + "\r\n";
  // One time serves both the Date header and the Message-ID.
  const QDateTime lDate = aMessage.Date.isValid() ? aMessage.Date : QDateTime::currentDateTime();
  m += "Date: " + lDate.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  m += "Message-ID: <" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '.'
       + QByteArray::number(lDate.toSecsSinceEpoch()) + '@' + Domain(lFrom) + ">\r\n";
  if (!aMessage.Mailer.isEmpty())
    m += "X-Mailer: " + EncodeHeaderText(aMessage.Mailer) + "\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + aBoundary + "\"\r\n\r\n";
  m += "--" + aBoundary + "\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  // The coded lines end in CR LF, so the boundary that follows starts a line of its own.
  m += Base64Lines(aMessage.Body.toUtf8());
  Write(aOut, m);
  for (const TMailAttachment &a : aMessage.Attachments) {
    QByteArray lHead = "--" + aBoundary + "\r\n";
    lHead += "Content-Type: " + OneLine(a.ContentType).toLatin1() + "\r\n";
    lHead += "Content-Transfer-Encoding: base64\r\n";
    lHead += "Content-Disposition: attachment;\r\n " + FileNameParameter(a.FileName) + "\r\n\r\n";
    Write(aOut, lHead);
    if (a.SourceFile.isEmpty())
      Write(aOut, Base64Lines(a.Data));
    else
      WriteBase64File(aOut, a.SourceFile);
  }
  // The "--" after the boundary marks the end of the last part.
  Write(aOut, "--" + aBoundary + "--\r\n");
}
