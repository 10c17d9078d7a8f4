#pragma once
// The image pages of a gallery: one page per selected picture, where they go
// and what they are called.

#include "core/TargetPaths.h"
#include "core/twshared/TwUtils.h"

#include <QString>

struct THTMLPagePass;

struct TKelnoSettings;

// Image pages are made and the thumbnails link to them.
bool DoCreateImagePages();
int GetImagePageCount();
// The code all image pages share.
void Initialize_ImagePages_HTML(THTMLPagePass &aPass);
// Writes one page per selected picture.
void Create_ImagePages_HTML(THTMLPagePass &aPass);
// The single page of a frames gallery without pictures.
void create_no_images_page(THTMLPagePass &aPass);

// The image-pages folder, with a trailing "/".
QString GetImagePagesLocalPath();
// From the target folder to the image-pages folder, for the file system
// ("/"-separated, trailing "/" unless empty).
QString GetRelDirPathToImagePages();
QString GetImagePageFileName(int aImageIndex, bool aFullName);
// A file of the image-pages folder named by the page settings (prefix and
// extension) around a picture's own name; KelnoException when the settings
// lead out of the target folder.
QString ImagePagePath(const TOwnName &aFileName);
// Where movies go when the image pages embed them; empty when they go with
// the originals.
QString MoviesImagePagesLocalPath();
// The colour behind transparent areas of resized images. Only reads the
// settings, so the image workers may call it.
TColor32 GetImageBGColor(const TKelnoSettings &aSettings);
TColor32 GetImageBGColor();
QString get_no_imagepage_filename(bool aFullName);
// ImageFileNamePrefix + ".css".
QString GetImagePageStylesheetFileName();
