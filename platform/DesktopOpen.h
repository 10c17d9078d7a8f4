#pragma once
// Opening files and addresses with the desktop's default programs.

#include <QString>

class QUrl;

// Opens a local file or folder with its default program.
bool OpenWithDefaultProgram(const QString &aFileName);

// The address as a URL: with a scheme as written, without one guessed the
// way a browser's address bar does ("www.example.com" -> http).
QUrl AddressToUrl(const QString &aAddress);

// Addresses that come from outside input (files, pages, metadata) may only
// name these schemes: http, https, ftp, mailto, file.
bool IsAllowedOutsideAddress(const QUrl &aUrl);

// Opens an address with the default program of its scheme. With
// aFromOutside only the schemes above are opened.
bool OpenAddress(const QString &aAddress, bool aFromOutside);
