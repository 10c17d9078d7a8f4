#pragma once
// Small decisions of the explorer's file commands, apart from its window.

#include <QString>

// The program the "Edit" command starts for aSetting (the image editor
// option): an executable file, or a bare program name found on the search
// path; empty when there is none.
QString ImageEditorProgram(const QString &aSetting);

// The text of the properties box shown when no file manager shows its own:
// kind, location, size, time, access and, for pictures, their size. The
// first line names the kind, so no file name there can read as markup.
QString FilePropertiesText(const QString &aFullFileName);
