#pragma once
// What the page generation supplies to the picture code and the gallery run:
// title tags of captions drawn into pictures, the frames layout, the index
// template's thumbnail tags, the subcategory folder tags and the start page.

// Installs them once for the program.
void InstallGeneratorImageServices();
