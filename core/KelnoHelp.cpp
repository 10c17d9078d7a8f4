/*
 * Turns a numeric help context into an HTML page and opens it. A fixed table pairs contexts with
 * page names, a lookup searches it and falls back to the index, and the display step joins the
 * name to the folder of the configured help file. That file must exist even when another page is
 * wanted, since it both locates the folder and stands in for a missing page.
 */
#include "core/KelnoHelp.h"

#include "core/DesktopHandOff.h"
#include "core/Globals.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/twdialogs.h"

#include <QDir>
#include <QFileInfo>

const std::vector<THelpPage> &HelpPages()
{
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Several contexts may share a page: 13400 and 13500 both give file-locations.html.
  static const std::vector<THelpPage> kPages = {
      {1050, "designer.html"},          {3500, "overwrite.html"},       {8000, "explorer.html"},
      {8600, "explorer-options.html"},  {12000, "database-clean.html"}, {12400, "database-export.html"},
      {12500, "database-import.html"},  {12700, "run-options.html"},    {13300, "date-format.html"},
      {16100, "image-effects.html"},    {17500, "data-mover.html"},     {1150, "file-locations.html"},
      {13400, "file-locations.html"},   {13500, "file-locations.html"}, {13550, "file-locations.html"},
      {1250, "thumbnail-options.html"}, {1330, "image-options.html"},   {17200, "crop-to-fit.html"},
      {11550, "rename-files.html"},     {1650, "titles.html"},          {17400, "rss-feed.html"},
      {15800, "font-style.html"},       {6200, "html-design.html"},     {1100, "designer.html"},
      {1200, "designer.html"},          {1300, "designer.html"},        {1400, "designer.html"},
      {2500, "preferences.html"},       {2510, "preferences.html"},     {2520, "preferences.html"},
      {2540, "preferences.html"},       {2550, "preferences.html"},     {9700, "preferences.html"},
      {9800, "preferences.html"},       {6000, "templates.html"},       {2700, "multi-folder.html"},
      {1450, "index-page.html"},        {14600, "index-page.html"},     {14700, "index-page.html"},
      {14750, "index-page.html"},       {14760, "index-page.html"},     {14800, "index-page.html"},
      {14900, "index-page.html"},       {1550, "image-pages.html"},     {15100, "image-pages.html"},
      {15150, "image-pages.html"},      {15200, "image-pages.html"},    {15300, "image-pages.html"},
      {15400, "image-pages.html"},      {9000, "picture-info.html"},    {11800, "picture-info.html"},
      {11900, "picture-info.html"},     {8100, "email.html"},           {6300, "frames-options.html"},
      {1475, "navigation.html"},        {1530, "slideshow.html"},       {9100, "publish.html"},
      {9110, "publish.html"},           {9120, "publish.html"},         {14500, "movie-frame.html"},
  };
  return kPages;
}

QString HelpPageFileName(int32_t aHelpContext)
{
  // A linear search in which the first match wins, so a second entry for the same context would
  // have no effect.
  for (const THelpPage &p : HelpPages())
    if (p.HelpContext == aHelpContext)
      return QLatin1String(p.FileName);
  return QStringLiteral("index.html");
}

void ShowKelnoHelp(int32_t aHelpContext)
{
  const QString lHelpFile = Settings.KelnoHelpFile;
  if (lHelpFile.isEmpty() || !QFileInfo::exists(lHelpFile)) {
    MessageDlg(QStringLiteral("The help file \"%1\" does not exist.").arg(lHelpFile), mtError, MsgDlgButtons({mbOK}));
    return;
  }
  // With the help file at help/index.html, context 8100 gives help/email.html, and 0, which has no
  // entry, gives help/index.html.
  const QString lPage = QFileInfo(lHelpFile).dir().filePath(HelpPageFileName(aHelpContext));
  // When the page is missing, the configured file itself opens, whatever its name.
  OpenOrReport(QFileInfo::exists(lPage) ? lPage : lHelpFile, true, QStringLiteral("the help page"),
               QStringLiteral("web browser"));
}
