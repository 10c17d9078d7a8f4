#pragma once
// Setting the desktop wallpaper on the desktop named by XDG_CURRENT_DESKTOP:
// the GNOME family through gsettings, KDE Plasma through its D-Bus scripting
// call, Xfce through xfconf-query. Programs run with argument lists, never a
// shell.

#include <QString>
#include <cstdint>

enum TWallpaperDesktop : int32_t { wdUnknown = 0, wdGnome = 1, wdPlasma = 2, wdXfce = 3 };

// From a value of XDG_CURRENT_DESKTOP ("ubuntu:GNOME"); any entry counts.
TWallpaperDesktop WallpaperDesktop(const QString &aCurrentDesktop);

// Makes aFileName the wallpaper of the running desktop. Empty when done,
// else a message that says what failed.
QString SetDesktopWallpaper(const QString &aFileName);
