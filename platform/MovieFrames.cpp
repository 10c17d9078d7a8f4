/*
 * Opens a movie with FFmpeg and either decodes one frame into a QImage or reads the picture size
 * from the stream's parameters without decoding. For a frame, GrabMovieFrame turns seconds into
 * the stream's own time units, DecodeFrameAt seeks back and decodes forward to that time, and
 * ToOpaqueImage converts the result. The FFmpeg objects are held by unique_ptrs with deleters of
 * their own, so an early return or an exception frees them.
 */
#include "platform/MovieFrames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <memory>
#include <mutex>

namespace {

// FFmpeg's free functions here take the address of a pointer and set it to null; they get the
// deleter's own copy, which is all that needs clearing.
struct TFormatClose {
  void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct TCodecFree {
  void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct TFrameFree {
  void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct TPacketFree {
  void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct TSwsFree {
  void operator()(SwsContext *c) const { sws_freeContext(c); }
};
using TFormat = std::unique_ptr<AVFormatContext, TFormatClose>;
using TCodec = std::unique_ptr<AVCodecContext, TCodecFree>;
using TFrame = std::unique_ptr<AVFrame, TFrameFree>;
using TPacket = std::unique_ptr<AVPacket, TPacketFree>;

void QuietLibraries()
{
  // Broken files are reported by us; FFmpeg's own chatter only fills stderr.
  static std::once_flag sOnce;
  // The log level belongs to the whole process, so it also holds for other users of FFmpeg in it.
  std::call_once(sOnce, [] { av_log_set_level(AV_LOG_FATAL); });
}

// The opened file with its stream information; empty when it cannot be opened.
TFormat OpenMovie(const QString &aFileName)
{
  QuietLibraries();
  AVFormatContext *c = nullptr;
  // On failure FFmpeg frees the context itself, so lFormat takes ownership only after success.
  if (avformat_open_input(&c, aFileName.toUtf8().constData(), nullptr, nullptr) < 0)
    return {};
  TFormat lFormat(c);
  if (avformat_find_stream_info(c, nullptr) < 0)
    return {};
  return lFormat;
}

// The first real video stream (cover pictures of audio files do not count); -1 when none.
int FirstVideoStream(const AVFormatContext &aFormat)
{
  for (unsigned i = 0; i < aFormat.nb_streams; ++i) {
    const AVStream *s = aFormat.streams[i];
    if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
      return int(i);
  }
  return -1;
}

// Length in seconds: the stream's own duration counts in its time base (900000 at 1/90000 is 10
// s), the container's in AV_TIME_BASE units. The -1 for an unknown length falls under
// GrabMovieFrame's minimum.
double StreamLength(const AVFormatContext &aFormat, const AVStream &aStream)
{
  if (aStream.duration != AV_NOPTS_VALUE && aStream.duration > 0)
    return double(aStream.duration) * av_q2d(aStream.time_base);
  if (aFormat.duration != AV_NOPTS_VALUE && aFormat.duration > 0)
    return double(aFormat.duration) / AV_TIME_BASE;
  return -1.0;
}

TCodec OpenDecoder(const AVStream &aStream)
{
  const AVCodec *lCodec = avcodec_find_decoder(aStream.codecpar->codec_id);
  if (!lCodec)
    throw EMovieError("No decoder for the video stream's format.");
  TCodec c(avcodec_alloc_context3(lCodec));
  // The parameters must be in the context before it is opened, since many decoders need the size
  // and extra data from them.
  if (!c || avcodec_parameters_to_context(c.get(), aStream.codecpar) < 0 || avcodec_open2(c.get(), lCodec, nullptr) < 0)
    throw EMovieError("The video decoder cannot be opened.");
  return c;
}

// Decodes from the key frame before aTarget (stream time) up to the frame
// shown at aTarget: the last one that starts at or before it, else the first
// one after it.
TFrame DecodeFrameAt(AVFormatContext &aFormat, int aStream, AVCodecContext &aCodec, int64_t aTarget)
{
  TFrame lBest(av_frame_alloc()), lFrame(av_frame_alloc());
  TPacket lPacket(av_packet_alloc());
  if (!lBest || !lFrame || !lPacket)
    throw EMovieError("Out of memory.");
  bool lHaveBest = false;
  // A file that cannot seek is read from its start.
  if (av_seek_frame(&aFormat, aStream, aTarget, AVSEEK_FLAG_BACKWARD) >= 0)
    avcodec_flush_buffers(&aCodec);
  // Takes the decoded frames; true once the frame at aTarget is known.
  auto lReceive = [&]() {
    // A negative result ends the loop whether the decoder wants more packets, is drained or
    // failed.
    while (avcodec_receive_frame(&aCodec, lFrame.get()) >= 0) {
      const int64_t lPts = lFrame->best_effort_timestamp;
      const bool lAfter = lPts != AV_NOPTS_VALUE && lPts > aTarget;
      // For target 100 and frames at 80, 95 and 120, 95 replaces 80, and 120 ends the search
      // without being kept. If 120 comes first, it is kept for want of an earlier one. A frame
      // without a time counts as not after the target.
      if (!lAfter || !lHaveBest) {
        // Moving a reference overwrites the destination without freeing it, so the old frame must
        // be released first.
        av_frame_unref(lBest.get());
        av_frame_move_ref(lBest.get(), lFrame.get());
        lHaveBest = true;
      }
      av_frame_unref(lFrame.get());
      if (lAfter)
        return true;
    }
    return false;
  };
  bool lDone = false;
  while (!lDone && av_read_frame(&aFormat, lPacket.get()) >= 0) {
    if (lPacket->stream_index == aStream && avcodec_send_packet(&aCodec, lPacket.get()) >= 0)
      lDone = lReceive();
    // Packets of other streams are released too, as each read fills lPacket anew.
    av_packet_unref(lPacket.get());
  }
  // A null packet starts draining: decoders hold frames back for reordering, and near the end of a
  // file the wanted one may be among them.
  if (!lDone && avcodec_send_packet(&aCodec, nullptr) >= 0)
    lReceive();
  if (!lHaveBest)
    throw EMovieError("No frame could be decoded.");
  return lBest;
}

QImage ToOpaqueImage(const AVFrame &aFrame)
{
  // Source and result have the same size, so only the pixel format changes. The size comes from
  // the decoded frame, not from the stream's parameters.
  std::unique_ptr<SwsContext, TSwsFree> lSws(sws_getContext(aFrame.width, aFrame.height, AVPixelFormat(aFrame.format),
                                                            aFrame.width, aFrame.height, AV_PIX_FMT_BGRA, SWS_BICUBIC,
                                                            nullptr, nullptr, nullptr));
  QImage lImage(aFrame.width, aFrame.height, QImage::Format_ARGB32);
  if (!lSws || lImage.isNull())
    throw EMovieError("The frame cannot be converted.");
  uint8_t *lDst[4] = {lImage.bits(), nullptr, nullptr, nullptr};
  int lDstStride[4] = {int(lImage.bytesPerLine()), 0, 0, 0};
  sws_scale(lSws.get(), aFrame.data, aFrame.linesize, 0, aFrame.height, lDst, lDstStride);
  // In ARGB32 the top byte is the alpha: 0x00123456 becomes 0xFF123456, whatever alpha the source
  // had.
  for (int y = 0; y < lImage.height(); ++y) {
    auto *p = reinterpret_cast<uint32_t *>(lImage.scanLine(y));
    for (int x = 0; x < lImage.width(); ++x)
      p[x] |= 0xFF000000u;
  }
  return lImage;
}

} // namespace

bool GrabMovieFrame(const QString &aFileName, double aFrameTime, double aInvalidTimeFrameFactor, QImage &aFrame)
{
  TFormat lFormat = OpenMovie(aFileName);
  // A file that cannot be opened or is too short gives false; one without video, or whose frame
  // cannot be decoded, raises EMovieError.
  if (!lFormat || lFormat->nb_streams < 1)
    return false;
  const int lIndex = FirstVideoStream(*lFormat);
  if (lIndex < 0)
    throw EMovieError("No video stream found.");
  AVStream &lStream = *lFormat->streams[lIndex];
  const double lLength = StreamLength(*lFormat, lStream);
  if (lLength < 0.1)
    return false;
  // A time of 50 in a movie of 20 s with factor 0.5 gives 10 s.
  if (!(aFrameTime >= 0 && aFrameTime <= lLength)) // NaN too
    aFrameTime = lLength * aInvalidTimeFrameFactor;
  TCodec lCodec = OpenDecoder(lStream);
  // Stream times need not begin at 0: with start 1800 and time base 1/90000, half a second is 1800
  // + 45000 = 46800.
  const int64_t lStart = lStream.start_time != AV_NOPTS_VALUE ? lStream.start_time : 0;
  // Floored with a little slack, so a time that is exactly a frame's start picks that frame.
  const int64_t lTarget = lStart + int64_t(std::floor(aFrameTime / av_q2d(lStream.time_base) + 1e-6));
  TFrame lFrame = DecodeFrameAt(*lFormat, lIndex, *lCodec, lTarget);
  // Set only once all steps have succeeded, so the caller's image stays as it was after false or
  // an exception.
  aFrame = ToOpaqueImage(*lFrame);
  return true;
}

bool ReadMovieFrameSize(const QString &aFileName, int &aWidth, int &aHeight)
{
  TFormat lFormat = OpenMovie(aFileName);
  if (!lFormat)
    return false;
  const int lIndex = FirstVideoStream(*lFormat);
  // Unlike in GrabMovieFrame, a file without video is no error here, just false, with both sizes
  // left untouched.
  if (lIndex < 0)
    return false;
  const AVCodecParameters &p = *lFormat->streams[lIndex]->codecpar;
  if (p.width <= 0 || p.height <= 0)
    return false;
  aWidth = p.width;
  aHeight = p.height;
  return true;
}
