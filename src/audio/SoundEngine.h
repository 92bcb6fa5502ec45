// SoundEngine: the demo's audio output (SDL2) and mixer for MP3 songs.
//
// The engine opens one stereo 44.1 kHz output. When the machine has no usable
// audio device it says so once and carries on with SDL's "dummy" driver, which
// consumes audio at real-time speed, so everything that depends on the sound
// layer (lengths, positions, finishing) behaves the same with or without sound.
#pragma once

#include "audio/Sound.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velmora {

class AudioOutput;  // SDL driver and device, kept out of this header

class SoundEngine {
public:
    // Never returns nullptr: without any output the engine still opens and
    // measures songs, it just never plays them.
    static std::unique_ptr<SoundEngine> create();

    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;
    ~SoundEngine();

    // Starts the file (unless startPaused) and returns a handle owned by the
    // engine, valid until the engine is destroyed. Returns nullptr when the file
    // is missing or holds no decodable MP3 audio, and also for an untracked
    // (track == false) sound, which plays on its own and is released once finished.
    Sound* play2D(const std::string& path, bool looped = false, bool startPaused = false, bool track = true);

    // Master volume, clamped to 0..1; 0 outputs exact silence.
    void setSoundVolume(float volume);

    // False when output goes nowhere audible: the silent fallback, SDL's dummy
    // driver chosen on purpose, or no output at all.
    bool hasAudioDevice() const;

private:
    SoundEngine();

    static void audioCallback(void* engine, std::uint8_t* stream, int bytes);
    void render(std::int16_t* out, std::size_t frames);
    void releaseFinishedUntracked();

    struct Entry {
        std::unique_ptr<Sound> sound;
        bool tracked;
    };

    // Guards everything the audio thread reads: the sound list, the volume,
    // the mix buffer and each Sound's playback state.
    std::mutex lock_;
    std::vector<Entry> sounds_;
    float volume_ = 1.0f;
    std::vector<float> mix_;
    // Declared last so it is destroyed first: the callback has stopped before
    // any Sound it could touch goes away.
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace velmora
