/*
 * Turns RGBA pictures into YUV 4:2:0 frames of the same size, flipping them in the same pass. The
 * scaler is set up once in the constructor and reused by each convert(), which writes into a frame
 * such as makeYuvFrame() returns.
 */
#include "capture/YuvConverter.h"

namespace velmora {

YuvConverter::YuvConverter(int width, int height)
    : width_(width),
      height_(height),
      scaler_(sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                             SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr))
{
    if (!scaler_) {
        throw std::runtime_error("cannot convert " + std::to_string(width) + "x" + std::to_string(height) +
                                 " RGBA to YUV");
    }
    // Full-range RGB in, BT.709 video range out.
    sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(SWS_CS_ITU709), 1, sws_getCoefficients(SWS_CS_ITU709),
                             0, 0, 1 << 16, 1 << 16);
}

void YuvConverter::convert(const unsigned char* rgba, AVFrame* frame)
{
    // If something still holds a reference to the frame's buffers, this gives the frame new ones,
    // so pixels still in use are not overwritten.
    ff::check(av_frame_make_writable(frame), "cannot write a video frame");
    // The last row first, stepping backwards: the picture comes out top-down.
    const int stride = width_ * 4;
    // For a 4x3 picture the stride is 16, so reading starts at byte 32 and steps back to 16 and 0.
    const std::uint8_t* const source[1] = {rgba + static_cast<std::ptrdiff_t>(height_ - 1) * stride};
    const int sourceStride[1] = {-stride};
    sws_scale(scaler_.get(), source, sourceStride, 0, height_, frame->data, frame->linesize);
}

ff::Frame makeYuvFrame(int width, int height)
{
    ff::Frame frame(av_frame_alloc());
    if (!frame) {
        throw std::bad_alloc();
    }
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    ff::check(av_frame_get_buffer(frame.get(), 0), "cannot make a video frame");
    return frame;
}

}  // namespace velmora
