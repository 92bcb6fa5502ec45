/*
 * Writes an MP4 through libavformat into an output's temporary file. Streams and comment are set
 * first, begin() writes the header, write() takes packets, and finish() ends the file and
 * publishes it. An exception on the way skips the publishing, and the destructor then only closes
 * and frees the muxer.
 */
#include "capture/Mp4File.h"

extern "C" {
#include <libavutil/dict.h>
}

#include <system_error>

namespace velmora {

Mp4File::Mp4File(tools::OutputFile& output) : output_(output), name_(output.shownAs())
{
    output_.closeDescriptor();
    const std::string temporary = output_.temporaryPath().string();
    ff::check(avformat_alloc_output_context2(&format_, nullptr, "mp4", temporary.c_str()), "cannot make an MP4 muxer");
    const int opened = avio_open(&format_->pb, temporary.c_str(), AVIO_FLAG_WRITE);
    // The destructor does not run when the constructor throws, so the muxer is freed here.
    if (opened < 0) {
        avformat_free_context(format_);
        format_ = nullptr;
        throw std::runtime_error("cannot write " + name_ + ": " + ff::errorText(opened));
    }
}

Mp4File::~Mp4File()
{
    if (format_ != nullptr) {
        avio_closep(&format_->pb);
        avformat_free_context(format_);
    }
}

AVStream* Mp4File::addStream()
{
    AVStream* stream = avformat_new_stream(format_, nullptr);
    if (stream == nullptr) {
        throw std::bad_alloc();
    }
    return stream;
}

void Mp4File::setComment(const std::string& text)
{
    ff::check(av_dict_set(&format_->metadata, "comment", text.c_str(), 0), "cannot tag " + name_);
}

bool Mp4File::wantsGlobalHeader() const
{
    return (format_->oformat->flags & AVFMT_GLOBALHEADER) != 0;
}

void Mp4File::begin()
{
    AVDictionary* options = nullptr;
    // The index in front, so players can start before the whole file is read.
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int written = avformat_write_header(format_, &options);
    av_dict_free(&options);
    ff::check(written, "cannot start " + name_);
}

void Mp4File::write(AVPacket* packet, AVRational from, AVStream* stream)
{
    // Writing the header may change the stream's time base, so it is read afresh for each packet:
    // pts 3 in 1/30 becomes 1536 in 1/15360.
    av_packet_rescale_ts(packet, from, stream->time_base);
    packet->stream_index = stream->index;
    ff::check(av_interleaved_write_frame(format_, packet), "cannot write " + name_);
}

void Mp4File::finish(const std::function<void(const std::filesystem::path& written)>& check)
{
    ff::check(av_write_trailer(format_), "cannot finish " + name_);
    // A buffered write that failed (a full disk) shows only in the context's
    // error, which closing does not report.
    avio_flush(format_->pb);
    ff::check(format_->pb->error, "cannot write " + name_);
    // Closing also nulls pb, so the destructor's own close finds nothing to do. The check below
    // then reads a closed file, and if it throws, the output never gets its name.
    ff::check(avio_closep(&format_->pb), "cannot finish " + name_);
    if (check) {
        check(output_.temporaryPath());
    }
    output_.publish();
}

}  // namespace velmora
