#pragma once
// The update check: is a newer release (or beta) published, the update
// window, and the download of the package, checked, for the desktop's
// package installer.

#include "publishing/UpdateRules.h"
#include "publishing/twDownload.h"

#include <functional>

class TKelnoUpdater {
public:
  TKelnoUpdater();

  // Silent: shows nothing unless a newer version is offered; failures of
  // finding out stay quiet.
  void CheckForNewVersion(bool aSilent);
  // Stops a running download.
  void Cancel();
  // Reads the version file; true when a newer version is offered (Offer).
  bool NewKelnoVersionsAvailable(bool aSilent);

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
  void DownloadAndInstallLatestVersion();

  TDownloadFile fDownloadFile;
};
