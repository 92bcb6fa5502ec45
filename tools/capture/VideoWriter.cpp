/*
 * Feeds one MP4 from two sources: frames pass through the encoder, while the song's packets are
 * copied over without re-encoding. The constructor describes both streams before it begins the
 * file. Each add() then writes video first and audio up to a little past that frame, and finish()
 * flushes both before it closes the file.
 */
#include "capture/VideoWriter.h"

#include <limits>

namespace velmora {
namespace {

// How far the audio runs ahead of the video in the file.
constexpr double audioLeadSeconds = 0.5;

}  // namespace

VideoWriter::VideoWriter(Mp4File& file, int width, int height, const FramePlan& plan, const std::string& songPath)
    : file_(file),
      encoder_(width, height, plan.fps(), file_.wantsGlobalHeader()),
      audio_(songPath, plan.startSeconds(), plan.endSeconds()),
      audioPacket_(ff::makePacket()),
      fps_(plan.fps())
{
    videoStream_ = file_.addStream();
    encoder_.describe(videoStream_->codecpar);
    videoStream_->time_base = encoder_.timeBase();
    videoStream_->avg_frame_rate = AVRational{fps_, 1};

    audioStream_ = file_.addStream();
    ff::check(avcodec_parameters_copy(audioStream_->codecpar, audio_.parameters()), "cannot copy the song's stream");
    // The copied tag belongs to the song's own container; zero lets the MP4 muxer choose one that
    // fits.
    audioStream_->codecpar->codec_tag = 0;
    audioStream_->time_base = audio_.timeBase();
    file_.setComment(plan.label());
    file_.begin();
}

void VideoWriter::writeAudioBefore(double seconds)
{
    while (audio_.nextBefore(seconds, audioPacket_.get())) {
        file_.write(audioPacket_.get(), audio_.timeBase(), audioStream_);
        av_packet_unref(audioPacket_.get());
    }
}

void VideoWriter::add(AVFrame* frame)
{
    encoder_.encode(frame, [this](AVPacket* packet) { file_.write(packet, encoder_.timeBase(), videoStream_); });
    // At 60 frames/s, frame 90 lets through the packets that start before 90 / 60 + 0.5 = 2
    // seconds.
    writeAudioBefore(static_cast<double>(frame->pts) / fps_ + audioLeadSeconds);
}

void VideoWriter::finish()
{
    encoder_.encode(nullptr, [this](AVPacket* packet) { file_.write(packet, encoder_.timeBase(), videoStream_); });
    writeAudioBefore(std::numeric_limits<double>::infinity());
    file_.finish();
}

}  // namespace velmora
