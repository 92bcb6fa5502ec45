#include "capture/ProgressLine.h"

namespace velmora {

ProgressLine::ProgressLine(std::FILE* out, long total)
    : out_(out),
      total_(total),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_)
{}

double ProgressLine::elapsedSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::update(long done)
{
    done_ = done;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ >= std::chrono::milliseconds(250)) {
        lastDraw_ = now;
        draw(done);
    }
}

void ProgressLine::end()
{
    draw(done_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

void ProgressLine::draw(long done)
{
    const double seconds = elapsedSeconds();
    const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
    const long left = rate > 0.0 ? static_cast<long>(static_cast<double>(total_ - done) / rate + 0.5) : 0;
    std::fprintf(out_, "\rframe %ld of %ld  %.2f frames/s  %ld:%02ld:%02ld left   ", done, total_, rate, left / 3600,
                 left / 60 % 60, left % 60);
    std::fflush(out_);
}

}  // namespace velmora
