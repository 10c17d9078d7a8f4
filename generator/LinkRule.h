#pragma once
// The one rule for an address that title tags help make, in a link the user
// typed or in the user's own markup: a name never makes it another kind of
// address, and the picture's data makes a link only of the web's own kinds.
// In a "data:" address the user wrote, a value would be the document itself:
// such an address makes no link.

#include "generator/AddressPlaces.h"
#include "generator/ScriptText.h"

#include <QString>
#include <vector>

// Who made a part of an address: the user typing it, a name of a file or
// folder, or the picture's data (its titles, link and metadata).
enum TLinkPart { lpUser, lpName, lpData };

struct TLinkText {
  QString Text; // the user's text as the browser reads it; a value as text
  TLinkPart Part;
};

// How an address made of parts is written.
struct TLinkRule {
  // The data made it an address of another kind: no link.
  bool NoLink = false;
  // The user's own "javascript:" link: its values are script strings, each
  // part's at its place in the script (ScriptText.h).
  bool ScriptStrings = false;
  std::vector<TScriptPlace> ScriptPlaces;
  // Written after the last part: a script link with values ends in a
  // statement of its own whose result is no string, so that what the script
  // makes of them never becomes the page that the link shows.
  QString End;
  // A name made it read as another kind: "./" goes in front of this
  // character of this part's written text (-1: nowhere).
  int RelativePart = -1;
  qsizetype RelativeAt = 0;
  // Where each part stands in the address (AddressPlaces.h).
  std::vector<TAddressPlace> Places;
};

// Part aIndex as it goes into the address: the user's text as it stands; a
// name URL-encoded; in a script link every value a script string.
QString LinkPartText(const TLinkText &aPart, const TLinkRule &aRule = {}, size_t aIndex = 0);
TLinkRule LinkRuleOf(const std::vector<TLinkText> &aParts);
// The address as the browser is to read it; empty when NoLink.
QString WriteLinkParts(const std::vector<TLinkText> &aParts, const TLinkRule &aRule);
