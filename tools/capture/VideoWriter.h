// One capture's MP4: the encoded frames and the matching stretch of the song,
// interleaved as they go, under a temporary name until finish().
#pragma once

#include "capture/FramePlan.h"
#include "capture/H264Encoder.h"
#include "capture/Mp4File.h"
#include "capture/SongAudio.h"

#include <string>

namespace velmora {

class VideoWriter {
public:
    // Streams into `file`, which must outlive the writer.
    VideoWriter(Mp4File& file, int width, int height, const FramePlan& plan, const std::string& songPath);

    // The part's next frame; its pts counts frames from the part's start.
    void add(AVFrame* frame);
    // Drains the encoder, writes the rest of the audio, and names the file.
    void finish();

private:
    void writeAudioBefore(double seconds);

    Mp4File& file_;
    H264Encoder encoder_;
    SongAudio audio_;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    ff::Packet audioPacket_;
    int fps_;
};

}  // namespace velmora
