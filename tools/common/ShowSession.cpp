/*
 * Starts and tears down a show drawn without a live audience. startOfflineRun goes first, because
 * it fills the settings a ShowSession is then built from. The constructor brings up clock, game,
 * show, surface, frame and driver in that order; the destructor releases the frame while the
 * surface still exists. In between, a caller steps the driver and reads the drawn picture back
 * with grabFrame.
 */
#include "common/ShowSession.h"

#include "audio/Sound.h"
#include "common/Interruption.h"
#include "core/Settings.h"
#include "core/SongClock.h"
#include "core/StageFolder.h"
#include "simulation/Simulation.h"

#include <glad/gl.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

void useOfflineSettings(Settings& settings, int width, int height)
{
    settings.cameraMode = "auto";
    settings.fullscreen = false;
    settings.musicTheme = false;
    // Both sides must be given: a width of 1920 with a height of 0 leaves the loaded size
    // untouched.
    if (width > 0 && height > 0) {
        settings.width = width;
        settings.height = height;
    }
}

double readSongLength()
{
    // The off-line tools play no sound: the song is read, no device opened.
    const std::uint32_t length = Sound::playLengthOf(songPath);
    return length == 0 ? 0.0 : songLengthSeconds(length);
}

double requireSongLength()
{
    const double length = readSongLength();
    if (length <= 0.0) {
        throw std::runtime_error(std::string("cannot read the song ") + songPath);
    }
    return length;
}

bool startOfflineRun(const char* program, std::filesystem::path& output, int width, int height, Settings& settings)
{
    tools::installInterruptHandlers();
    // Has to come before the stage folder is entered, since a relative path is resolved against
    // the current folder.
    if (!output.empty()) {
        output = std::filesystem::absolute(output);
    }
    if (!enterStageFolder()) {
        std::cerr << program << ": cannot find the folder the program is in\n";
        return false;
    }
    if (loadSettings(settings) != 0) {
        return false;
    }
    // Applied after loading, so these values win over whatever the settings file holds.
    useOfflineSettings(settings, width, height);
    return true;
}

ShowSession::GameStart::GameStart(GameExchange& exchange)
{
    installSongClock(exchange.clock);
    exchange.simulation = std::make_shared<Simulation>(exchange);
}

ShowSession::ShowSession(GameExchange& exchange, Settings& settings, double songLength)
    : game_(exchange),
      width_(settings.width),
      height_(settings.height),
      show_(settings, exchange)
{
    surface_ = DrawingSurface::open(settings, show_.camera(), exchange.clock);
    if (!surface_) {
        throw std::runtime_error("cannot open the window");
    }
    // width_ and height_ were copied before the surface was opened, so a difference here means
    // that opening it changed the settings.
    if (settings.width != width_ || settings.height != height_) {
        surface_.reset();
        throw std::runtime_error("the window could not be made " + std::to_string(width_) + "x" +
                                 std::to_string(height_));
    }
    // A constructor that throws never reaches the destructor, so the same release order, frame and
    // then surface, is repeated here.
    try {
        show_.createFrame(width_, height_);
        show_.renderer().setScreenFramebuffer(surface_->framebuffer());
    } catch (...) {
        show_.releaseFrame();
        surface_.reset();
        throw;
    }
    driver_.emplace(exchange, show_, songLength, width_, height_);
}

ShowSession::~ShowSession()
{
    // Left to the members' own destruction, surface_ would go before show_, as it is declared
    // later.
    show_.releaseFrame();
    surface_.reset();
}

tools::Image ShowSession::grabFrame() const
{
    const int width = width_;
    const int height = height_;
    tools::Image image(width, height);
    surface_->bindForReading();
    // Packs rows without padding. With the default alignment of 4, a row 1001 pixels wide would
    // take 3004 bytes instead of 3003 and the read would overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows run bottom-up; images top-down.
    for (int y = 0; y < height; ++y) {
        const auto* source =
            rows.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 3;
        std::copy(source, source + static_cast<std::size_t>(width) * 3, image.at(0, y));
    }
    return image;
}

}  // namespace velmora
