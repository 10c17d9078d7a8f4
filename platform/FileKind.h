#pragma once
// What a name in a folder stands for when it is no file that can be read:
// a link to nothing, a named pipe, a device. Found with stat alone: nothing
// is opened, so a named pipe with no writer never holds the caller.

#include <QString>

// Empty for a regular file or a link to one; else why it cannot be read as
// a file, as it follows "cannot be read: " ("it links to "/mnt/nas/x.jpg",
// which does not exist").
QString NotAFileReason(const QString &aPath);
