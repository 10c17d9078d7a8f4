/*
 * Ties the shared thumbnail effect-chain editor to the movie thumbnails' chain in Settings through
 * one constant description, with no behaviour of its own.
 */
#include "designer/FrmEffectsMovieThumbnails.h"

TFormEffectsMovieThumbnails *FormEffectsMovieThumbnails = nullptr;

namespace {
const TBorderWindowKind kKind = {"FormEffectsMovieThumbnails", "Movie Thumbnails - Image Effects",
                                 &TKelnoSettings::ThumbnailEffectsMovies, "ThumbnailEffectsMovies"};
} // namespace

TFormEffectsMovieThumbnails::TFormEffectsMovieThumbnails(QWidget *aOpener) : TFormThumbnailBorder(aOpener, kKind) {}
