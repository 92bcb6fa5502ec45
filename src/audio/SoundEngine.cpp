// SoundEngine: SDL2 audio output with a silent fallback, and the mixer that
// feeds it from the playing Sounds.
//
// The device is opened at a fixed 44.1 kHz stereo int16 and SDL converts to
// whatever the hardware wants, so the mixer never has to follow the hardware.
// The callback runs on SDL's audio thread and takes the engine mutex for the
// whole mix; everything the main thread changes goes through the same mutex.
#include "audio/SoundEngine.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace velmora {
namespace {

constexpr int deviceSampleRate = 44100;
constexpr int deviceChannels = 2;
constexpr Uint16 bufferFrames = 1024;  // ~23 ms: low latency, still cheap to fill

// SDL error texts go into a single console line, so keep them on one line.
std::string oneLine(const char* text)
{
    std::string line = text ? text : "";
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line.empty() ? "unknown error" : line;
}

// ALSA's library prints lines of its own on standard error whenever a device
// cannot be opened (eight on a machine without a sound card). SDL's ALSA back
// end uses the same library, so this handler quiets them all; the reason still
// reaches the one "Sound is off" line through SDL's error.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// Owns the SDL audio driver and the open device, releasing them in reverse order.
class AudioOutput {
public:
    AudioOutput(SDL_AudioCallback callback, void* userdata)
    {
        snd_lib_error_set_handler(&ignoreAlsaMessage);
        // SDL would catch Ctrl-C and SIGTERM and post a quit event nobody
        // reads: the program handles its signals itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (subsystem_) {
            device_ = openDevice(callback, userdata);
            if (device_ != 0) {
                const char* driver = SDL_GetCurrentAudioDriver();
                audible_ = !(driver && std::strcmp(driver, "dummy") == 0);
                return;
            }
        }
        std::string reason = oneLine(SDL_GetError());

        // SDL never falls back by itself: restart its audio layer on the driver
        // that swallows samples in real time, so the song still advances.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) {
            directDriver_ = !subsystem_;
            device_ = openDevice(callback, userdata);
        }
        if (device_ == 0)
            reason += "; silent fallback failed too: " + oneLine(SDL_GetError());
        std::cout << "Sound is off: no audio device (" << reason << ")" << std::endl;
    }

    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    ~AudioOutput()
    {
        // Closing waits for a running callback to return.
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);
        if (subsystem_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);  // also shuts down a fallback driver
        else if (directDriver_)
            SDL_AudioQuit();
        // The last SDL user out releases SDL's global state too (hints, the
        // D-Bus connection some audio back ends open).
        if (SDL_WasInit(0) == 0)
            SDL_Quit();
    }

    bool audible() const { return audible_; }

    // The device opens paused; it is started with the first song so an idle
    // engine does not keep a thread busy producing silence.
    void start()
    {
        if (device_ != 0 && !started_) {
            SDL_PauseAudioDevice(device_, 0);
            started_ = true;
        }
    }

private:
    static SDL_AudioDeviceID openDevice(SDL_AudioCallback callback, void* userdata)
    {
        SDL_AudioSpec wanted{};
        wanted.freq = deviceSampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = deviceChannels;
        wanted.samples = bufferFrames;
        wanted.callback = callback;
        wanted.userdata = userdata;
        SDL_AudioSpec obtained{};
        // No allowed changes: SDL converts, and the mixer keeps its fixed format.
        return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    }

    bool subsystem_ = false;     // undo with SDL_QuitSubSystem
    bool directDriver_ = false;  // fallback driver started without the subsystem count
    bool audible_ = false;
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
};

SoundEngine::SoundEngine() = default;

SoundEngine::~SoundEngine()
{
    // Stop the audio thread before the Sounds it reads are released.
    output_.reset();
}

std::unique_ptr<SoundEngine> SoundEngine::create()
{
    std::unique_ptr<SoundEngine> engine(new SoundEngine());
    engine->mix_.resize(static_cast<std::size_t>(bufferFrames) * deviceChannels);
    engine->output_ = std::make_unique<AudioOutput>(&SoundEngine::audioCallback, engine.get());
    return engine;
}

Sound* SoundEngine::play2D(const std::string& path, bool looped, bool startPaused, bool track)
{
    releaseFinishedUntracked();
    // Opening scans the whole file; do it before taking the lock so the audio
    // thread is never held up by it.
    std::unique_ptr<Sound> sound = Sound::open(path, looped, startPaused, lock_);
    if (!sound)
        return nullptr;
    Sound* handle = sound.get();
    {
        std::lock_guard guard(lock_);
        sounds_.push_back(Entry{std::move(sound), track});
    }
    output_->start();
    return track ? handle : nullptr;
}

void SoundEngine::setSoundVolume(float volume)
{
    if (std::isnan(volume))
        return;
    std::lock_guard guard(lock_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool SoundEngine::hasAudioDevice() const
{
    return output_ && output_->audible();
}

void SoundEngine::audioCallback(void* engine, std::uint8_t* stream, int bytes)
{
    const std::size_t frames = static_cast<std::size_t>(bytes) / (deviceChannels * sizeof(std::int16_t));
    static_cast<SoundEngine*>(engine)->render(reinterpret_cast<std::int16_t*>(stream), frames);
}

void SoundEngine::render(std::int16_t* out, std::size_t frames)
{
    std::lock_guard guard(lock_);
    const std::size_t samples = frames * deviceChannels;
    if (mix_.size() < samples)
        mix_.resize(samples);  // only if SDL asks for more than agreed
    std::fill_n(mix_.begin(), samples, 0.0f);
    for (Entry& entry : sounds_)
        entry.sound->mixInto(mix_.data(), frames, volume_, static_cast<double>(deviceSampleRate));
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(mix_[i], -32768.0f, 32767.0f)));
}

void SoundEngine::releaseFinishedUntracked()
{
    // Released here on the main thread rather than in the callback, which
    // should not be closing files.
    std::vector<std::unique_ptr<Sound>> done;
    {
        std::lock_guard guard(lock_);
        auto keep = std::stable_partition(sounds_.begin(), sounds_.end(),
                                          [](const Entry& e) { return e.tracked || !e.sound->finished_; });
        for (auto it = keep; it != sounds_.end(); ++it)
            done.push_back(std::move(it->sound));
        sounds_.erase(keep, sounds_.end());
    }
}

}  // namespace velmora
