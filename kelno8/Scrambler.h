#pragma once
// Scrambling of stored passwords: Blowfish in a feedback mode keyed by the MD5
// digest of a key string, with no padding, written as upper-case hexadecimal.
// Not a protection; it keeps stored passwords from being read at a glance.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelno8 {

using TBlock = std::array<uint8_t, 8>;

// What keys the scrambler. Stored passwords depend on it, so the default
// never changes; it is never written to a log.
struct TScramblerKey {
  std::string KeyString;
  TBlock StartBlock;
};

const TScramblerKey &DefaultScramblerKey();

// Plain bytes -> hexadecimal text; the empty text gives the empty text.
std::string ScrambleText(std::string_view aPlain, const TScramblerKey &aKey = DefaultScramblerKey());

// Hexadecimal text -> plain bytes; text that is not hexadecimal (see
// ParseScrambledText) gives the empty text.
std::string UnscrambleText(std::string_view aText, const TScramblerKey &aKey = DefaultScramblerKey());

// Digits in either case paired in order (an odd last digit dropped); blanks,
// brackets, punctuation, "h", "$" and "x" are skipped. False on any other
// character.
bool ParseScrambledText(std::string_view aText, std::string &aBytes);

// One block under a raw key, big-endian halves as published.
TBlock BlowfishEncryptBlock(std::string_view aKey, const TBlock &aBlock);

} // namespace kelno8
