#pragma once
// Text files of unknown origin: byte-order marks, UTF-8, and the 8-bit
// fallback (Windows-1252) for text written by Windows programs.

#include <QByteArray>
#include <QString>
#include <cstdint>

enum TTextEncoding : int32_t { teNone = 0, teUTF8 = 1, teUTF16LE = 2, teUTF16BE = 3, teANSI = 4 };

// Decodes aBytes. With teNone the byte-order mark decides; text without one
// is UTF-8 when valid, else Windows-1252. aDetected (when given) receives the
// encoding used.
QString DecodeText(const QByteArray &aBytes, TTextEncoding aEncoding = teNone, TTextEncoding *aDetected = nullptr);

// Encodes aText; UTF-8 and UTF-16 get their byte-order mark when aWithBOM.
QByteArray EncodeText(const QString &aText, TTextEncoding aEncoding, bool aWithBOM = true);

bool IsValidUtf8(const QByteArray &aBytes);
QString DecodeWindows1252(const QByteArray &aBytes);
QByteArray EncodeWindows1252(const QString &aText);
