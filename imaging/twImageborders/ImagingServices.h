#pragma once
// Fills the imaging hooks of core's image services (picture geometry, effect
// margins, the effect editor's previews). Call once at start, after
// RegisterImageEffectChains; later calls do nothing.
void InstallImagingServices();
