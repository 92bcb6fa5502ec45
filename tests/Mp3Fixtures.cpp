/*
 * Makes repeatable MP3 test data in memory. Encoding runs seeded noise through LAME in one call,
 * appends what the flush returns, and then, if a tag was asked for, writes it over the frame
 * reserved at the start. That order matters: the tag describes the whole stream and is complete
 * only after the flush. The ID3 tag is assembled by hand, its content first, since both size
 * fields depend on it.
 */
#include "Mp3Fixtures.h"

#include <lame.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace velmora::testing {
namespace {

// Closes the encoder on every way out, including the throws below.
struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

std::vector<short> noise(std::size_t samples, std::uint32_t seed)
{
    // The standard fixes this generator's output, so a seed gives the same samples everywhere. The
    // remainder 0 to 20000 is made an int before 10000 is taken off, as unsigned arithmetic would
    // wrap.
    std::mt19937 random(seed);
    std::vector<short> pcm(samples);
    for (short& s : pcm)
        s = static_cast<short>(static_cast<int>(random() % 20001) - 10000);
    return pcm;
}

Bytes encodeMp3(int rate, int channels, std::size_t frames, Encoding encoding)
{
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    lame_set_in_samplerate(lame.get(), rate);
    lame_set_out_samplerate(lame.get(), rate);
    lame_set_num_channels(lame.get(), channels);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(lame.get(), 7);
    if (encoding.vbr) {
        lame_set_VBR(lame.get(), vbr_mtrh);
        lame_set_VBR_quality(lame.get(), 4.0f);
    } else {
        // Fixed, because lame's default for low rates is too small a frame to hold the tag.
        lame_set_brate(lame.get(), 128);
    }
    lame_set_bWriteVbrTag(lame.get(), encoding.tag ? 1 : 0);
    if (lame_init_params(lame.get()) < 0)
        throw std::runtime_error("lame_init_params failed");

    std::vector<short> left = noise(frames, 1);
    std::vector<short> right = noise(frames, 2);
    // LAME's worst case for one call: 1.25 bytes per sample plus 7200.
    Bytes mp3(frames * 5 / 4 + 7200);
    int written = lame_encode_buffer(lame.get(), left.data(), channels == 1 ? nullptr : right.data(),
                                     static_cast<int>(frames), mp3.data(), static_cast<int>(mp3.size()));
    if (written < 0)
        throw std::runtime_error("lame_encode_buffer failed");
    Bytes tail(7200);
    const int flushed = lame_encode_flush(lame.get(), tail.data(), static_cast<int>(tail.size()));
    if (flushed < 0)
        throw std::runtime_error("lame_encode_flush failed");
    mp3.resize(static_cast<std::size_t>(written));
    mp3.insert(mp3.end(), tail.begin(), tail.begin() + flushed);

    if (!encoding.tag)
        return mp3;
    // The tag frame was reserved as the stream's first frame; fill it in.
    Bytes tag(4096);
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > mp3.size())
        throw std::runtime_error("no LAME tag");
    std::copy_n(tag.begin(), tagSize, mp3.begin());
    return mp3;
}

Bytes id3WithPicture(std::size_t pictureBytes)
{
    Bytes frame = {0};  // text encoding
    for (const char c : std::string("image/png"))
        frame.push_back(static_cast<unsigned char>(c));
    frame.insert(frame.end(), {0, 3, 0});  // mime end, front cover, empty description
    for (std::size_t i = 0; i < pictureBytes; ++i)
        frame.push_back(static_cast<unsigned char>(i * 131 % 251));
    Bytes tag = {'I', 'D', '3', 3, 0, 0};
    // The tag size leaves out the tag's own 10-byte header but counts the frame's: 4 id, 4 size, 2
    // flags.
    const std::size_t tagSize = 10 + frame.size();
    // Seven bits per byte, so the top bit stays clear: 300 becomes 0, 0, 2, 44.
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(static_cast<unsigned char>((tagSize >> shift) & 0x7f));
    tag.insert(tag.end(), {'A', 'P', 'I', 'C'});
    // In version 2.3 the frame size is plain big-endian: 300 becomes 0, 0, 1, 44.
    for (int shift = 24; shift >= 0; shift -= 8)
        tag.push_back(static_cast<unsigned char>((frame.size() >> shift) & 0xff));
    tag.insert(tag.end(), {0, 0});
    tag.insert(tag.end(), frame.begin(), frame.end());
    return tag;
}

}  // namespace velmora::testing
