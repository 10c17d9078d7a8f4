#pragma once
// The template sets the user manages: the shipped sets and the user's own,
// new sets copied from the program's templates into the user's folder, and
// renaming and deleting, which touch the user's own sets only. A set name
// comes from a text box or from someone's gallery file, so each one is
// checked to name a folder directly inside a templates folder.

#include <QString>
#include <QStringList>

// The names of the user's sets, then those of the shipped sets the user has
// none of the same name of.
QStringList TemplateSetNames();
// The folder of the user's set aName when the name is a set name and that
// folder exists directly inside the user's templates folder; else empty.
QString UserTemplateSetFolder(const QString &aName);

// Each returns false when the trimmed name is empty and nothing was done;
// refusals raise KelnoException and leave everything as it was.
// A new set of the user's: a copy of the program's own templates.
bool NewTemplateSet(const QString &aName);
// Sends the user's set to the trash.
bool DeleteTemplateSet(const QString &aName);
// Gives the user's set aName the name aNewName; never replaces a set.
bool RenameTemplateSet(const QString &aName, const QString &aNewName);
