#pragma once
// The program's own data (buttons, backgrounds, banners, masks, frames,
// templates, styles) as gallery files name it. It belongs to no user, so a
// file from elsewhere may always use it, and a gallery file names it so that
// another installation finds its own copy.

#include <QString>

// Whether aPath, by its real place, lies in this installation's shipped data.
bool IsShippedData(const QString &aPath);

// This installation's copy of a shipped picture that aName names in another
// installation ("<prefix>/share/kelno/<folder>/NAME", or a source tree's
// ".../resources/<folder>/NAME", <folder> one of the shipped picture
// folders); empty when aName names none, or this installation has no
// picture of that name there.
QString ThisInstallationsShippedPicture(const QString &aName);

// How a gallery file stores a button: one of this installation's shipped
// buttons by its bare name, as the defaults are, while the buttons folder
// (aButtonsFolder) finds it by that name again; anything else as it is.
QString StoredButtonName(const QString &aFileName, const QString &aButtonsFolder);
