// The off-line tools' start-up (stills, video capture, capture benchmark):
// settings for a run nobody watches live, the song clock the drivers step,
// the game, the show in a window of the asked size with its frame, and the
// song's length. Closing it releases the frame before the window goes.
#pragma once

#include "common/Image.h"
#include "common/SongDriver.h"
#include "frame/Show.h"

#include <optional>

struct GLFWwindow;

namespace velmora {

// Settings for an off-line run: the automatic camera, a window (not full
// screen) of width x height when both are positive, no theme music.
void useOfflineSettings(int width, int height);

// The song's length as the song clock runs on it; 0 when it cannot be read.
double readSongLength();

// The window's back buffer, width x height from its lower left corner, as an
// RGB image (top row first). Call it after the frame is drawn, before the swap.
tools::Image grabFrame(int width, int height);

class ShowSession {
public:
    // Installs the song clock, starts the game, opens the window at the
    // settings' size and creates the frame. Throws std::runtime_error when
    // the window cannot be opened at exactly that size.
    explicit ShowSession(double songLength);
    ~ShowSession();

    ShowSession(const ShowSession&) = delete;
    ShowSession& operator=(const ShowSession&) = delete;

    GLFWwindow* window() const { return window_; }
    Show& show() { return show_; }
    SongDriver& driver() { return *driver_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    // Installs the song clock and starts the game, before the show is built.
    struct GameStart {
        GameStart();
    };

    GameStart game_;
    int width_;
    int height_;
    Show show_;
    GLFWwindow* window_ = nullptr;
    std::optional<SongDriver> driver_;
};

}  // namespace velmora
