#pragma once
// Page generation: writes every page of a gallery once its pictures are built.

// Writes the pages of the current run; raises on failure. User-interface
// thread only.
void CreateHTML();
