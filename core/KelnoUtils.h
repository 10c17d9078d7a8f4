#pragma once
// Program-specific helpers shared by the designer, the generator and the
// gallery files.

#include <QString>

// A button, background or banner picture named in a gallery whose file does
// not exist is looked for under the same file name in the program's folder
// of that kind; when found there the name is changed to that file. True when
// the name (changed or not) names an existing file.
bool ButtonImageCheck(QString &aFullFileName);
bool BackgroundImageCheck(QString &aFullFileName);
bool BannerImageCheck(QString &aFullFileName);
