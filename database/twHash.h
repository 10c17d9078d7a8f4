#pragma once
// SuperFastHash of a text's UTF-16 little-endian bytes: the thumbnail
// cache's entry ids and bitmap file names.

#include <QString>
#include <cstdint>

uint32_t HashString(const QString &aText);
