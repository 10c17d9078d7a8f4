#pragma once
// The update check: is a newer release (or beta) published, the update
// window, and the download of the package, checked, for the desktop's
// package installer.

#include "publishing/UpdateRules.h"
#include "publishing/twDownload.h"

#include <QPointer>
#include <exception>
#include <functional>
#include <memory>

class QWidget;
class TFormProgress;

// Nothing here waits: the version file and the package download aside, and
// each step goes on from the download's end.
class TKelnoUpdater {
public:
  TKelnoUpdater();
  ~TKelnoUpdater();

  // Silent: shows nothing unless a newer version is offered; failures of
  // finding out stay quiet. aDone runs once the check, its window and an
  // install it started are over, and never once the updater is gone.
  void CheckForNewVersion(bool aSilent, std::function<void()> aDone = {});
  // Stops a running download.
  void Cancel();
  // Fetches and reads the version file, then aThen(newer version offered
  // (Offer), failure). A silent check reports no failure: it is false.
  using TAvailableEvent = std::function<void(bool aNew, std::exception_ptr aError)>;
  void NewKelnoVersionsAvailable(bool aSilent, TAvailableEvent aThen);

  TFileVersionInfo CurrentVersioninfo;
  TUpdateOffer Offer;
  QString NewInstallerFile;
  // Saves pending edits before installing; false stops the install.
  std::function<bool()> OnBeforeInstall;
  // Ends the program once the installer has the package.
  std::function<void()> OnCloseKelno;
  // Hands the checked package to the desktop's installer.
  std::function<bool(const QString &aPackage)> OnOpenPackage;

private:
  bool ReadVersionFile(bool aSilent, const QString &aFile);
  void ShowOffer(bool aNew, const std::function<void()> &aDone);
  void DownloadAndInstallLatestVersion(QWidget *aOwner, const std::function<void()> &aDone);
  void InstallDownloadedPackage();

  TDownloadFile fDownloadFile;
  QPointer<TFormProgress> fProgress;
  // Steps that come back from a box check it: the updater may be gone.
  std::shared_ptr<const bool> fAlive = std::make_shared<const bool>(true);
};
