// The MP4 file being written. It is written under a temporary name in the
// output's folder and takes its real name only once finished, so a failed or
// interrupted capture never leaves a file that looks complete.
#pragma once

#include "capture/FfmpegHandles.h"

#include <filesystem>

namespace velmora {

class Mp4File {
public:
    // Opens the temporary file for writing; throws when it cannot be.
    explicit Mp4File(std::filesystem::path output);
    // Removes the temporary file unless finish() succeeded.
    ~Mp4File();
    Mp4File(const Mp4File&) = delete;
    Mp4File& operator=(const Mp4File&) = delete;

    // A new stream; its parameters are the caller's to fill in before begin().
    AVStream* addStream();
    // Whether encoders must put their headers in the stream parameters.
    bool wantsGlobalHeader() const;
    void begin();
    // Writes a packet timed in `from`'s units, in any order across streams.
    void write(AVPacket* packet, AVRational from, AVStream* stream);
    // The trailer, then the real name.
    void finish();

    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    std::filesystem::path output_;
    std::filesystem::path temporary_;
    AVFormatContext* format_ = nullptr;
    bool finished_ = false;
};

}  // namespace velmora
