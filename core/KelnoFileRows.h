#pragma once
// Which rows of the settings table a gallery or style file holds; shared by
// the writer and the reader.

#include "core/GallerySettings.h"
#include "core/Globals.h"

#include <QList>

inline bool RowInKelnoFile(const TSettingDef &d, bool aIsStyle)
{
  if (d.Section == nullptr || d.Has(sfNotStored))
    return false;
  if (aIsStyle && d.Has(sfGalleryOnly))
    return false;
  return !d.Has(sfRunOption) || Settings.SaveRunOptionsInGalleryFiles;
}

// The run commands: a backslash at a line's end joins the lines, so their
// line breaks are part of them (core/IniMemo.h, WriteIniText).
inline bool IsRunCommandRow(const TSettingDef &d)
{
  return d.Has(sfRunOption) && d.Type == stText;
}

// The navigation bars' button pictures.
inline bool IsNavigationButtonRow(const TSettingDef &d)
{
  return d.Has(sfNavigation) && d.Type == stText && QLatin1String(d.Name).endsWith(QLatin1String("Image"));
}

// The rows whose pictures are looked for in the buttons folder.
inline bool IsButtonRow(const TSettingDef &d)
{
  return IsNavigationButtonRow(d) || QLatin1String(d.Name) == QLatin1String("PrintServiceLinkButton");
}

// A run command's section ("[RunAfter]") that the last gallery or style file
// read holds but does not take (IniTextSectionUnread, core/IniMemo.h), and
// the command the row took instead. The run tells it while the row still
// holds that command.
struct TUnreadCommandSection {
  const TSettingDef *Row;
  QString Taken;
  bool KeyMissing; // else the key holds a command of its own
};
QList<TUnreadCommandSection> &UnreadCommandSections();
