// The MP4 file being written into an output file's temporary, which takes the
// output's name only once the trailer is written and every write checked, so
// a failed or interrupted capture never leaves a file that looks complete.
#pragma once

#include "capture/FfmpegHandles.h"
#include "common/OutputFile.h"

#include <filesystem>
#include <functional>
#include <string>

namespace velmora {

class Mp4File {
public:
    // Opens the output's temporary by its name (the muxer opens it again to
    // move its index to the front); throws when it cannot be.
    explicit Mp4File(tools::OutputFile& output);
    ~Mp4File();
    Mp4File(const Mp4File&) = delete;
    Mp4File& operator=(const Mp4File&) = delete;

    // A new stream; its parameters are the caller's to fill in before begin().
    AVStream* addStream();
    // The file's comment tag (before begin()).
    void setComment(const std::string& text);
    // Whether encoders must put their headers in the stream parameters.
    bool wantsGlobalHeader() const;
    void begin();
    // Writes a packet timed in `from`'s units, in any order across streams.
    void write(AVPacket* packet, AVRational from, AVStream* stream);
    // The trailer, every byte checked on its way to the file, then
    // `check` (if given) on the written file, then the output's name.
    void finish(const std::function<void(const std::filesystem::path& written)>& check = {});

private:
    tools::OutputFile& output_;
    std::string name_;  // the output's, for messages
    AVFormatContext* format_ = nullptr;
};

}  // namespace velmora
