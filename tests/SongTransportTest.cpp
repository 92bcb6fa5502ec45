// The song's transport with a clock of the test's own and a music that only
// records what it was told: start part-way, pause, resume and seek keep the
// picture's clock and the sound together.
#include "core/SongTransport.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// What the music was told, in order: a position (seconds) or a pause state.
struct Told {
    enum class What { PlayFrom, Paused, Playing } what;
    double seconds = 0.0;
};

class RecordingMusic : public SongPlayer {
public:
    void playFrom(double seconds) override { told.push_back({Told::What::PlayFrom, seconds}); }
    void setPaused(bool paused) override { told.push_back({paused ? Told::What::Paused : Told::What::Playing}); }

    std::vector<Told> told;
};

constexpr double songLength = 200.0;

// The music was told to play from `seconds`, and to play: nothing else.
void expectPlayingFrom(const RecordingMusic& music, double seconds)
{
    ASSERT_EQ(music.told.size(), 2u);
    EXPECT_EQ(music.told[0].what, Told::What::PlayFrom);
    EXPECT_NEAR(music.told[0].seconds, seconds, 1e-9);
    EXPECT_EQ(music.told[1].what, Told::What::Playing);
}

class Transport : public ::testing::Test {
protected:
    RecordingMusic music;
    SongTransport transport{songLength, music};
};

TEST_F(Transport, APartWayStartPutsTheMusicAndTheClockThere)
{
    transport.start(0.25, 1000.0);
    expectPlayingFrom(music, 50.0);
    EXPECT_DOUBLE_EQ(transport.position(1000.0), 0.25);
    EXPECT_DOUBLE_EQ(transport.position(1010.0), 0.30);
    EXPECT_FALSE(transport.paused());
}

TEST_F(Transport, ResumeGoesOnWhereThePauseBeganAndTheMusicWithIt)
{
    transport.start(0.0, 0.0);
    transport.pause(40.0);  // at 0.2
    EXPECT_TRUE(transport.paused());
    EXPECT_DOUBLE_EQ(transport.position(90.0), 0.2) << "paused, the position stands";
    music.told.clear();
    transport.resume(100.0);
    expectPlayingFrom(music, 40.0);
    EXPECT_DOUBLE_EQ(transport.position(100.0), 0.2);
    EXPECT_DOUBLE_EQ(transport.position(120.0), 0.3);
}

TEST_F(Transport, ASeekMovesTheClockAndTheMusicPlayingOrPaused)
{
    const struct {
        const char* name;
        bool paused;
        double to;
    } cases[] = {{"playing, on", false, 0.7},
                 {"playing, back", false, 0.1},
                 {"paused, on", true, 0.7},
                 {"paused, back", true, 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMusic heard;
        SongTransport t(songLength, heard);
        t.start(0.0, 0.0);
        if (c.paused) {
            t.pause(80.0);  // at 0.4
        }
        heard.told.clear();
        t.seekTo(c.to, 100.0);
        ASSERT_EQ(heard.told.size(), 1u);
        EXPECT_EQ(heard.told[0].what, Told::What::PlayFrom);
        EXPECT_NEAR(heard.told[0].seconds, c.to * songLength, 1e-9);
        EXPECT_EQ(t.paused(), c.paused) << "a seek neither pauses nor plays";
        EXPECT_DOUBLE_EQ(t.position(100.0), c.to);
        // Ten seconds later: on by 0.05 while playing, still there while paused.
        EXPECT_DOUBLE_EQ(t.position(110.0), c.paused ? c.to : c.to + 0.05);
        if (c.paused) {
            // Played again after a while: from where the seek put it.
            t.resume(150.0);
            EXPECT_DOUBLE_EQ(t.position(150.0), c.to);
            EXPECT_NEAR(heard.told.at(1).seconds, c.to * songLength, 1e-9);
            EXPECT_DOUBLE_EQ(t.position(160.0), c.to + 0.05);
        }
    }
}

TEST_F(Transport, TheEndIsTheSongsLengthAfterTheStartAndNeverPassed)
{
    transport.start(0.5, 0.0);
    EXPECT_FALSE(transport.ended(99.9));
    EXPECT_TRUE(transport.ended(100.0));
    EXPECT_DOUBLE_EQ(transport.position(500.0), 1.0);
    // A pause holds the end off for as long as it lasts.
    SongTransport held(songLength, music);
    held.start(0.0, 0.0);
    held.pause(190.0);
    held.resume(290.0);
    EXPECT_FALSE(held.ended(299.0));
    EXPECT_TRUE(held.ended(300.0));
}

TEST_F(Transport, APauseOrAResumeGivenTwiceIsOne)
{
    transport.start(0.0, 0.0);
    transport.pause(20.0);
    transport.pause(60.0);
    transport.resume(100.0);
    transport.resume(140.0);
    EXPECT_DOUBLE_EQ(transport.position(100.0), 0.1) << "the pause began at the first press";
    EXPECT_DOUBLE_EQ(transport.position(140.0), 0.3) << "the second resume moved nothing";
}

}  // namespace
}  // namespace velmora
