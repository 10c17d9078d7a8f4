/*
 * Writes a bitmap as an 8-bit RGB or RGBA PNG. EncodePng owns the file and libpng's structures,
 * and EncodeCore makes the writing calls behind a setjmp. A libpng error or a failed write goes
 * through PngError, which jumps back into EncodeCore; that returns false, and EncodePng raises
 * with the text kept in TPngWrite. The file is committed only after a complete encode.
 */
#include "imaging/PngCodec.h"
#include "platform/SaveFileCommit.h"

#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace {

struct TPngWrite {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  TSaveFile *File = nullptr;
  char Message[256] = "";
  ~TPngWrite() { png_destroy_write_struct(&Png, Info ? &Info : nullptr); }
};

void PngError(png_structp aPng, png_const_charp aMessage)
{
  auto *w = static_cast<TPngWrite *>(png_get_error_ptr(aPng));
  // The first message wins. PngWriteData passes this very buffer to png_error, and copying it onto
  // itself would be undefined.
  if (!w->Message[0])
    std::snprintf(w->Message, sizeof w->Message, "%s", aMessage);
  // libpng requires that its error handler does not return.
  png_longjmp(aPng, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// The file's error text in the plain buffer: png_error jumps out of this
// frame, so no QString may be alive when it is called.
void KeepFileError(TPngWrite &w)
{
  std::snprintf(w.Message, sizeof w.Message, "%s", w.File->errorString().toUtf8().constData());
}

void PngWriteData(png_structp aPng, png_bytep aData, size_t aLength)
{
  auto *w = static_cast<TPngWrite *>(png_get_io_ptr(aPng));
  if (w->File->write(reinterpret_cast<const char *>(aData), qint64(aLength)) == qint64(aLength))
    return;
  KeepFileError(*w);
  png_error(aPng, w->Message);
}

void PngFlush(png_structp) {}

// No object with a destructor lives here (setjmp).
bool EncodeCore(TPngWrite &w, const TBitmap32 &aBitmap, bool aAlpha, int aFilters)
{
  if (setjmp(png_jmpbuf(w.Png)))
    return false;
  png_set_write_fn(w.Png, &w, PngWriteData, PngFlush);
  png_set_IHDR(w.Png, w.Info, png_uint_32(aBitmap.Width()), png_uint_32(aBitmap.Height()), 8,
               aAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(w.Png, PNG_FILTER_TYPE_BASE, aFilters);
  png_write_info(w.Png, w.Info);
  // The pixels lie in memory as blue, green, red, alpha, while PNG wants red first.
  png_set_bgr(w.Png);
  // Rows keep four bytes per pixel; when writing RGB, this makes libpng drop the fourth.
  if (!aAlpha)
    png_set_filler(w.Png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < aBitmap.Height(); ++y)
    png_write_row(w.Png, reinterpret_cast<png_const_bytep>(aBitmap.ScanLine(y)));
  png_write_end(w.Png, w.Info);
  return true;
}

} // namespace

void EncodePng(const QString &aFileName, const TBitmap32 &aBitmap, bool aAlpha, int aFilters, TSaveSync aSync)
{
  if (aBitmap.Empty())
    throw EImagingError("Cannot save an empty picture as " + aFileName);
  TSaveFile file(aFileName, aSync);
  if (!file.open(QIODevice::WriteOnly))
    throw EImagingError("Unable to write " + aFileName + ": " + file.errorString());
  TPngWrite w;
  w.File = &file;
  w.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, PngError, PngWarning);
  if (w.Png)
    w.Info = png_create_info_struct(w.Png);
  if (!w.Png || !w.Info)
    throw EImagingError("Not enough memory to write " + aFileName);
  // Bits outside libpng's filter mask are dropped, and if none remain Paeth is used: 0 becomes
  // PNG_FILTER_PAETH.
  if (!EncodeCore(w, aBitmap, aAlpha, (aFilters & PNG_ALL_FILTERS) ? (aFilters & PNG_ALL_FILTERS) : PNG_FILTER_PAETH))
    throw EImagingError("Unable to write " + aFileName + ": " + QString::fromUtf8(w.Message));
  if (!CommitSaveFile(file))
    throw EImagingError("Unable to write " + aFileName + ": " + file.errorString());
}
