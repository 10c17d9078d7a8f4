/*
 * Checks the Blowfish block cipher on known vectors, compares scrambled text with the output of a
 * Python script, and calls the exported C functions of the library. ScrambleText gives two hex
 * digits for each byte and UnscrambleText takes them back under the same key. Helpers turn bytes
 * to hex and back, so the tables stay readable and binary data can pass on a command line.
 */
#include "kelno8/Scrambler.h"
#include "kelno8/kelno8.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace kelno8;

namespace {

std::string FromHex(const std::string &aHex)
{
  return QByteArray::fromHex(QByteArray::fromStdString(aHex)).toStdString();
}

std::string ToHex(std::string_view aBytes)
{
  return QByteArray(aBytes.data(), static_cast<qsizetype>(aBytes.size())).toHex().toUpper().toStdString();
}

TBlock BlockFromHex(const std::string &aHex)
{
  const std::string lBytes = FromHex(aHex);
  // aHex must hold no more bytes than the block; sixteen digits fill its eight bytes.
  TBlock r{};
  std::copy(lBytes.begin(), lBytes.end(), r.begin());
  return r;
}

// The scrambled text the openssl-based reference script gives.
std::string Reference(const TScramblerKey &aKey, std::string_view aPlain)
{
  QProcess lProcess;
  // The start block and the text go over as hex, because an argument cannot carry a zero byte.
  lProcess.start("python3", {KELNO8_TEST_DIR "/scramble_reference.py", QString::fromStdString(aKey.KeyString),
                             QString::fromStdString(ToHex({reinterpret_cast<const char *>(aKey.StartBlock.data()), 8})),
                             QString::fromStdString(ToHex(aPlain))});
  EXPECT_TRUE(lProcess.waitForFinished(60000));
  EXPECT_EQ(lProcess.exitCode(), 0) << lProcess.readAllStandardError().toStdString();
  return lProcess.readAllStandardOutput().trimmed().toStdString();
}

// The lengths 1, 7, 8, 9, 16 and 23 lie below, on and above multiples of the eight-byte block; the
// last text has characters of several UTF-8 bytes.
const char *const kPasswords[] = {"a",
                                  "secret7",
                                  "8 bytes!",
                                  "nine byte",
                                  "sixteen bytes ok",
                                  "twenty-three bytes long",
                                  "p\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC"};

} // namespace

TEST(Blowfish, PublishedVectors)
{
  struct {
    const char *Key, *Plain, *Cipher;
  } const kCases[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
      {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
  };
  for (const auto &c : kCases) {
    const TBlock lOut = BlowfishEncryptBlock(FromHex(c.Key), BlockFromHex(c.Plain));
    EXPECT_EQ(ToHex({reinterpret_cast<const char *>(lOut.data()), 8}), c.Cipher) << c.Key;
  }
}

TEST(Scrambler, MatchesTheOpensslReference)
{
  const TScramblerKey lOther{"another key string of 36 characters.", {1, 2, 3, 4, 5, 6, 7, 8}};
  for (const TScramblerKey *lKey : {&DefaultScramblerKey(), &lOther})
    for (const char *lPassword : kPasswords) {
      const std::string lScrambled = ScrambleText(lPassword, *lKey);
      EXPECT_EQ(lScrambled, Reference(*lKey, lPassword)) << lPassword;
      // No padding is added: nine bytes give eighteen digits, not thirty-two.
      EXPECT_EQ(lScrambled.size(), 2 * std::strlen(lPassword));
      EXPECT_EQ(UnscrambleText(lScrambled, *lKey), lPassword);
    }
  EXPECT_NE(ScrambleText("secret7"), ScrambleText("secret7", lOther));
}

TEST(Scrambler, UnscrambleAcceptsLooseHexAndRejectsOtherCharacters)
{
  const std::string lScrambled = ScrambleText("nine byte");
  std::string lLower = lScrambled, lSpaced, lDecorated = "$" + lScrambled + "h";
  for (char &c : lLower)
    c = static_cast<char>(std::tolower(c));
  for (size_t i = 0; i < lScrambled.size(); i += 2)
    lSpaced += lScrambled.substr(i, 2) + (i % 4 ? ", " : "-\r\n");
  // The single F at the end is half a byte and is dropped.
  for (const std::string &lText : {lLower, lSpaced, lDecorated, lScrambled + "F"})
    EXPECT_EQ(UnscrambleText(lText), "nine byte") << lText;

  // One wrong character empties the whole result, even after good pairs as in 41 42 ZZ.
  for (const char *lBad : {"G", "0G", "41 42 ZZ", "4142!", "\xC3\xA4"})
    EXPECT_EQ(UnscrambleText(lBad), "") << lBad;
  EXPECT_EQ(ScrambleText(""), "");
  EXPECT_EQ(UnscrambleText(""), "");
}

TEST(Kelno8Exports, SizeProtocol)
{
  // kCases keeps pointers into this string, so it has to live as long as the table.
  const std::string lScrambled = ScrambleText("8 bytes!");
  struct {
    bool Encode;
    const char *Source;
    const char *Expected;
  } const kCases[] = {
      {true, "8 bytes!", lScrambled.c_str()},
      {false, lScrambled.c_str(), "8 bytes!"},
      {true, "", ""},
      {true, nullptr, ""},
      {false, "G", ""},
  };
  for (const auto &c : kCases) {
    auto *lCall = c.Encode ? Kelno8EncodeString : Kelno8DecodeString;
    // The size counts the closing zero: "8 bytes!" needs 9 decoded and 17 encoded, and an empty
    // result still needs 1.
    const int32_t lNeeded = static_cast<int32_t>(std::strlen(c.Expected) + 1);
    int32_t lSize = 0;
    // A null buffer only asks for the size: the call returns false and writes the needed count to
    // lSize.
    EXPECT_FALSE(lCall(c.Source, nullptr, &lSize));
    EXPECT_EQ(lSize, lNeeded);

    std::string lBuffer(64, '#');
    lSize = lNeeded - 1;
    EXPECT_FALSE(lCall(c.Source, lBuffer.data(), &lSize));
    EXPECT_EQ(lSize, lNeeded);
    EXPECT_EQ(lBuffer, std::string(64, '#')) << "a short buffer stays untouched";

    lSize = lNeeded;
    EXPECT_TRUE(lCall(c.Source, lBuffer.data(), &lSize));
    EXPECT_EQ(lSize, lNeeded);
    EXPECT_STREQ(lBuffer.c_str(), c.Expected);
    EXPECT_EQ(lBuffer[static_cast<size_t>(lNeeded)], '#') << "nothing written past the result";
  }
}

TEST(Kelno8Exports, ZeroByteEndsTheCopyButNotTheSize)
{
  // The explicit length keeps the zero byte and what follows it. The size is then 5 + 1 = 6,
  // though reading the buffer as a C string stops after ab.
  const std::string lScrambled = ScrambleText(std::string("ab\0cd", 5));
  int32_t lSize = 16;
  char lBuffer[16];
  EXPECT_TRUE(Kelno8DecodeString(lScrambled.c_str(), lBuffer, &lSize));
  EXPECT_EQ(lSize, 6);
  EXPECT_STREQ(lBuffer, "ab");
}

TEST(Kelno8Exports, OnlyTheThreeExportsAreVisible)
{
  QProcess lNm;
  lNm.start("nm", {"-D", "--defined-only", "--format=just-symbols", KELNO8_LIBRARY});
  ASSERT_TRUE(lNm.waitForFinished(30000));
  QStringList lSymbols = QString::fromUtf8(lNm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // Sorted, so the order nm prints in does not matter. A helper exported by accident would
  // lengthen the list and fail the test.
  lSymbols.sort();
  EXPECT_EQ(lSymbols, QStringList({"ConvertDBISAMDatabase", "Kelno8DecodeString", "Kelno8EncodeString"}));
}
