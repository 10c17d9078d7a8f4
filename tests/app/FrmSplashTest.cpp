#include "core/FrmSplash.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

TEST(FrmSplash, ShowsTheProgramVersionWithItsBuild)
{
  const QString lPrevious = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion(QStringLiteral("8.1.2.3004"));
  TFormSplash lSplash;
  EXPECT_EQ(lSplash.LabelTitle->text(), QStringLiteral("Kelno Image Zed Ired Ozizize"));
  EXPECT_EQ(lSplash.LabelStatus->text(), QStringLiteral("Starting up..."));
  lSplash.show();
  EXPECT_EQ(lSplash.LabelVersion->text(), QStringLiteral("Version: 8.1.2 (build 3004)"));
  QCoreApplication::setApplicationVersion(lPrevious);
}
