// Sound: one MP3 file being played by the SoundEngine.
//
// A Sound streams its file through libmpg123 while the audio callback asks for
// more, so starting a three-minute song costs a frame scan, not a full decode.
// The engine owns every Sound; all state that the audio thread touches is
// guarded by the engine's mutex, which each Sound borrows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct mpg123_handle_struct;  // keeps mpg123.h out of everyone else's includes

namespace velmora {

class SoundEngine;

class Sound {
public:
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound();

    // Length of the whole file in milliseconds (truncated), from an exact frame scan.
    std::uint32_t getPlayLength() const;

    // The play length in milliseconds of the MP3 at `path`, decoded as a
    // played song is, with no audio device opened; 0 when it cannot be played.
    static std::uint32_t playLengthOf(const std::string& path);

    // 1.0 plays as recorded; other positive values resample (capped at 64x to
    // bound the audio thread's work). Non-positive or non-finite values are
    // ignored so a bad slider cannot stall the song.
    void setPlaybackSpeed(float speed);

    // Jumps to the given time. Past the end, a looped song wraps around and a
    // one-shot song becomes finished; seeking back into a finished song revives it.
    void setPlayPosition(std::uint32_t milliseconds);

    // Milliseconds of the file played so far (within the current loop).
    std::uint32_t getPlayPosition() const;

    bool isFinished() const;

    // Paused songs hold their position and contribute silence.
    void setIsPaused(bool paused);
    bool getIsPaused() const;

private:
    friend class SoundEngine;

    struct DecoderDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };
    using Decoder = std::unique_ptr<mpg123_handle_struct, DecoderDeleter>;
    using Frame = std::array<std::int16_t, 2>;

    Sound(Decoder decoder, long rate, std::uint64_t lengthFrames, bool looped, bool paused, std::mutex& lock);

    // Returns nullptr when the path is not a regular file or holds no decodable MP3 audio.
    static std::unique_ptr<Sound> open(const std::string& path, bool looped, bool paused, std::mutex& lock);

    // Adds this song to an interleaved stereo float mix (int16 scale) at the
    // device rate. Called with the engine's mutex held.
    void mixInto(float* mix, std::size_t frames, float gain, double deviceRate);

    // Decoder-side helpers; all expect the engine's mutex to be held.
    bool pull(Frame& frame, std::uint64_t& index);
    bool refill();
    bool advance();
    bool restartAt(std::uint64_t frame);
    void finish();

    Decoder decoder_;
    const long rate_;
    const std::uint64_t lengthFrames_;
    const bool looped_;
    std::mutex& lock_;

    bool paused_;
    bool finished_ = false;
    double speed_ = 1.0;

    // Decoded PCM not yet consumed (interleaved stereo int16).
    std::vector<std::int16_t> chunk_;
    std::size_t chunkFrames_ = 0;
    std::size_t chunkPos_ = 0;
    std::uint64_t decodeIndex_ = 0;  // file frame index of the next frame pulled
    bool framesSinceRestart_ = false;

    // Linear interpolation runs between current_ and next_; phase_ in [0, 1).
    Frame current_{};
    Frame next_{};
    std::uint64_t currentIndex_ = 0;
    std::uint64_t nextIndex_ = 0;
    bool nextValid_ = false;
    double phase_ = 0.0;
};

}  // namespace velmora
