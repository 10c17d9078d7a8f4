#pragma once
// The languages the social buttons of the pages can speak: name and code as
// each service knows them, in the order the navigation window lists them.

#include <QString>
#include <cstddef>

struct TFacebooklanguage {
  const char *Name;
  const char *Code;
};
struct TTwitterLanguage {
  const char *Name;
  const char *Code;
};
struct TGoogleLanguage {
  const char *Code;
  const char *Name;
};

extern const TFacebooklanguage Facebooklanguages[108];
extern const TTwitterLanguage Twitterlanguages[36];
extern const TGoogleLanguage Googlelanguages[60];

// The name of the first row whose code equals aCode exactly; empty when none.
QString GetFacebookNameFromCode(const QString &aCode);
QString GetTwitterNameFromCode(const QString &aCode);
QString GetGooglePlusNameFromCode(const QString &aCode);
