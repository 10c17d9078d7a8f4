#pragma once
// Page generation: writes every page of a gallery once its pictures are built.

#include <QString>

struct THTMLPagePass;

// Writes the pages of the current run; raises on failure. User-interface
// thread only.
void CreateHTML(THTMLPagePass &aPass);
// Reports page-generation progress; true when the run was stopped.
bool HTMLProgressStopped(const QString &aLabel, int aValue);
// The run-wide page fragments (called by CreateHTML).
void InitializeHTML(THTMLPagePass &aPass);
// Saves one generated page or style file in the page encoding; a UTF-8
// byte-order mark exactly when HTMLEncoding is "utf-8".
void SaveHTMLTextFile(const QString &aFileName, const QString &aText);
// The frameset page of a frames gallery.
void CreateMainFramePage(THTMLPagePass &aPass);
// The launcher copy and "autorun.inf" of a gallery meant for a CD.
void AddCDAutorunFiles();
