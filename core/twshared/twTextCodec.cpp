/*
 * Turns the bytes of a text into a QString and back. DecodeText settles the encoding first, from
 * the caller's choice, a byte-order mark or a UTF-8 check, and then hands the bytes to the
 * matching decoder. EncodeText goes the other way for a given encoding. The Windows-1252 pair
 * shares one table, indexed when decoding and searched when encoding.
 */
#include "core/twshared/twTextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// 0x80..0x9F of Windows-1252; 0 where the code page has no character.
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool StartsWith(const QByteArray &aBytes, const char *aMark, int aLen)
{
  // The size test comes first so that memcmp cannot read past the end of a short array.
  return aBytes.size() >= aLen && memcmp(aBytes.constData(), aMark, aLen) == 0;
}

QString DecodeUtf16(QByteArrayView aBytes, bool aBigEndian)
{
  QStringDecoder lDecoder(aBigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
  return lDecoder.decode(aBytes);
}

} // namespace

bool IsValidUtf8(const QByteArray &aBytes)
{
  // Stateless makes a sequence cut off at the end an error; otherwise the decoder would wait for
  // more bytes.
  QStringDecoder lDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // decode() does its work only when its result is turned into a QString, so this variable is
  // needed before hasError() means anything.
  QString lText = lDecoder.decode(aBytes);
  return !lDecoder.hasError();
}

QString DecodeWindows1252(const QByteArray &aBytes)
{
  QString lResult(aBytes.size(), Qt::Uninitialized);
  QChar *lOut = lResult.data();
  for (unsigned char c : aBytes) {
    char16_t u = c;
    // 0x80 becomes U+20AC, while 0x81 has no entry and stays U+0081.
    if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0)
      u = kCp1252High[c - 0x80];
    *lOut++ = QChar(u);
  }
  return lResult;
}

QByteArray EncodeWindows1252(const QString &aText)
{
  QByteArray lResult;
  lResult.reserve(aText.size());
  for (QChar ch : aText) {
    char16_t u = ch.unicode();
    // The five bytes the code page leaves undefined were read as U+0081 and
    // friends; they go back to their own bytes so a file survives a re-save.
    const bool lUndefined = u >= 0x80 && u <= 0x9F && kCp1252High[u - 0x80] == 0;
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || lUndefined) {
      lResult.append(char(u));
      continue;
    }
    // Stays '?' for a character outside the code page; one stored as a surrogate pair gives two.
    char lOut = '?';
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == u && u != 0) {
        lOut = char(0x80 + i);
        break;
      }
    lResult.append(lOut);
  }
  return lResult;
}

QString DecodeText(const QByteArray &aBytes, TTextEncoding aEncoding, TTextEncoding *aDetected)
{
  TTextEncoding lEnc = aEncoding;
  QByteArrayView lBody(aBytes);
  if (StartsWith(aBytes, "\xEF\xBB\xBF", 3)) {
    // A mark counts only when no encoding or the same one was asked for. With teANSI these three
    // bytes stay in the body and are decoded as three characters.
    if (lEnc == teNone || lEnc == teUTF8) {
      lEnc = teUTF8;
      lBody = lBody.sliced(3);
    }
  } else if (StartsWith(aBytes, "\xFF\xFE", 2)) {
    if (lEnc == teNone || lEnc == teUTF16LE) {
      lEnc = teUTF16LE;
      lBody = lBody.sliced(2);
    }
  } else if (StartsWith(aBytes, "\xFE\xFF", 2)) {
    if (lEnc == teNone || lEnc == teUTF16BE) {
      lEnc = teUTF16BE;
      lBody = lBody.sliced(2);
    }
  }
  // Reached with teNone only when no mark was found. Plain ASCII and empty input pass as UTF-8.
  if (lEnc == teNone)
    lEnc = IsValidUtf8(aBytes) ? teUTF8 : teANSI;
  if (aDetected)
    *aDetected = lEnc;

  switch (lEnc) {
  case teUTF16LE: return DecodeUtf16(lBody, false);
  case teUTF16BE: return DecodeUtf16(lBody, true);
  case teANSI: return DecodeWindows1252(lBody.toByteArray());
  case teUTF8:
  default: return QString::fromUtf8(lBody);
  }
}

QByteArray EncodeText(const QString &aText, TTextEncoding aEncoding, bool aWithBOM)
{
  switch (aEncoding) {
  case teUTF16LE:
  case teUTF16BE: {
    QStringEncoder lEncoder(aEncoding == teUTF16BE ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    QByteArray lResult;
    // The encoder is created without the flag that writes a mark, so it is put in front by hand.
    if (aWithBOM)
      lResult = aEncoding == teUTF16BE ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    lResult += QByteArray(lEncoder.encode(aText));
    return lResult;
  }
  // This code page has no byte-order mark, so aWithBOM is ignored.
  case teANSI: return EncodeWindows1252(aText);
  case teUTF8:
  case teNone:
  default: return (aWithBOM ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + aText.toUtf8();
  }
}
