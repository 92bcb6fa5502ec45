// The off-line tools' start-up (stills, video capture, capture benchmark):
// settings for a run nobody watches live, the song clock the drivers step,
// the game, the show drawn at the asked size (in a window, or off screen
// without a display) with its frame, and the song's length. Closing it
// releases the frame before the surface goes.
#pragma once

#include "common/Image.h"
#include "common/SongDriver.h"
#include "core/Settings.h"
#include "frame/Show.h"
#include "platform/DrawingSurface.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace velmora {

// Settings for an off-line run: the automatic camera, a window (not full
// screen) of width x height when both are positive, no theme music.
void useOfflineSettings(Settings& settings, int width, int height);

// The song's length as the song clock runs on it; 0 when it cannot be read.
double readSongLength();

// The same, or std::runtime_error "cannot read the song PATH".
double requireSongLength();

// The start the stills renderer and the capture make before they check their
// outputs: Ctrl-C, SIGTERM, a hang-up or a broken pipe made a stop request
// (tools::stopIfInterrupted); `output`, named from where the user started
// the program, made absolute unless empty; the stage beside bin/ entered;
// its settings read into `settings` and made an off-line run's at width x
// height. False when
// the run cannot go on, with `program: why` on standard error (or the
// settings' own lines).
bool startOfflineRun(const char* program, std::filesystem::path& output, int width, int height, Settings& settings);

class ShowSession {
public:
    // Installs the song clock, starts the game in `exchange` (which the
    // session's show and driver then use), opens the drawing surface at
    // the settings' size (DrawingSurface::open) and creates the frame, which
    // draws its picture into it. Throws std::runtime_error when the surface
    // cannot be opened at exactly that size.
    ShowSession(GameExchange& exchange, Settings& settings, double songLength);
    ~ShowSession();

    ShowSession(const ShowSession&) = delete;
    ShowSession& operator=(const ShowSession&) = delete;

    DrawingSurface& surface() { return *surface_; }
    Show& show() { return show_; }
    SongDriver& driver() { return *driver_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The picture, as an RGB image (top row first). Call it after the frame
    // is drawn, before it is presented.
    tools::Image grabFrame() const;

private:
    // Installs the song clock and starts the game, before the show is built.
    struct GameStart {
        explicit GameStart(GameExchange& exchange);
    };

    GameStart game_;
    int width_;
    int height_;
    Show show_;
    std::unique_ptr<DrawingSurface> surface_;
    std::optional<SongDriver> driver_;
};

}  // namespace velmora
