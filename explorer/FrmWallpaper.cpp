/*
 * Shows a small dialog for one picture and, on OK, has a wallpaper file made from it and set on
 * the desktop. ShowWallpaperWindow looks up the explorer's focused picture and fills ImageFilename
 * and Rotation before it runs the dialog, because OKClick relies on both. The file is written
 * first, and the desktop is touched only when that worked.
 */
#include "explorer/FrmWallpaper.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "explorer/FrmImageExplorer.h"
#include "explorer/WallpaperFile.h"
#include "platform/Wallpaper.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The monitors in device pixels, in the system's order.
QList<QSize> MonitorSizes()
{
  QList<QSize> l;
  // Qt gives the size in device-independent pixels: 1280 x 720 at a ratio of 1.5 makes 1920 x
  // 1080.
  for (const QScreen *s : QGuiApplication::screens())
    l << s->size() * s->devicePixelRatio();
  return l;
}

} // namespace

TFormWallpaper::TFormWallpaper(QWidget *aOwner) : QDialog(aOwner)
{
  setWindowTitle(QStringLiteral("Set as Wallpaper"));
  auto *lLayout = new QVBoxLayout(this);
  auto *lFile = new QFormLayout;
  EditFileName = new QLineEdit(this);
  EditFileName->setReadOnly(true);
  EditFileName->setMinimumWidth(360);
  lFile->addRow(QStringLiteral("File:"), EditFileName);
  lLayout->addLayout(lFile);
  auto *lOptions = new QGroupBox(QStringLiteral("Options"), this);
  auto *lOptionsLayout = new QVBoxLayout(lOptions);
  RadioResizeOnly = new QRadioButton(QStringLiteral("Resize only (image may be distorted)"), lOptions);
  RadioResizeAndCrop =
      new QRadioButton(QStringLiteral("Resize and crop to fit screen (edges may be cut off)"), lOptions);
  RadioResizeAndCrop->setChecked(true);
  lOptionsLayout->addWidget(RadioResizeOnly);
  lOptionsLayout->addWidget(RadioResizeAndCrop);
  lLayout->addWidget(lOptions);
  auto *lButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  lLayout->addWidget(lButtons);
  connect(lButtons, &QDialogButtonBox::accepted, this, [this] {
    RunGuarded([this] { OKClick(); });
    // Stands outside the guarded call, so the window also closes when OKClick returned early.
    accept();
  });
  connect(lButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TFormWallpaper::showEvent(QShowEvent *aEvent)
{
  // Set here because ImageFilename is filled only after the constructor has run.
  EditFileName->setText(ImageFilename);
  QDialog::showEvent(aEvent);
}

void TFormWallpaper::OKClick()
{
  TWaitCursor lWait;
  const QString lFile = WallpaperFileName();
  if (!MakeWallpaperFile(ImageFilename, Rotation, WallpaperTargetSize(MonitorSizes()), RadioResizeAndCrop->isChecked(),
                         lFile))
    return;
  // An empty result means success; anything else is the message to report.
  const QString lFailure = SetDesktopWallpaper(lFile);
  if (!lFailure.isEmpty())
    KelnoException(lFailure);
}

void ShowWallpaperWindow(TFormImageExplorer &aExplorer)
{
  const int32_t lID = aExplorer.GetFocusedIDFromGUI();
  if (lID < 0 || !DataModIE)
    return;
  TFormWallpaper lForm(&aExplorer);
  DataModIE->GetFilenameAndRotationsFromID(lID, lForm.ImageFilename, lForm.Rotation);
  // A picture whose file is gone, or a path that is a folder, opens no window.
  if (!QFileInfo(lForm.ImageFilename).isFile())
    return;
  lForm.exec();
}
