/*
 * Ties the shared thumbnail effect-chain editor to the subcategory thumbnails' chain in Settings
 * through one constant description, handed to the base class constructor.
 */
#include "designer/FrmEffectsSubcategoryThumbnails.h"

TFormEffectsSubcategoryThumbnails *FormEffectsSubcategoryThumbnails = nullptr;

namespace {
const TBorderWindowKind kKind = {"FormEffectsSubcategoryThumbnails", "Subcategory Thumbnails - Image Effects",
                                 &TKelnoSettings::ThumbnailEffectsSubCategories, "ThumbnailEffectsSubCategories"};
} // namespace

TFormEffectsSubcategoryThumbnails::TFormEffectsSubcategoryThumbnails(QWidget *aOpener)
    : TFormThumbnailBorder(aOpener, kKind)
{
}
