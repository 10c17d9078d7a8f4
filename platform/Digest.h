#pragma once
// MD5 (RFC 1321) and SHA-256 digests as lower-case hexadecimal text.

#include <QByteArray>
#include <QString>

QString Md5HexOfData(const QByteArray &aData);
QString Sha256HexOfData(const QByteArray &aData);

// Reads the file in pieces; throws std::runtime_error when it cannot be read.
QString Md5HexOfFile(const QString &aFileName);
QString Sha256HexOfFile(const QString &aFileName);
