/*
 * Fills the hooks through which the database, generator and imaging modules reach windows and each
 * other's data. InstallHooks needs a finished explorer, whose plain pointer one hook keeps, so
 * RemoveHooks has to run before that explorer is destroyed. The hooks are global, and installing
 * them again replaces the earlier ones.
 */
#include "app/KelnoHooks.h"

#include "core/FrmNewGallery.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/commandline.h"
#include "core/twshared/FrmProgress.h"
#include "database/DataModule1.h"
#include "database/DataModuleHooks.h"
#include "database/DataModuleHooksUI.h"
#include "database/movie_image_db.h"
#include "explorer/FrmImageExplorer.h"
#include "generator/MultiFolders.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/html_image.h"
#include "imaging/movie_image.h"
#include "platform/PageRenderer.h"

namespace {

// The database's long work shown in the shared progress window.
class TDBFormProgress : public TDBProgress {
public:
  // The window is a member: it is shown on construction and goes when the database drops its
  // progress object.
  explicit TDBFormProgress(const TDBProgressRequest &aRequest) : fForm(nullptr, aRequest.CanCancel)
  {
    fForm.setWindowTitle(aRequest.Caption);
    fForm.show();
    fForm.SetLabelCaption(aRequest.Label);
    fForm.SetPosition(aRequest.Position);
  }
  void SetLabel(const QString &aLabel) override { fForm.SetLabelCaption(aLabel); }
  void SetPosition(int aPosition) override { fForm.SetPosition(aPosition); }
  bool Cancelled() const override { return fForm.Canceled(); }

private:
  TFormProgress fForm;
};

std::unique_ptr<TDBProgress> DBProgress(const TDBProgressRequest &aRequest)
{
  // No window where nobody watches.
  if (HasOption(CommandLineOptions, coNoGUI))
    return std::make_unique<TDBProgress>();
  return std::make_unique<TDBFormProgress>(aRequest);
}

} // namespace

void InstallHooks(TFormImageExplorer *aExplorer)
{
  TDataModuleHooks &h = DataModuleHooks();
  h.Progress = DBProgress;
  h.AskFileName = AskDBFileName;
  // Passes a changed check mark on to the explorer, unless the explorer sent the change itself or
  // the global no longer points to this window.
  h.FolderSelectedSaved = [aExplorer](QObject *aSender, const QString &aFolder, bool aSelected) {
    if (FormImageExplorer == aExplorer && aSender != aExplorer)
      aExplorer->SetFolderChecked(aFolder, aSelected);
  };
  InstallMultiFolderHooks();
  InstallNewGalleryDialog();
  SetSourceFolderImagesLoader(FindImageFilesWithCheckMarks);
  // Web pages and movies as pictures: their snapshot cache, and what the image database keeps for them.
  HTMLImage_RendererFactory = CreatePageRenderer;
  // Joined without a separator, so the path in the settings has to end with one.
  HTMLImage_CacheFolder = Settings.KelnoLocalAppDataPath + QStringLiteral("Cache HTML Images");
  HTMLImage_AfterURLLoaded = [](THTMLImage *, const QString &aFileName) {
    // Tested at each call, because the hooks are installed before the data module is created.
    if (DataModule1)
      DataModule1->AfterHTMLImageURLLoaded(nullptr, aFileName);
  };
  BeforeLoadMovieImageEvent = GetMoviePosterFrameTimeFromDB;
}

void RemoveHooks()
{
  TDataModuleHooks &h = DataModuleHooks();
  // A plain TDBProgress instead of an empty hook, so a late request still gets an object to work
  // with.
  h.Progress = [](const TDBProgressRequest &) { return std::make_unique<TDBProgress>(); };
  h.FolderSelectedSaved = nullptr;
  h.FolderInfoSaved = nullptr;
  HTMLImage_AfterURLLoaded = nullptr;
  BeforeLoadMovieImageEvent = nullptr;
  SetSourceFolderImagesLoader(nullptr);
}
