#pragma once
// The local help: an index and one HTML page per help context in the shipped
// "help" folder, opened in the browser.

#include <QString>
#include <cstdint>
#include <vector>

struct THelpPage {
  int32_t HelpContext;
  const char *FileName; // in the help folder
};

// Every help context that has a page of its own.
const std::vector<THelpPage> &HelpPages();
// The page of aHelpContext in the help folder; "index.html" for 0 or a
// context without a page.
QString HelpPageFileName(int32_t aHelpContext);
// Opens the page of aHelpContext (the index when that page is missing) in
// the default browser; a missing help file is reported.
void ShowKelnoHelp(int32_t aHelpContext);
