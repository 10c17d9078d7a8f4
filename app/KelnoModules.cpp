/*
 * Keeps a table of named start and end steps and runs it forwards before the application starts
 * and backwards after it is gone. RunStep catches what a step throws, so one failure neither stops
 * the others nor reaches the caller. A second table links file extensions to the web-page and
 * movie classes, and one of the steps registers it.
 */
#include "app/KelnoModules.h"

#include "core/FormOptions.h"
#include "core/Globals.h"
#include "core/PictureClasses.h"
#include "database/DBImageRecords.h"
#include "generator/GeneratorHooks.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/ImagingServices.h"
#include "metadata/TwExifMakerData.h"
#include "publishing/EmailImages.h"

#include <cstdio>
#include <iterator>

namespace {

// One row per extension, so a class name repeats: TMovieImage stands in nine rows and THTMLImage
// in three.
constexpr TPictureClassExtension kPictureClasses[] = {
    {"html", "HTML File", "THTMLImage"},        {"htm", "HTML File", "THTMLImage"},
    {"url", "Internet Shortcut", "THTMLImage"}, {"3g2", "Movie File", "TMovieImage"},
    {"3gp", "Movie File", "TMovieImage"},       {"avi", "Movie File", "TMovieImage"},
    {"flv", "Movie File", "TMovieImage"},       {"mov", "Movie File", "TMovieImage"},
    {"mp4", "Movie File", "TMovieImage"},       {"mpeg", "Movie File", "TMovieImage"},
    {"mpg", "Movie File", "TMovieImage"},       {"wmv", "Movie File", "TMovieImage"},
};

void RegisterPictureClasses()
{
  // A class registers afresh: its earlier extensions go first.
  for (const auto &c : kPictureClasses)
    UnregisterGraphicClass(QLatin1String(c.ClassName));
  // Needs a loop of its own: if each row unregistered its class just before registering, "htm"
  // would throw out the "html" added a moment earlier.
  for (const auto &c : kPictureClasses)
    RegisterFileFormat(QLatin1String(c.Extension), QLatin1String(c.Description), QLatin1String(c.ClassName));
}

// Goes by rows, not classes, so the same class is unregistered several times over.
void UnregisterPictureClasses()
{
  for (const auto &c : kPictureClasses)
    UnregisterGraphicClass(QLatin1String(c.ClassName));
}

// The settings' chains are emptied by FinalizeGlobals.
void NothingToFinalize() {}

// Order counts: the first row starts first and finishes last. Both functions must be set, as
// RunStep calls them without a test; a step with nothing to undo names NothingToFinalize.
const TModuleStep kSteps[] = {
    {"window places", LoadFormOptions, SaveFormOptions},
    {"picture classes", RegisterPictureClasses, UnregisterPictureClasses},
    {"effect chains", RegisterImageEffectChains, NothingToFinalize},
    {"imaging services", InstallImagingServices, NothingToFinalize},
    {"database services", InstallDatabaseImageServices, NothingToFinalize},
    {"page generator services", InstallGeneratorImageServices, NothingToFinalize},
    {"maker notes", InstallMakerNoteDecoders, NothingToFinalize},
    {"mail folders left behind", RemoveAbandonedEmailFolders, NothingToFinalize},
};

// No record of failure is kept, so a step's Finalize runs even when its Initialize threw. aWhat
// only words the message, as in "initialisation of the picture classes failed".
void RunStep(const TModuleStep &aStep, void (*aFunction)(), const char *aWhat)
{
  try {
    aFunction();
  } catch (const std::exception &e) {
    std::fprintf(stderr, "Kelno: %s of the %s failed: %s\n", aWhat, aStep.Name, e.what());
  } catch (...) {
    std::fprintf(stderr, "Kelno: %s of the %s failed\n", aWhat, aStep.Name);
  }
}

} // namespace

const TModuleStep *ModuleSteps(int &aCount)
{
  // The count is output only; the returned table is static and stays valid for the whole run.
  aCount = int(std::size(kSteps));
  return kSteps;
}

const TPictureClassExtension *PictureClassExtensions(int &aCount)
{
  aCount = int(std::size(kPictureClasses));
  return kPictureClasses;
}

void InitializeModules()
{
  for (const TModuleStep &s : kSteps)
    RunStep(s, s.Initialize, "initialisation");
}

void FinalizeModules()
{
  for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
    RunStep(*it, it->Finalize, "finalisation");
}
