#pragma once
// What the page generation supplies to the picture code: title tags of
// captions drawn into pictures and the frames layout.

// Installs them once for the program.
void InstallGeneratorImageServices();
