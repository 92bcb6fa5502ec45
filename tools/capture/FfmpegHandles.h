// Owning pointers for the FFmpeg objects the capture uses, and FFmpeg's
// error codes as text.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <stdexcept>
#include <string>

namespace velmora::ff {

// avcodec_free_context, like the frame, packet and input calls below, takes the pointer's address
// and nulls it; the by-value parameter gives it a local copy to clear.
struct FreeCodecContext {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
// sws_freeContext takes the pointer itself, not its address.
struct FreeScaler {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
// Fits only contexts opened with avformat_open_input; an output context is freed differently.
struct CloseInput {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

using CodecContext = std::unique_ptr<AVCodecContext, FreeCodecContext>;
using Frame = std::unique_ptr<AVFrame, FreeFrame>;
using Packet = std::unique_ptr<AVPacket, FreePacket>;
using Scaler = std::unique_ptr<SwsContext, FreeScaler>;
using Input = std::unique_ptr<AVFormatContext, CloseInput>;

inline std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Throws `what` and FFmpeg's reason when `code` is an error.
inline int check(int code, const std::string& what)
{
    // Only negative codes are errors; zero and positive results, such as a stream index, go back
    // to the caller.
    if (code < 0) {
        throw std::runtime_error(what + ": " + errorText(code));
    }
    return code;
}

inline Packet makePacket()
{
    Packet packet(av_packet_alloc());
    // av_packet_alloc returns null when memory runs out; throwing here means callers get a usable
    // packet.
    if (!packet) {
        throw std::bad_alloc();
    }
    return packet;
}

}  // namespace velmora::ff
