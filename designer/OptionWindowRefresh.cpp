/*
 * Finds option windows by comparing captions with the names in the OptionWindowRows table and
 * refills those that are open.
 */
#include "designer/OptionWindowRefresh.h"

#include "designer/OptionWindows.h"

#include <cstring>

void RefillOptionWindow(const char *aCaption)
{
  for (const TOptionWindowRow &r : OptionWindowRows())
    if (std::strcmp(r.Name, aCaption) == 0)
      if (auto *w = qobject_cast<TOptionWindow *>(r.Window()))
        w->SetGUI();
}

void RefillImagePagesWindow()
{
  RefillOptionWindow("Advanced Image Pages Options");
}
