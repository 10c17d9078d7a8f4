#pragma once
// The steps that run before the application starts and after it is gone:
// window places, the baseline of an unnamed gallery, the picture classes.

#include <QString>

struct TModuleStep {
  const char *Name;
  void (*Initialize)();
  void (*Finalize)();
};

// The steps in the order they initialise; they finalise in reverse.
const TModuleStep *ModuleSteps(int &aCount);

// Each step runs even when an earlier one failed; a failure goes to stderr.
void InitializeModules();
void FinalizeModules();

// The file extensions of the web-page and movie picture classes.
struct TPictureClassExtension {
  const char *Extension;
  const char *Description;
  const char *ClassName;
};
const TPictureClassExtension *PictureClassExtensions(int &aCount);
