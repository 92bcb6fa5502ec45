/*
 * Prints progress at a limited pace, which depends on whether the output is a terminal. update()
 * notes each count but draws only when the period has passed since the last drawing; end() makes
 * sure the final count is shown.
 */
#include "capture/ProgressLine.h"

#include <unistd.h>

namespace velmora {
namespace {

constexpr auto terminalPeriod = std::chrono::milliseconds(250);
constexpr auto linePeriod = std::chrono::seconds(5);

}  // namespace

ProgressLine::ProgressLine(std::FILE* out, long total) : ProgressLine(out, total, isatty(fileno(out)) != 0) {}

ProgressLine::ProgressLine(std::FILE* out, long total, bool inPlace)
    : out_(out),
      total_(total),
      inPlace_(inPlace),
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
    // The two periods have different types, so both are converted to the clock's own for the
    // choice between them.
    if (now - lastDraw_ >= (inPlace_ ? std::chrono::steady_clock::duration(terminalPeriod)
                                     : std::chrono::steady_clock::duration(linePeriod))) {
        lastDraw_ = now;
        draw(done);
    }
}

void ProgressLine::end()
{
    if (inPlace_) {
        draw(done_);
        std::fputc('\n', out_);
    } else if (drawn_ != done_) {
        draw(done_);
    }
    std::fflush(out_);
}

void ProgressLine::draw(long done)
{
    const double seconds = elapsedSeconds();
    const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
    // With 60 of 300 frames done at 2 frames/s, 240 / 2 = 120 s are left, shown as 0:02:00.
    // Without a rate yet it shows zero instead of dividing by it.
    const long left = rate > 0.0 ? static_cast<long>(static_cast<double>(total_ - done) / rate + 0.5) : 0;
    std::fprintf(out_, "%sframe %ld of %ld  %.2f frames/s  %ld:%02ld:%02ld left%s", inPlace_ ? "\r" : "", done, total_,
                 rate, left / 3600, left / 60 % 60, left % 60, inPlace_ ? "   " : "\n");
    std::fflush(out_);
    drawn_ = done;
}

}  // namespace velmora
