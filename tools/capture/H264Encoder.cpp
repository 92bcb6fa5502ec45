/*
 * Opens libx264 with fixed settings and turns raw frames into H.264 packets. The constructor
 * leaves the codec open, so describe() and timeBase() work before the first frame is sent.
 * encode() sends one frame, then empties the encoder through a single reused packet, which the
 * sink has only for the length of its call.
 */
#include "capture/H264Encoder.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace velmora {

H264Encoder::H264Encoder(int width, int height, int fps, bool globalHeader) : packet_(ff::makePacket())
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) {
        throw std::runtime_error("libavcodec has no libx264 H.264 encoder");
    }
    context_.reset(avcodec_alloc_context3(codec));
    if (!context_) {
        throw std::bad_alloc();
    }
    AVCodecContext& c = *context_;
    c.width = width;
    c.height = height;
    // One tick is one frame: at 30 frames/s, pts 60 is second 2.
    c.time_base = AVRational{1, fps};
    c.framerate = AVRational{fps, 1};
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.gop_size = 2 * fps;
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    // Has to be set before the codec is opened, which is when the headers are made.
    if (globalHeader) {
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // CRF 18 keeps the sky's gradients and the particles clean; "medium" keeps
    // the encoder well behind the software renderer in cost.
    av_opt_set(c.priv_data, "preset", "medium", 0);
    av_opt_set(c.priv_data, "crf", "18", 0);
    ff::check(avcodec_open2(&c, codec, nullptr), "cannot open the H.264 encoder");
}

void H264Encoder::describe(AVCodecParameters* parameters) const
{
    ff::check(avcodec_parameters_from_context(parameters, context_.get()), "cannot describe the video stream");
}

AVRational H264Encoder::timeBase() const
{
    return context_->time_base;
}

void H264Encoder::encode(AVFrame* frame, const PacketSink& sink)
{
    ff::check(avcodec_send_frame(context_.get(), frame), "cannot encode a frame");
    for (;;) {
        const int received = avcodec_receive_packet(context_.get(), packet_.get());
        // EAGAIN means the encoder wants another frame first, EOF that a null frame has drained
        // it; one frame may give no packet or several.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return;
        }
        ff::check(received, "cannot encode a frame");
        sink(packet_.get());
        av_packet_unref(packet_.get());
    }
}

}  // namespace velmora
