#pragma once
// Icons of the desktop's theme by their freedesktop names, with a small set
// of the program's own for desktops whose theme lacks them.

#include <QIcon>
#include <initializer_list>

// The theme's icon of the first of aNames it has; else the program's own
// icon of the first name (null when there is none).
QIcon DesktopIcon(std::initializer_list<const char *> aNames);

// The picture of a sort direction button.
QIcon SortDirectionIcon(bool aReversed);
