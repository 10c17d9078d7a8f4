// A gallery published from the designer while a picture of its source
// cannot be read, on a real FTP server: the files the gallery lost stay on
// the server, told once with the reason, until the picture can be read or
// is gone from the folder.

#include "PublishFlowFixture.h"

namespace {

class PublishHeldDeletions : public PublishFlow {
protected:
  // The gallery's files are those of aFiles; aUnread, the pictures of its
  // source the listing could not read.
  void Gallery(const QStringList &aFiles, const QStringList &aUnread)
  {
    fFiles.clear();
    for (const QString &f : aFiles)
      fFiles << fLocal.Write(f, f.toUtf8());
    fUnread = aUnread;
  }
  void Attach(TPublishController &c)
  {
    c.PublishGetFiles = [this](QString &aRoot, QStringList &aFiles, QStringList &aUnread) {
      aRoot = fLocal.Path();
      aFiles = fFiles;
      aUnread = fUnread;
    };
  }
  QStringList fFiles, fUnread;
};

} // namespace

TEST_F(PublishHeldDeletions, WhatALostPictureLeftStaysUntilThePictureIsGone)
{
  Start({}, QStringLiteral("/www"));
  PublishFilesType = ptUserDefined;
  Gallery({QStringLiteral("index.html"), QStringLiteral("images/away.jpg"), QStringLiteral("images/here.jpg")}, {});
  {
    TPublishController c;
    Attach(c);
    c.FindAndCompare();
    ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
  }
  const QString lUnread = QStringLiteral("The picture \"away.jpg\" in \"/photos\" cannot be read: it links to "
                                         "\"/mnt/nas/away.jpg\", which does not exist.");
  const auto lAway = [&] { return QFileInfo::exists(fRemote + QStringLiteral("/images/away.jpg")); };
  for (const bool lGone : {false, true}) {
    SCOPED_TRACE(lGone ? "the picture gone from the folder" : "the picture unread");
    Gallery({QStringLiteral("index.html"), QStringLiteral("images/here.jpg")},
            lGone ? QStringList() : QStringList{lUnread});
    fLocal.Write(QStringLiteral("index.html"), "changed");
    TPublishController c;
    Attach(c);
    QStringList lTold;
    QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lTold << aLine; });
    c.FindAndCompare();
    EXPECT_EQ(Types(c)[QStringLiteral("images/away.jpg")], fpsDeleteFromServer);
    EXPECT_EQ(lTold, lGone ? QStringList()
                           : QStringList{QStringLiteral("Warning: ") + lUnread
                                         + QStringLiteral(" No file is deleted from the server until it can be read "
                                                          "or is gone from the folder.")});
    ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TTempFolder::Read(fRemote + QStringLiteral("/index.html")), QByteArray("changed"));
    EXPECT_EQ(lAway(), !lGone);
  }
}
