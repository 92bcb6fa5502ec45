// Sound: streaming MP3 decoding (libmpg123) and speed/rate resampling for one song.
//
// The decoder is forced to interleaved stereo int16 at the file's own rate, so
// the mixer sees one sample layout whatever the file holds (mono files are
// widened by mpg123). Rate differences and playback speed are handled here by
// a linear-interpolation resampler; at speed 1.0 on a same-rate device the
// interpolation phase stays at exactly zero and samples pass through bit for bit.
#include "audio/Sound.h"

#include "core/RegularFile.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace velmora {
namespace {

constexpr std::size_t chunkFrames = 4096;
// Above this the callback would pull hundreds of frames per output frame; no
// demo effect needs it, and it keeps the audio thread's work bounded.
constexpr double maxSpeed = 64.0;
// mpg123_read can legitimately return without data (format notices, looping);
// a bound keeps a pathological file from spinning the audio thread.
constexpr int maxEmptyReads = 8;

void initMpg123Once()
{
    // Not required since mpg123 1.27, but older libraries need it and it is harmless.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

void Sound::DecoderDeleter::operator()(mpg123_handle_struct* handle) const
{
    mpg123_delete(handle);  // also closes the file
}

Sound::Sound(Decoder decoder, long rate, std::uint64_t lengthFrames, bool looped, bool paused, std::mutex& lock)
    : decoder_(std::move(decoder)),
      rate_(rate),
      lengthFrames_(lengthFrames),
      looped_(looped),
      lock_(lock),
      paused_(paused),
      chunk_(chunkFrames * 2)
{}

Sound::~Sound() = default;

std::unique_ptr<Sound> Sound::open(const std::string& path, bool looped, bool paused, std::mutex& lock)
{
    // Directories, FIFOs and devices are never songs; a FIFO would even block the open.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;

    initMpg123Once();
    int result = MPG123_OK;
    Decoder decoder(mpg123_new(nullptr, &result));
    if (!decoder)
        return nullptr;
    mpg123_handle* handle = decoder.get();

    // A corrupt file must not spray warnings over the demo's console.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);

    // Accept every rate the library knows but only stereo int16, so the first
    // read never surprises us with another layout.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);

    // A pipe or a device in the song's place would hold the decoder.
    if (whyNotARegularFile(path) || mpg123_open(handle, path.c_str()) != MPG123_OK)
        return nullptr;
    // The scan makes the length exact and the sample seeks accurate.
    if (mpg123_scan(handle) != MPG123_OK)
        return nullptr;

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK)
        return nullptr;
    if (rate <= 0 || channels != MPG123_STEREO || encoding != MPG123_ENC_SIGNED_16)
        return nullptr;

    const off_t length = mpg123_length(handle);
    if (length <= 0)
        return nullptr;

    std::unique_ptr<Sound> sound(
        new Sound(std::move(decoder), rate, static_cast<std::uint64_t>(length), looped, paused, lock));
    // Nobody else can see the sound yet, so priming needs no lock. A header or
    // tag without a single decodable frame behind it is not a song.
    if (!sound->pull(sound->current_, sound->currentIndex_))
        return nullptr;
    sound->nextValid_ = sound->pull(sound->next_, sound->nextIndex_);
    if (!sound->nextValid_)
        sound->next_ = Frame{};
    return sound;
}

std::uint32_t Sound::playLengthOf(const std::string& path)
{
    std::mutex lock;
    const std::unique_ptr<Sound> sound = open(path, false, true, lock);
    return sound ? sound->getPlayLength() : 0;
}

std::uint32_t Sound::getPlayLength() const
{
    const std::uint64_t ms = lengthFrames_ * 1000 / static_cast<std::uint64_t>(rate_);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, std::numeric_limits<std::uint32_t>::max()));
}

void Sound::setPlaybackSpeed(float speed)
{
    if (!std::isfinite(speed) || speed <= 0.0f)
        return;
    std::lock_guard guard(lock_);
    speed_ = std::min(static_cast<double>(speed), maxSpeed);
}

void Sound::setPlayPosition(std::uint32_t milliseconds)
{
    std::lock_guard guard(lock_);
    std::uint64_t frame = static_cast<std::uint64_t>(milliseconds) * static_cast<std::uint64_t>(rate_) / 1000;
    if (frame >= lengthFrames_) {
        if (!looped_) {
            finish();
            return;
        }
        frame %= lengthFrames_;
    }
    if (!restartAt(frame) || !pull(current_, currentIndex_)) {
        finish();
        return;
    }
    nextValid_ = pull(next_, nextIndex_);
    if (!nextValid_)
        next_ = Frame{};
    phase_ = 0.0;
    finished_ = false;
}

std::uint32_t Sound::getPlayPosition() const
{
    std::lock_guard guard(lock_);
    const std::uint64_t ms = currentIndex_ * 1000 / static_cast<std::uint64_t>(rate_);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, std::numeric_limits<std::uint32_t>::max()));
}

bool Sound::isFinished() const
{
    std::lock_guard guard(lock_);
    return finished_;
}

void Sound::setIsPaused(bool paused)
{
    std::lock_guard guard(lock_);
    paused_ = paused;
}

bool Sound::getIsPaused() const
{
    std::lock_guard guard(lock_);
    return paused_;
}

void Sound::mixInto(float* mix, std::size_t frames, float gain, double deviceRate)
{
    if (paused_ || finished_)
        return;
    const double step = speed_ * static_cast<double>(rate_) / deviceRate;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(phase_);
        for (std::size_t c = 0; c < 2; ++c) {
            const float a = current_[c];
            const float b = next_[c];
            mix[2 * i + c] += (a + (b - a) * t) * gain;
        }
        phase_ += step;
        while (phase_ >= 1.0) {
            phase_ -= 1.0;
            if (!advance()) {
                finish();
                return;
            }
        }
    }
}

bool Sound::advance()
{
    if (!nextValid_)
        return false;
    current_ = next_;
    currentIndex_ = nextIndex_;
    nextValid_ = pull(next_, nextIndex_);
    if (!nextValid_)
        next_ = Frame{};  // the last frame fades towards silence
    return true;
}

bool Sound::pull(Frame& frame, std::uint64_t& index)
{
    if (chunkPos_ == chunkFrames_ && !refill())
        return false;
    frame = Frame{chunk_[2 * chunkPos_], chunk_[2 * chunkPos_ + 1]};
    ++chunkPos_;
    index = decodeIndex_++;
    return true;
}

bool Sound::refill()
{
    chunkFrames_ = 0;
    chunkPos_ = 0;
    for (int attempt = 0; attempt < maxEmptyReads; ++attempt) {
        std::size_t bytes = 0;
        const int result = mpg123_read(decoder_.get(), chunk_.data(), chunk_.size() * sizeof(std::int16_t), &bytes);
        chunkFrames_ = bytes / (2 * sizeof(std::int16_t));
        if (chunkFrames_ > 0) {
            framesSinceRestart_ = true;
            return true;
        }
        if (result == MPG123_DONE) {
            // Only loop a stream that produced something, or an empty one would spin.
            if (!looped_ || !framesSinceRestart_ || !restartAt(0))
                return false;
            continue;
        }
        if (result == MPG123_NEW_FORMAT) {
            // A mid-stream change of rate would silently retune the song; treat it as the end.
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(decoder_.get(), &rate, &channels, &encoding);
            if (rate != rate_ || channels != MPG123_STEREO || encoding != MPG123_ENC_SIGNED_16)
                return false;
            continue;
        }
        if (result != MPG123_OK)
            return false;  // decoding error: end the song quietly
    }
    return false;
}

bool Sound::restartAt(std::uint64_t frame)
{
    chunkFrames_ = 0;
    chunkPos_ = 0;
    framesSinceRestart_ = false;
    const off_t reached = mpg123_seek(decoder_.get(), static_cast<off_t>(frame), SEEK_SET);
    if (reached < 0)
        return false;
    decodeIndex_ = static_cast<std::uint64_t>(reached);
    return true;
}

void Sound::finish()
{
    finished_ = true;
    phase_ = 0.0;
    currentIndex_ = lengthFrames_;
}

}  // namespace velmora
