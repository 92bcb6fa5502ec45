// MP3 files for tests, encoded here with libmp3lame: noise that is never
// periodic, at any rate and layout, with or without the LAME tag that gives
// decoders the exact length, and an ID3 tag with a picture to put in front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::testing {

using Bytes = std::vector<unsigned char>;

// Fixed-seed noise: never periodic, so a match in an output cannot be a coincidence.
std::vector<short> noise(std::size_t samples, std::uint32_t seed);

struct Encoding {
    bool vbr = false;  // variable bit rate instead of 128 kbit/s
    bool tag = true;   // the LAME tag (exact length) as the first frame
};

// `frames` frames of noise as MP3, by default CBR with a LAME tag at the front.
Bytes encodeMp3(int rate, int channels, std::size_t frames, Encoding encoding = {});

// An ID3v2.3 tag holding one picture of `pictureBytes`, as taggers put in front.
Bytes id3WithPicture(std::size_t pictureBytes);

}  // namespace velmora::testing
