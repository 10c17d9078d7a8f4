#include "imaging/JpegCodec.h"
#include "platform/SaveFileCommit.h"

#include "imaging/Bitmap32.h"
#include "imaging/ColourProfiles.h"
#include "imaging/DecodeMemory.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegDataEnd.h"
#include "imaging/JpegLimits.h"

#include "core/WorkerThread.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = "";
  char Warning[JMSG_LENGTH_MAX] = ""; // the first, as djpeg shows it
  TJpegLackedData Lacked;
  bool Stopped = false; // the worker was told to stop
};

void ErrorExit(j_common_ptr aInfo)
{
  auto *err = reinterpret_cast<TJpegError *>(aInfo->err);
  if (!err->Message[0])
    (*aInfo->err->format_message)(aInfo, err->Message);
  std::longjmp(err->Jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Keeps the first warning's text, and notes the scan in which the decoder
// read past its data.
void NoteWarning(j_common_ptr aInfo, int aLevel)
{
  if (aLevel >= 0 || !aInfo->is_decompressor)
    return;
  auto *err = reinterpret_cast<TJpegError *>(aInfo->err);
  if (!err->Warning[0])
    (*aInfo->err->format_message)(aInfo, err->Warning);
  err->Lacked.Note(*reinterpret_cast<j_decompress_ptr>(aInfo), aInfo->err->msg_code);
}

void InitError(TJpegError &aErr)
{
  jpeg_std_error(&aErr.Manager);
  aErr.Manager.error_exit = ErrorExit;
  aErr.Manager.output_message = IgnoreMessage;
  aErr.Manager.emit_message = NoteWarning;
}

std::atomic<void (*)()> gStepHook{nullptr};

// Called by the decoder between its steps (each row it gives, each part of
// a scan it takes in): here a decode gives up when its worker is told to
// stop, or when the file holds more scans than any encoder writes.
void MonitorDecode(j_common_ptr aInfo)
{
  if (auto *hook = gStepHook.load(std::memory_order_relaxed))
    hook();
  auto *err = reinterpret_cast<TJpegError *>(aInfo->err);
  if (WorkStopRequested()) {
    err->Stopped = true;
    std::snprintf(err->Message, sizeof err->Message, "the work was stopped");
    ErrorExit(aInfo);
  }
  if (aInfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(aInfo)->input_scan_number > kMaxJpegScans) {
    std::snprintf(err->Message, sizeof err->Message, "it holds more than %d scans", kMaxJpegScans);
    ErrorExit(aInfo);
  }
}

struct TDecompress {
  TJpegError Err;
  jpeg_decompress_struct Info;
  jpeg_progress_mgr Progress{};
  TJpegDataEnd End;
  bool Unfinished = false; // an arithmetic file of several scans, cut short and closed
  TDecompress()
  {
    InitError(Err);
    Info.err = &Err.Manager;
    jpeg_create_decompress(&Info);
    Info.mem->max_memory_to_use = kMaxJpegDecoderMemory + kJpegDecoderWorkMemory;
    Progress.progress_monitor = MonitorDecode;
    Info.progress = &Progress;
  }
  ~TDecompress() { jpeg_destroy_decompress(&Info); }
};

[[noreturn]] void Fail(const char *aWhat, const TDecompress &d)
{
  if (d.Err.Stopped)
    throw EWorkStopped();
  if (d.Err.Manager.msg_code == JERR_NO_BACKING_STORE)
    throw EImagingError(JpegTooLargeToHold(d.Info));
  throw EImagingError(std::string(aWhat) + ": " + d.Err.Message);
}

int ScaledSide(int aSide, int aDenom)
{
  return (aSide + aDenom - 1) / aDenom;
}

void CmykToBgra(const uint8_t *aCmyk, TColor32 *aOut, int aWidth, bool aInverted)
{
  for (int x = 0; x < aWidth; ++x, aCmyk += 4) {
    unsigned c = aCmyk[0], m = aCmyk[1], y = aCmyk[2], k = aCmyk[3];
    if (!aInverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    aOut[x] = Color32(uint8_t((c * k + 127) / 255), uint8_t((m * k + 127) / 255), uint8_t((y * k + 127) / 255));
  }
}

// No object with a destructor lives in the functions that call setjmp.
bool HeaderCore(TDecompress &d, const uint8_t *aData, size_t aSize, bool aKeepProfile = false)
{
  if (setjmp(d.Err.Jump))
    return false;
  jpeg_mem_src(&d.Info, aData, (unsigned long)aSize);
  if (aKeepProfile)
    jpeg_save_markers(&d.Info, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&d.Info, TRUE);
  return true;
}

// The embedded colour profile, when the file has a readable one.
bool ProfileCore(TDecompress &d, QByteArray &aProfile)
{
  if (setjmp(d.Err.Jump))
    return false;
  JOCTET *data = nullptr;
  unsigned length = 0;
  if (jpeg_read_icc_profile(&d.Info, &data, &length)) {
    aProfile = QByteArray(reinterpret_cast<const char *>(data), qsizetype(length));
    std::free(data);
  }
  return true;
}

bool IsCmyk(const jpeg_decompress_struct &aInfo)
{
  return aInfo.jpeg_color_space == JCS_CMYK || aInfo.jpeg_color_space == JCS_YCCK;
}

// Sets the output up at 1/aDenom and gives its size and the bytes the
// decode will hold.
bool PlanCore(TDecompress &d, int aDenom, uint64_t &aBytes)
{
  if (setjmp(d.Err.Jump))
    return false;
  jpeg_decompress_struct &info = d.Info;
  info.out_color_space = IsCmyk(info) ? JCS_CMYK : JCS_EXT_BGRA;
  info.scale_num = 1;
  info.scale_denom = unsigned(aDenom);
  info.dct_method = JDCT_ISLOW;
  jpeg_calc_output_dimensions(&info);
  aBytes = JpegDecodeBytes(info);
  return true;
}

// What a damaged picture shows where its data gave nothing: the grey of
// blocks without coefficients.
constexpr TColor32 kNoData = Color32(128, 128, 128);

// Takes the scans of a file of several scans into the decoder's buffer,
// until the end of the image or until the data end stops it.
void ConsumeScans(TDecompress &d)
{
  for (;;) {
    MonitorDecode(reinterpret_cast<j_common_ptr>(&d.Info));
    if (!d.End.GoOn(d.Info, d.Err.Lacked))
      return;
    const int status = jpeg_consume_input(&d.Info);
    if (status == JPEG_REACHED_EOI || status == JPEG_SUSPENDED)
      return;
  }
}

// The scan the output shows. A stopped scan is shown as far as it came on
// top of the scans before it; were it itself the scan shown, the decoder
// would go on taking it in as the output passes it.
int ScanToShow(const TDecompress &d)
{
  return d.End.Stopped() ? std::max(1, d.Info.input_scan_number - 1) : d.Info.input_scan_number;
}

// Whether the next output row comes from the data. A single scan is taken
// in as its rows are read, the decoder a row of blocks ahead of those it
// shows: where the data ended, the rows above are still to be shown. A file
// of several scans is in the buffer, but where its first scan stopped, the
// rows it did not reach are none of it (the decoder keeps two rows of blocks
// ahead of those it shows).
bool NextRowHasData(TDecompress &d)
{
  const jpeg_decompress_struct &info = d.Info;
  if (!info.buffered_image)
    return d.End.GoOn(info, d.Err.Lacked)
           || (!d.End.Refused() && info.output_scanline < d.End.OutputRowsWithData(info));
  return !d.End.Stopped() || info.output_scan_number < info.input_scan_number
         || info.input_iMCU_row > info.output_iMCU_row + 2;
}

bool ReadRows(TDecompress &d, TBitmap32 &aBitmap, std::vector<uint8_t> &aRow)
{
  jpeg_decompress_struct &info = d.Info;
  const bool cmyk = info.out_color_space == JCS_CMYK;
  if (cmyk)
    aRow.resize(size_t(info.output_width) * 4);
  while (info.output_scanline < info.output_height) {
    const int y = int(info.output_scanline);
    if (!NextRowHasData(d)) {
      if (!d.End.Refused()) // else the picture is dropped
        for (int rest = y; rest < aBitmap.Height(); ++rest)
          std::fill_n(aBitmap.ScanLine(rest), aBitmap.Width(), kNoData);
      return true;
    }
    JSAMPROW row = cmyk ? aRow.data() : reinterpret_cast<JSAMPROW>(aBitmap.ScanLine(y));
    if (jpeg_read_scanlines(&info, &row, 1) != 1)
      return false;
    if (cmyk)
      CmykToBgra(aRow.data(), aBitmap.ScanLine(y), int(info.output_width), info.saw_Adobe_marker);
  }
  return true;
}

// A file of several scans is taken in whole before its picture is shown;
// buffered, so that taking it in can stop where its data has ended.
bool DecodeCore(TDecompress &d, TBitmap32 &aBitmap, std::vector<uint8_t> &aRow)
{
  if (setjmp(d.Err.Jump))
    return false;
  jpeg_decompress_struct &info = d.Info;
  info.buffered_image = jpeg_has_multiple_scans(&info);
  jpeg_start_decompress(&info);
  if (info.arith_code)
    d.Err.Lacked.Watch(info);
  if (aBitmap.Width() != int(info.output_width) || aBitmap.Height() != int(info.output_height))
    return false; // sized by the caller from jpeg_calc_output_dimensions
  if (info.buffered_image) {
    ConsumeScans(d);
    d.Unfinished = info.arith_code && d.End.Unfinished(info, d.Err.Lacked);
    if (!d.End.Refused())
      jpeg_start_output(&info, ScanToShow(d));
  }
  if (!d.End.Refused() && !ReadRows(d, aBitmap, aRow))
    return false;
  if (d.End.Stopped()) {
    jpeg_abort_decompress(&info); // finishing would take in the rest
    return true;
  }
  if (info.buffered_image)
    jpeg_finish_output(&info);
  jpeg_finish_decompress(&info);
  return true;
}

} // namespace

TJpegHeader ReadJpegHeader(const uint8_t *aData, size_t aSize)
{
  TDecompress d;
  if (!HeaderCore(d, aData, aSize))
    Fail("Unable to read the JPEG header", d);
  return {int(d.Info.image_width), int(d.Info.image_height), d.Info.num_components};
}

int ChooseJpegScaleDenom(int aWidth, int aHeight, int aMinWidth, int aMinHeight)
{
  if (aMinWidth <= 0 || aMinHeight <= 0)
    return 1;
  for (int denom : {8, 4, 2})
    if (ScaledSide(aWidth, denom) >= aMinWidth && ScaledSide(aHeight, denom) >= aMinHeight)
      return denom;
  return 1;
}

void DecodeJpeg(const uint8_t *aData, size_t aSize, int aMinWidth, int aMinHeight, TBitmap32 &aBitmap)
{
  TDecompress d;
  if (!HeaderCore(d, aData, aSize, true))
    Fail("Unable to read the JPEG picture", d);
  QByteArray profile;
  if (!ProfileCore(d, profile))
    Fail("Unable to read the JPEG picture", d);
  CheckJpegDeclaredSize(d.Info, aData, aSize);
  int denom = ChooseJpegScaleDenom(int(d.Info.image_width), int(d.Info.image_height), aMinWidth, aMinHeight);
  uint64_t bytes = 0;
  if (!PlanCore(d, denom, bytes))
    Fail("Unable to read the JPEG picture", d);
  const TDecodeMemory memory(bytes);
  TBitmap32 result;
  result.SetSizeUncleared(ScaledSide(int(d.Info.image_width), denom), ScaledSide(int(d.Info.image_height), denom));
  std::vector<uint8_t> row;
  if (!DecodeCore(d, result, row)) {
    if (!d.Err.Message[0])
      std::strcpy(d.Err.Message, "unexpected output size");
    Fail("Unable to read the JPEG picture", d);
  }
  if (d.End.Refused())
    throw EImagingError("Unable to read the JPEG picture: " + d.End.Warning());
  // An arithmetic decoder says nothing where its data ends, or only what it
  // met decoding zeros past that end: there the row says more.
  if ((d.End.Stopped() || d.Unfinished) && (d.Info.arith_code || !d.Err.Warning[0]))
    TDecodeWarnings::Add(QString::fromStdString(d.End.Warning()));
  else if (d.Err.Warning[0])
    TDecodeWarnings::Add(QString::fromUtf8(d.Err.Warning));
  if (d.Info.out_color_space != JCS_CMYK)
    ConvertToSRgb(result.Image(), profile);
  TBitmapLock lock(aBitmap);
  aBitmap.SwapPixels(result);
}

void SetJpegDecodeStepHook(void (*aHook)())
{
  gStepHook.store(aHook);
}

namespace {

bool StartsWith(const JOCTET *aData, unsigned aLength, const char *aPrefix, size_t aPrefixLength)
{
  return aLength >= aPrefixLength && std::memcmp(aData, aPrefix, aPrefixLength) == 0;
}

bool MarkersCore(TDecompress &d, const uint8_t *aData, size_t aSize)
{
  if (setjmp(d.Err.Jump))
    return false;
  jpeg_mem_src(&d.Info, aData, (unsigned long)aSize);
  jpeg_save_markers(&d.Info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&d.Info, JPEG_APP0 + 13, 0xFFFF);
  jpeg_save_markers(&d.Info, JPEG_COM, 0xFFFF);
  jpeg_read_header(&d.Info, TRUE);
  return true;
}

} // namespace

TJpegMarkers ReadJpegMarkers(const uint8_t *aData, size_t aSize)
{
  TDecompress d;
  if (!MarkersCore(d, aData, aSize))
    Fail("Unable to read the JPEG metadata", d);
  TJpegMarkers markers;
  for (jpeg_saved_marker_ptr m = d.Info.marker_list; m; m = m->next) {
    QByteArray payload(reinterpret_cast<const char *>(m->data), int(m->data_length));
    if (m->marker == JPEG_APP0 + 1 && markers.Exif.isEmpty() && StartsWith(m->data, m->data_length, "Exif\0\0", 6))
      markers.Exif = payload;
    else if (m->marker == JPEG_APP0 + 13 && markers.Iptc.isEmpty()
             && StartsWith(m->data, m->data_length, "Photoshop 3.0\0", 14))
      markers.Iptc = payload;
    else if (m->marker == JPEG_COM)
      markers.Comments.append(payload);
  }
  return markers;
}

namespace {

constexpr size_t kOutBuffer = 64 * 1024;

struct TCompress {
  TJpegError Err;
  jpeg_compress_struct Info;
  jpeg_destination_mgr Dest;
  TSaveFile *File = nullptr;
  JOCTET Buffer[kOutBuffer];
  TCompress()
  {
    InitError(Err);
    Info.err = &Err.Manager;
    jpeg_create_compress(&Info);
    Info.client_data = this;
  }
  ~TCompress() { jpeg_destroy_compress(&Info); }
};

TCompress &Owner(j_compress_ptr aInfo)
{
  return *static_cast<TCompress *>(aInfo->client_data);
}

void InitDestination(j_compress_ptr aInfo)
{
  TCompress &c = Owner(aInfo);
  c.Dest.next_output_byte = c.Buffer;
  c.Dest.free_in_buffer = kOutBuffer;
}

void WriteOut(j_compress_ptr aInfo, size_t aCount)
{
  TCompress &c = Owner(aInfo);
  if (c.File->write(reinterpret_cast<const char *>(c.Buffer), qint64(aCount)) != qint64(aCount)) {
    std::snprintf(c.Err.Message, sizeof c.Err.Message, "%s", c.File->errorString().toUtf8().constData());
    ErrorExit(reinterpret_cast<j_common_ptr>(aInfo));
  }
}

boolean EmptyBuffer(j_compress_ptr aInfo)
{
  WriteOut(aInfo, kOutBuffer);
  InitDestination(aInfo);
  return TRUE;
}

void TermDestination(j_compress_ptr aInfo)
{
  TCompress &c = Owner(aInfo);
  WriteOut(aInfo, kOutBuffer - c.Dest.free_in_buffer);
}

void WriteMarker(j_compress_ptr aInfo, int aMarker, const QByteArray &aPayload)
{
  if (!aPayload.isEmpty() && aPayload.size() <= 65533)
    jpeg_write_marker(aInfo, aMarker, reinterpret_cast<const JOCTET *>(aPayload.constData()),
                      unsigned(aPayload.size()));
}

bool EncodeCore(TCompress &c, const TBitmap32 &aBitmap, int aQuality, const TJpegMarkers &aMarkers)
{
  if (setjmp(c.Err.Jump))
    return false;
  jpeg_compress_struct &info = c.Info;
  c.Dest.init_destination = InitDestination;
  c.Dest.empty_output_buffer = EmptyBuffer;
  c.Dest.term_destination = TermDestination;
  info.dest = &c.Dest;
  info.image_width = JDIMENSION(aBitmap.Width());
  info.image_height = JDIMENSION(aBitmap.Height());
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(aQuality, 1, 100), TRUE);
  info.dct_method = JDCT_ISLOW;
  // EXIF wants to be the first segment; a JFIF header would come before it.
  info.write_JFIF_header = aMarkers.Exif.isEmpty() ? TRUE : FALSE;
  jpeg_start_compress(&info, TRUE);
  WriteMarker(&info, JPEG_APP0 + 1, aMarkers.Exif);
  WriteMarker(&info, JPEG_APP0 + 13, aMarkers.Iptc);
  for (const QByteArray &comment : aMarkers.Comments)
    WriteMarker(&info, JPEG_COM, comment);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JOCTET *>(aBitmap.ScanLine(int(info.next_scanline))));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

} // namespace

void EncodeJpeg(const QString &aFileName, const TBitmap32 &aBitmap, int aQuality, const TJpegMarkers &aMarkers,
                TSaveSync aSync)
{
  if (aBitmap.Empty())
    throw EImagingError("Cannot save an empty picture as " + aFileName);
  TSaveFile file(aFileName, aSync);
  if (!file.open(QIODevice::WriteOnly))
    throw EImagingError("Unable to write " + aFileName + ": " + file.errorString());
  auto c = std::make_unique<TCompress>();
  c->File = &file;
  if (!EncodeCore(*c, aBitmap, aQuality, aMarkers))
    throw EImagingError("Unable to write " + aFileName + ": " + QString::fromUtf8(c->Err.Message));
  if (!CommitSaveFile(file))
    throw EImagingError("Unable to write " + aFileName + ": " + file.errorString());
}
