#pragma once
// Which picture class reads which file extension, with the description the
// open dialogs show. The picture classes register themselves at start.

#include <QString>
#include <vector>

struct TPictureClassRegistration {
  QString Extension; // without the dot, lower case
  QString Description;
  QString ClassName;
};

// Replaces an earlier registration of the same extension.
void RegisterFileFormat(const QString &aExtension, const QString &aDescription, const QString &aClassName);
// Drops every extension registered for the class.
void UnregisterGraphicClass(const QString &aClassName);
// In order of registration.
const std::vector<TPictureClassRegistration> &RegisteredFileFormats();
// The class that reads the extension (any case, with or without the dot); empty when none.
QString GraphicClassOfExtension(const QString &aExtension);
