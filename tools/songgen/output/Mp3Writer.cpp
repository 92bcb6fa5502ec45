// Encodes a stereo mix to a constant-bit-rate MP3 with libmp3lame.
#include "songgen/output/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora::songgen {

namespace {

using Encoder = std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)>;
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Encodes a stereo float mix to MP3 in a temporary file beside the target, then renames it into
// place. makeEncoder() returns a configured LAME handle; write() encodes in chunks, flushes what
// the encoder still holds, and goes back to overwrite the first frame with the finished info
// frame. The order matters because the info frame describes the whole stream. Smart pointers
// release the encoder and the file on every exit, exceptions included.
constexpr int chunkFrames = 8192;

Encoder makeEncoder(const Mp3Settings& settings, double sampleRate)
{
    Encoder encoder(lame_init(), &lame_close);
    if (!encoder)
        throw std::runtime_error("cannot create the MP3 encoder");
    lame_global_flags* gf = encoder.get();
    lame_set_num_channels(gf, 2);
    lame_set_in_samplerate(gf, static_cast<int>(sampleRate));
    // Setting the output rate to the input rate keeps LAME from picking a rate of its own and
    // resampling.
    lame_set_out_samplerate(gf, static_cast<int>(sampleRate));
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, settings.bitrateKbps);
    lame_set_quality(gf, settings.quality);
    // The info frame carries delay and padding for exact-length decoding; ID3
    // tags would sit in front of it and add nothing the player needs.
    lame_set_bWriteVbrTag(gf, 1);
    // With no tag in front, the info frame starts at byte 0, which the seek in write() relies on.
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0)
        throw std::runtime_error("the MP3 encoder rejected its settings");
    return encoder;
}

void writeBytes(std::FILE* file, const unsigned char* data, std::size_t size, const std::string& path)
{
    // LAME may buffer a whole chunk and return no bytes, so an empty write is valid.
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

void Mp3Writer::write(const std::string& path, const StereoBuffer& mix, const Mp3Settings& settings, double sampleRate)
{
    const std::string temporary = path + ".tmp";
    {
        Encoder encoder = makeEncoder(settings, sampleRate);
        File file(std::fopen(temporary.c_str(), "wb"), &std::fclose);
        if (!file)
            throw std::runtime_error("cannot create " + temporary);

        // Room for the worst case of one chunk: 8192 * 5 / 4 + 7200 = 17440 bytes. The flush
        // reuses the same buffer.
        std::vector<unsigned char> encoded(static_cast<std::size_t>(chunkFrames * 5 / 4 + 7200));
        for (std::size_t start = 0; start < mix.frames(); start += chunkFrames) {
            const int count = static_cast<int>(std::min<std::size_t>(chunkFrames, mix.frames() - start));
            const int bytes = lame_encode_buffer_ieee_float(encoder.get(), &mix.left[start], &mix.right[start], count,
                                                            encoded.data(), static_cast<int>(encoded.size()));
            if (bytes < 0)
                throw std::runtime_error("MP3 encoding failed");
            writeBytes(file.get(), encoded.data(), static_cast<std::size_t>(bytes), temporary);
        }
        const int tail = lame_encode_flush(encoder.get(), encoded.data(), static_cast<int>(encoded.size()));
        if (tail < 0)
            throw std::runtime_error("MP3 encoding failed at the end");
        writeBytes(file.get(), encoded.data(), static_cast<std::size_t>(tail), temporary);

        // Only now are length, delay and padding known: overwrite the
        // placeholder frame the encoder put at the start of the stream.
        std::vector<unsigned char> tag(4096);
        const std::size_t tagSize = lame_get_lametag_frame(encoder.get(), tag.data(), tag.size());
        // A result larger than the buffer is the size LAME would need, with nothing copied, so it
        // counts as a failure too.
        if (tagSize == 0 || tagSize > tag.size())
            throw std::runtime_error("the MP3 encoder produced no info frame");
        if (std::fseek(file.get(), 0, SEEK_SET) != 0)
            throw std::runtime_error("cannot seek in " + temporary);
        writeBytes(file.get(), tag.data(), tagSize, temporary);
        // The smart pointer discards the result of fclose, so a write error still hidden in the
        // buffer, such as a full disk, has to surface here, before the rename.
        if (std::fflush(file.get()) != 0)
            throw std::runtime_error("cannot write " + temporary);
    }
    std::error_code error;
    // The block above has already closed the file, as Windows generally refuses to rename an open
    // one. An existing file at path is replaced.
    std::filesystem::rename(temporary, path, error);
    if (error)
        throw std::runtime_error("cannot move " + temporary + " to " + path + ": " + error.message());
}

}  // namespace velmora::songgen
