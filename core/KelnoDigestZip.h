#pragma once
// MD5 digests as hexadecimal text, the stored-password wrappers around the
// kelno8 library, and the zip operations of the publishing log and of
// legacy database backups.

#include <QString>

// 32 lower-case hexadecimal digits. MD5Sum throws std::runtime_error when
// the file cannot be read; MD5SumFromString hashes the UTF-8 bytes.
QString MD5Sum(const QString &aFileName);
QString MD5SumFromString(const QString &aText);

// Scramble and unscramble a stored password. Never fail: a failure gives the
// empty text. Blanks and control characters at both ends are dropped.
QString K8EncodeString(const QString &aText);
QString K8DecodeString(const QString &aText);

// Zips aFullFileName as the one entry (its bare name) of aZippedFullFileName,
// or, when that is empty, replaces the file by its zipped form.
void ZipFile(const QString &aFullFileName, const QString &aZippedFullFileName);

// Extracts the one file of the archive aFullFileName to aUnzippedFullFileName,
// or over the archive itself when that is empty.
void UnzipFile(const QString &aFullFileName, const QString &aUnzippedFullFileName);

// Extracts every entry into aFolder; names that would leave it are refused.
void UnZipFolder(const QString &aZipFileName, const QString &aFolder);
