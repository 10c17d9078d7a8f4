/*
 * Checks the MD5 helpers against known digests and against the md5sum tool, for data in memory and
 * in files, and that a file which cannot be found throws instead of giving a digest.
 */
#include "platform/Digest.h"
#include "common/TestUtil.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(Digest, Rfc1321Vectors)
{
  struct {
    const char *Text, *Md5;
  } const kCases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  TTempFolder lTemp;
  for (const auto &c : kCases) {
    EXPECT_EQ(Md5HexOfData(c.Text), c.Md5) << c.Text;
    EXPECT_EQ(Md5HexOfFile(lTemp.Write("f", c.Text)), c.Md5) << c.Text;
  }
}

TEST(Digest, LargeFileMatchesMd5sum)
{
  TTempFolder lTemp;
  QByteArray lData;
  // The term i / 251 shifts the pattern as it goes on, so the data does not simply repeat every
  // 256 bytes and blocks read twice or out of order would change the digest.
  for (int i = 0; i < 300000; ++i)
    lData.append(static_cast<char>(i * 7 + i / 251));
  const QString lFile = lTemp.Write("big.bin", lData);
  QProcess lMd5sum;
  lMd5sum.start("md5sum", {lFile});
  ASSERT_TRUE(lMd5sum.waitForFinished(30000));
  // md5sum prints the 32 hex digits first and the file name after them.
  EXPECT_EQ(Md5HexOfFile(lFile), QString::fromLatin1(lMd5sum.readAllStandardOutput().left(32)));
}

TEST(Digest, MissingFileThrows)
{
  TTempFolder lTemp;
  EXPECT_THROW(Md5HexOfFile(lTemp.File("missing")), std::runtime_error);
}
