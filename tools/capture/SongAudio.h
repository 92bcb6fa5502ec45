// The song's compressed audio packets for a stretch of the song, copied into
// the video as they are (MP4 carries MP3). Each packet belongs to the stretch
// its start lies in, timed from the stretch's start, and the stretch's last
// packet is cut short at its end: parts cut at the same time hold every
// packet once, and joined they play the song without a gap or an overlap.
// The encoder's delay at the song's start (LAME's padding) is taken off, so
// the song's first sample plays with the first frame.
#pragma once

#include "capture/FfmpegHandles.h"

#include <string>

namespace velmora {

class SongAudio {
public:
    // Opens the song; throws when it has no audio FFmpeg can read.
    SongAudio(const std::string& path, double fromSeconds, double toSeconds);

    const AVCodecParameters* parameters() const;
    // The units of the packets' times: one sample.
    AVRational timeBase() const;
    // The stretch's next packet starting before `seconds` from the stretch's
    // start; false when there is none (yet).
    bool nextBefore(double seconds, AVPacket* packet);

private:
    bool readPacket();

    ff::Input input_;
    AVStream* stream_ = nullptr;
    ff::Packet pending_;
    bool havePending_ = false;
    bool ended_ = false;
    long delaySamples_ = 0;
    long fromSample_ = 0;
    long toSample_ = 0;
};

}  // namespace velmora
