/*
 * Turns text into upper-case hexadecimal and back through a Blowfish feedback chain. ScrambleText
 * runs RunChain over the plain bytes and writes two digits for each byte; UnscrambleText recovers
 * the bytes with ParseScrambledText and runs the same chain in the other direction. No state
 * passes from one call to the next, so the same text under the same key gives the same output each
 * time.
 */
#include "kelno8/Scrambler.h"

// The low-level Blowfish calls are deprecated in OpenSSL 3 but remain the
// plain block cipher we need; the EVP route would require the legacy provider.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace kelno8 {

namespace {

// Blowfish keyed once per call; the schedule is wiped when done.
class TBlowfish {
public:
  explicit TBlowfish(std::string_view aKey)
  {
    BF_set_key(&fKey, static_cast<int>(aKey.size()), reinterpret_cast<const unsigned char *>(aKey.data()));
  }
  // OPENSSL_cleanse is used because a plain memset on an object about to die may be optimised
  // away.
  ~TBlowfish() { OPENSSL_cleanse(&fKey, sizeof fKey); }
  TBlowfish(const TBlowfish &) = delete;
  TBlowfish &operator=(const TBlowfish &) = delete;

  TBlock Encrypt(const TBlock &aBlock) const { return Run(aBlock, BF_ENCRYPT); }
  TBlock Decrypt(const TBlock &aBlock) const { return Run(aBlock, BF_DECRYPT); }

private:
  TBlock Run(const TBlock &aBlock, int aMode) const
  {
    TBlock lOut;
    BF_ecb_encrypt(aBlock.data(), lOut.data(), &fKey, aMode);
    return lOut;
  }
  BF_KEY fKey;
};

// Returns the digest as 16 raw bytes, not as hexadecimal text. They may include zeros, so the
// length travels with them.
std::string Md5Of(std::string_view aText)
{
  unsigned char lDigest[EVP_MAX_MD_SIZE];
  unsigned int lLength = 0;
  if (EVP_Digest(aText.data(), aText.size(), lDigest, &lLength, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("MD5 unavailable");
  return std::string(reinterpret_cast<const char *>(lDigest), lLength);
}

TBlock Xor(const TBlock &a, const TBlock &b)
{
  TBlock r;
  for (size_t i = 0; i < r.size(); ++i)
    r[i] = a[i] ^ b[i];
  return r;
}

// Does no bounds check: the caller must ensure that eight bytes exist from aOffset on.
TBlock BlockAt(std::string_view aBytes, size_t aOffset)
{
  TBlock r;
  for (size_t i = 0; i < r.size(); ++i)
    r[i] = static_cast<uint8_t>(aBytes[aOffset + i]);
  return r;
}

void Append(std::string &aOut, const TBlock &aBlock)
{
  aOut.append(reinterpret_cast<const char *>(aBlock.data()), aBlock.size());
}

enum TDirection { dScramble, dUnscramble };

// The feedback mode shared by both directions: F starts as E(start block);
// full blocks chain through F, a short tail is XORed with E(F).
std::string RunChain(std::string_view aInput, const TScramblerKey &aKey, TDirection aDirection)
{
  const TBlowfish lCipher(Md5Of(aKey.KeyString));
  TBlock lFeedback = lCipher.Encrypt(aKey.StartBlock);
  std::string lOut;
  lOut.reserve(aInput.size());
  size_t lOffset = 0;
  // Adding to the offset, rather than subtracting 8 from the size, keeps input shorter than a
  // block from wrapping. With 20 bytes, blocks start at 0 and 8 and the tail at 16.
  for (; lOffset + 8 <= aInput.size(); lOffset += 8) {
    const TBlock lIn = BlockAt(aInput, lOffset);
    if (aDirection == dScramble) {
      const TBlock lC = lCipher.Encrypt(Xor(lIn, lFeedback));
      Append(lOut, lC);
      // The new feedback mixes the cipher block with the old feedback, so each block depends on
      // all those before it. When unscrambling, the cipher block is the input, and both directions
      // therefore step through identical feedback values.
      lFeedback = Xor(lC, lFeedback);
    } else {
      Append(lOut, Xor(lCipher.Decrypt(lIn), lFeedback));
      lFeedback = Xor(lIn, lFeedback);
    }
  }
  if (lOffset < aInput.size()) {
    // The pad is made by encrypting in both directions, since XOR with the same pad undoes itself.
    // The output stays exactly as long as the input.
    const TBlock lPad = lCipher.Encrypt(lFeedback);
    for (size_t i = 0; lOffset + i < aInput.size(); ++i)
      lOut.push_back(static_cast<char>(static_cast<uint8_t>(aInput[lOffset + i]) ^ lPad[i]));
  }
  OPENSSL_cleanse(lFeedback.data(), lFeedback.size());
  return lOut;
}

int HexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Expects letters already in upper case: H and X here also cover "h" and "x" because the parser
// converts first.
bool IsSkipped(char c)
{
  static constexpr std::string_view kSkipped = " \t\n\r()[]{},;:-_/\\*+\"'H$X";
  return kSkipped.find(c) != std::string_view::npos;
}

} // namespace

const TScramblerKey &DefaultScramblerKey()
{
  static const TScramblerKey kDefault{"S75TCcsG6L0l2lbu:Jq7BZqTjS@8Tih&jb1W",
                                      {0xDF, 0x0E, 0xA0, 0x95, 0xE6, 0x3E, 0x26, 0xBE}};
  return kDefault;
}

TBlock BlowfishEncryptBlock(std::string_view aKey, const TBlock &aBlock)
{
  return TBlowfish(aKey).Encrypt(aBlock);
}

bool ParseScrambledText(std::string_view aText, std::string &aBytes)
{
  aBytes.clear();
  int lHigh = -1;
  for (char c : aText) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    const int lValue = HexValue(c);
    if (lValue < 0) {
      // On failure aBytes still holds the pairs decoded so far, so callers must look at the result
      // first.
      if (!IsSkipped(c))
        return false;
      continue;
    }
    // A negative lHigh means no digit is waiting for its partner. "$4a 6" yields the single byte
    // 0x4A, and the 6 is dropped.
    if (lHigh < 0) {
      lHigh = lValue;
    } else {
      aBytes.push_back(static_cast<char>(lHigh << 4 | lValue));
      lHigh = -1;
    }
  }
  return true;
}

std::string ScrambleText(std::string_view aPlain, const TScramblerKey &aKey)
{
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::string lBytes = RunChain(aPlain, aKey, dScramble);
  std::string lText;
  lText.reserve(lBytes.size() * 2);
  for (const char c : lBytes) {
    // The cast matters where char is signed: a byte from 0x80 up would otherwise give a negative
    // index.
    lText.push_back(kDigits[static_cast<uint8_t>(c) >> 4]);
    lText.push_back(kDigits[static_cast<uint8_t>(c) & 0x0F]);
  }
  return lText;
}

std::string UnscrambleText(std::string_view aText, const TScramblerKey &aKey)
{
  std::string lBytes;
  if (!ParseScrambledText(aText, lBytes))
    return {};
  return RunChain(lBytes, aKey, dUnscramble);
}

} // namespace kelno8
