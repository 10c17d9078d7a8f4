#pragma once
// What core needs of the gallery generator's run window. The window installs
// itself in FormActionProgress while a run is prepared or runs; nullptr
// otherwise. Every member does nothing unless the window overrides it.

#include "core/UserDefs.h"

#include <QString>
#include <atomic>

class TFormActionProgressIntf {
public:
  virtual ~TFormActionProgressIntf() = default;
  // Add a line to the run's list of warnings and errors; user-interface
  // thread only.
  virtual void AddErrorToLog(const QString &aMessage) {}
  virtual void AddWarningToLog(const QString &aMessage) {}
  // A warning that something a file from elsewhere asks for is left out.
  virtual void AddLeftOutToLog(const QString &aReason) { AddWarningToLog(aReason); }
  // A warning that the gallery lacks something its settings name.
  virtual void AddMissingToLog(const QString &aMessage) { AddWarningToLog(aMessage); }
  virtual void CancelActions() {}
  // True when the run has been stopped.
  virtual bool UpdateProgressCheckStopped(TWebActionType aActionType, const QString &aLabelText, int aValue,
                                          bool aUpdateTotal)
  {
    return false;
  }
  // Runs the phases of a gallery run: true = the before phase, then the
  // workers (returns once they are started); false = the page generation.
  virtual void PerformActions(bool aMultiThreadActions) {}
  // A run is in progress; it was cancelled; a phase ended with an error.
  virtual bool Running() const { return false; }
  virtual bool Cancelled() const { return false; }
  virtual bool ExceptionRaised() const { return false; }
  // The log's last word on a run that has begun to make pictures and pages,
  // as it stands (what an error that ends an unattended run leaves of it);
  // empty before.
  virtual QString ClosingLineSoFar() const { return QString(); }
};

// Set and cleared on the user-interface thread; read by workers too.
extern std::atomic<TFormActionProgressIntf *> FormActionProgress;
