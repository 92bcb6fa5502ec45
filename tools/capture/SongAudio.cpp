/*
 * Hands out the song's compressed audio packets for one stretch, without decoding them. The
 * constructor turns the stretch into sample numbers, readPacket() brings each audio packet's times
 * to samples from the song's first, and nextBefore() picks the packets that start inside the
 * stretch. One packet is held between calls, so one that is too late for this call is kept for a
 * later one.
 */
#include "capture/SongAudio.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <cmath>

namespace velmora {

SongAudio::SongAudio(const std::string& path, double fromSeconds, double toSeconds) : pending_(ff::makePacket())
{
    AVFormatContext* format = nullptr;
    ff::check(avformat_open_input(&format, path.c_str(), nullptr, nullptr), "cannot read the song " + path);
    input_.reset(format);
    ff::check(avformat_find_stream_info(format, nullptr), "cannot read the song " + path);
    const int index =
        ff::check(av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0), "no audio in the song " + path);
    stream_ = format->streams[index];
    const double rate = stream_->codecpar->sample_rate;
    fromSample_ = std::lround(fromSeconds * rate);
    toSample_ = std::lround(toSeconds * rate);
}

const AVCodecParameters* SongAudio::parameters() const
{
    return stream_->codecpar;
}

AVRational SongAudio::timeBase() const
{
    return AVRational{1, stream_->codecpar->sample_rate};
}

bool SongAudio::readPacket()
{
    while (!ended_) {
        av_packet_unref(pending_.get());
        const int read = av_read_frame(input_.get(), pending_.get());
        if (read == AVERROR_EOF) {
            ended_ = true;
            break;
        }
        ff::check(read, "cannot read the song");
        if (pending_->stream_index != stream_->index) {
            continue;
        }
        std::size_t size = 0;
        // The first four bytes hold the number of samples a decoder must drop at the start. Only
        // the packet at time 0 sets the delay, which then applies to every later packet: with a
        // delay of 1000, the packet at 0 moves to -1000.
        if (const std::uint8_t* skip = av_packet_get_side_data(pending_.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
            skip != nullptr && size >= 4 && pending_->pts != AV_NOPTS_VALUE &&
            av_rescale_q(pending_->pts, stream_->time_base, timeBase()) == 0) {
            delaySamples_ = static_cast<long>(AV_RL32(skip));
        }
        av_packet_rescale_ts(pending_.get(), stream_->time_base, timeBase());
        // Times from the song's first sample.
        pending_->pts -= delaySamples_;
        pending_->dts = pending_->pts;
        return true;
    }
    return false;
}

// `seconds` counts from the stretch's start. False means either that the next packet starts too
// late or that the song has ended.
bool SongAudio::nextBefore(double seconds, AVPacket* packet)
{
    const double rate = timeBase().den;
    const double stretch = static_cast<double>(toSample_ - fromSample_) / rate;
    // At 48000 Hz, a stretch from sample 96000 asked for 0.5 s gives 120000. The minimum keeps the
    // limit from passing the stretch's end.
    const long before = fromSample_ + std::lround(std::min(seconds, stretch) * rate);
    for (;;) {
        if (!havePending_) {
            havePending_ = readPacket();
            if (!havePending_) {
                return false;
            }
        }
        const long start = static_cast<long>(pending_->pts);
        // Packets of earlier stretches are passed over; the delay's packets
        // (before the first sample) belong to the song's start.
        if (start < fromSample_ && !(fromSample_ == 0 && start < 0)) {
            havePending_ = false;
            continue;
        }
        // The packet stays pending for a later call.
        if (start >= before) {
            return false;
        }
        av_packet_move_ref(packet, pending_.get());
        havePending_ = false;
        packet->pts -= fromSample_;
        packet->dts = packet->pts;
        const long end = start + static_cast<long>(packet->duration);
        // The last packet may run past the stretch: one starting 100 samples before the end keeps
        // a duration of 100. It started before the limit, so the result is above zero.
        if (end > toSample_) {
            packet->duration = toSample_ - start;
        }
        return true;
    }
}

}  // namespace velmora
