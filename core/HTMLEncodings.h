#pragma once
// The page encodings offered for generated pages.

#include <QString>

struct THTMLEncoding {
  const char *Name;  // shown to the user
  const char *Value; // written into the pages and stored
};

extern const THTMLEncoding HTMLEncodings[25];

// True when the text equals, letter case included, the value of a row.
bool IsValidHTMLEncoding(const QString &anEncoding);
