#pragma once
// Opening files and addresses with the desktop's default programs.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QUrl;

// Opens a local file or folder with its default program.
bool OpenWithDefaultProgram(const QString &aFileName);
// The same, watched where the desktop's opener can be (below): aFailed runs
// later when no program took the file.
bool OpenWithDefaultProgram(const QString &aFileName, const std::function<void()> &aFailed);
// Each of aFiles the same way; once every one has been taken or not,
// aNotOpened hears of those that nothing took (in aFiles' order), when
// there are any.
void OpenEachWithDefaultProgram(const QStringList &aFiles, std::function<void(const QStringList &)> aNotOpened);

// The address as a URL: with a scheme as written, without one guessed the
// way a browser's address bar does ("www.example.com" -> http).
QUrl AddressToUrl(const QString &aAddress);

// Addresses that come from outside input (files, pages, metadata) may only
// name these schemes: http, https, ftp, mailto, file.
bool IsAllowedOutsideAddress(const QUrl &aUrl);

// Opens an address with the default program of its scheme. With
// aFromOutside only the schemes above are opened.
bool OpenAddress(const QString &aAddress, bool aFromOutside);
bool OpenAddress(const QString &aAddress, bool aFromOutside, const std::function<void()> &aFailed);

// One way of handing something to the desktop, as the watched forms above
// take it: false when it could not start; aFailed, when it is watched, runs
// later if nothing took the work.
using TDesktopOpening = std::function<bool(const std::function<void()> &aFailed)>;
// Tries aOpenings in turn, each next one once the one before could not start
// or, watched, found nothing. aFailed runs when all have failed: at once
// when none could start (the result is false), or later.
bool OpenFirstAnswering(std::vector<TDesktopOpening> aOpenings, std::function<void()> aFailed);

// On a desktop session the watched forms start the desktop's opener
// (xdg-open) themselves, which says when nothing answered; elsewhere (no
// display, or xdg-open missing) they ask Qt, which only knows whether it
// could ask. Tests switch it on with their own xdg-open.
bool DesktopOpenerWatched();
void SetDesktopOpenerWatched(bool aWatched);
