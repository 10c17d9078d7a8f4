#pragma once
// MD5 digests (RFC 1321) as 32 lower-case hexadecimal characters.

#include <QByteArray>
#include <QString>

QString Md5HexOfData(const QByteArray &aData);

// Reads the file in pieces; throws std::runtime_error when it cannot be read.
QString Md5HexOfFile(const QString &aFileName);
