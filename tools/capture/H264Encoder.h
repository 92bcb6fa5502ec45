// H.264 through libavcodec (libx264): quality-based (CRF 18), YUV 4:2:0,
// BT.709, a key frame at least every two seconds. Every capture made with the
// same size and rate has the same stream parameters, so parts join without
// re-encoding.
#pragma once

#include "capture/FfmpegHandles.h"

#include <functional>

namespace velmora {

class H264Encoder {
public:
    // Throws when libavcodec has no H.264 encoder.
    H264Encoder(int width, int height, int fps, bool globalHeader);

    // The stream's parameters, for the muxer.
    void describe(AVCodecParameters* parameters) const;
    AVRational timeBase() const;

    using PacketSink = std::function<void(AVPacket*)>;
    // Encodes `frame` (its pts counted in frames) and hands out the packets
    // that are ready; a null frame drains the encoder.
    void encode(AVFrame* frame, const PacketSink& sink);

private:
    ff::CodecContext context_;
    ff::Packet packet_;
};

}  // namespace velmora
