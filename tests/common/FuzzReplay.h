#pragma once
// Runs every file of a fuzz corpus folder (fuzz/corpus/<name>) through a fuzz
// target's entry point; an input that throws fails the test under its name.

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

inline void ReplayFuzzCorpus(const char *aCorpusName, void (*aEntry)(const uint8_t *, size_t))
{
  const QString lCorpus =
      QDir::cleanPath(QStringLiteral(KELNO_TEST_DATA "/../../fuzz/corpus/") + QLatin1String(aCorpusName));
  const QStringList lFiles = QDir(lCorpus).entryList(QDir::Files);
  ASSERT_FALSE(lFiles.isEmpty());
  for (const QString &lName : lFiles) {
    SCOPED_TRACE(lName.toStdString());
    QFile lFile(lCorpus + QLatin1Char('/') + lName);
    ASSERT_TRUE(lFile.open(QIODevice::ReadOnly));
    const QByteArray lData = lFile.readAll();
    EXPECT_NO_THROW(aEntry(reinterpret_cast<const uint8_t *>(lData.constData()), size_t(lData.size())));
  }
}
