/*
 * Tests the dialog that picks a style for a new gallery, against folders of stub style files. The
 * first test goes through which style is selected on opening and what OK returns; the second
 * covers the double click, then runs the dialog through the NewGallery hook and cancels it.
 */
#include "core/FrmNewGallery.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/KelnoFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

struct TStyleCase {
  const char *Name;
  QStringList Styles;
  QString DefaultStyle;
  QString Preselected; // empty: nothing selected
};

// Styles in a temporary layouts folder; the settings point at it.
struct TStylesFolder {
  TTempFolder Folder;
  explicit TStylesFolder(const QStringList &aStyles)
  {
    for (const QString &s : aStyles)
      Folder.Write(s + QStringLiteral(".kls"), "[Version]\r\n");
    // The trailing slash matters: the expected file names are made by plain concatenation.
    Settings.GalleryStylesPath = Folder.Path() + QLatin1Char('/');
  }
};

} // namespace

TEST(FrmNewGallery, PreselectsTheDefaultStyleAndReturnsItsFile)
{
  const TStyleCase kCases[] = {
      {"default style there", {"Blue", "Dark", "Light"}, "Dark", "Dark"},
      {"default style gone", {"Blue", "Dark"}, "Removed", "Blue"},
      {"no styles", {}, "Dark", ""},
  };
  for (const TStyleCase &c : kCases) {
    SCOPED_TRACE(c.Name);
    TStylesFolder lStyles(c.Styles);
    Settings.DefaultGalleryStyle = c.DefaultStyle;
    TFormNewGallery lForm;
    lForm.show();
    EXPECT_EQ(lForm.ListBoxGalleryStyles->count(), c.Styles.size());
    EXPECT_EQ(lForm.GetSelectedStyle(), c.Preselected);

    lForm.ButtonOK->click();
    EXPECT_EQ(lForm.result(), QDialog::Accepted);
    // With nothing selected OK still accepts, and the file name stays empty.
    EXPECT_EQ(lForm.GalleryStyleFileName, c.Preselected.isEmpty()
                                              ? QString()
                                              : Settings.GalleryStylesPath + c.Preselected + QStringLiteral(".kls"));
  }
}

TEST(FrmNewGallery, DoubleClickActsAsOKAndCancelKeepsTheGallery)
{
  TStylesFolder lStyles({QStringLiteral("Blue"), QStringLiteral("Dark")});
  {
    TFormNewGallery lForm;
    lForm.show();
    // A double click selects its entry first.
    lForm.ListBoxGalleryStyles->setCurrentRow(1);
    emit lForm.ListBoxGalleryStyles->itemDoubleClicked(lForm.ListBoxGalleryStyles->item(1));
    EXPECT_EQ(lForm.result(), QDialog::Accepted);
    EXPECT_EQ(lForm.GalleryStyleFileName, Settings.GalleryStylesPath + QStringLiteral("Dark.kls"));
  }

  // Through the gallery files' hook: Cancel stops the new gallery.
  InstallNewGalleryDialog();
  Settings.TargetFolder = QStringLiteral("/kept");
  bool lShown = false;
  // Queued beforehand because NewGallery blocks in the modal dialog: the timer fires inside that
  // dialog's event loop and presses Cancel there.
  QTimer::singleShot(0, [&lShown] {
    if (auto *lForm = qobject_cast<TFormNewGallery *>(QApplication::activeModalWidget())) {
      lShown = lForm->ListBoxGalleryStyles->count() == 2;
      lForm->ButtonCancel->click();
    }
  });
  NewGallery(false, QString());
  // Shows that the timer met the dialog, with both styles listed; without it the next check could
  // pass with no dialog at all.
  EXPECT_TRUE(lShown);
  EXPECT_EQ(Settings.TargetFolder, QStringLiteral("/kept"));
  // The hook is global, so it is taken out again for later tests.
  KelnoFileDialogs().AskNewGallery = nullptr;
}
