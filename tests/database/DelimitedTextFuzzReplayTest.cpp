// Replays the delimited-text reader's fuzz corpus through the fuzz target's entry point.

#include "fuzz/DelimitedTextFuzz.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(DelimitedTextFuzzCorpus, EveryLineWrittenReadsBack)
{
  const QString lCorpus = QDir::cleanPath(QStringLiteral(KELNO_TEST_DATA "/../../fuzz/corpus/delimited"));
  const QStringList lFiles = QDir(lCorpus).entryList(QDir::Files);
  ASSERT_FALSE(lFiles.isEmpty());
  for (const QString &lName : lFiles) {
    SCOPED_TRACE(lName.toStdString());
    QFile lFile(lCorpus + QLatin1Char('/') + lName);
    ASSERT_TRUE(lFile.open(QIODevice::ReadOnly));
    const QByteArray lData = lFile.readAll();
    EXPECT_NO_THROW(FuzzDelimitedTextInput(reinterpret_cast<const uint8_t *>(lData.constData()), size_t(lData.size())));
  }
}
