#pragma once
// Fills the imaging hooks of core's image services (picture geometry, effect
// margins). Call once at start, after RegisterImageEffectChains; later calls
// do nothing.
void InstallImagingServices();
