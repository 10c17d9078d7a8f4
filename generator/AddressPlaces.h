#pragma once
// Where a value stands in an address that the user wrote around it, and how
// it is written there: a value that begins the address makes it (the link
// rule judges it); in the path it stays in the path, in the query a value
// of a parameter, in the fragment the fragment's. So a "&", "#" or "=" of a
// caption never makes parameters of its own.

#include <QString>
#include <vector>

struct TLinkText;

enum class TAddressPlace { Start, Path, Query, Fragment };

// The place of each part, read as the parts are written.
std::vector<TAddressPlace> AddressPlacesOf(const std::vector<TLinkText> &aParts);
// A name or value as it is written at its place; the user's text as it stands.
QString AddressPartText(const TLinkText &aPart, TAddressPlace aPlace);
