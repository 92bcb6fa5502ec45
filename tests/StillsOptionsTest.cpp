// velmora-stills' command line: what it refuses before anything renders, and
// file names that never give two positions one file.
#include "stills/StillsOptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A row passes when the parser's answer contains `named` somewhere, so the rest of the wording can
// change without touching the table. `arguments` leaves out the program's name: the first plain
// word is already the output folder.
struct Refused {
    std::vector<std::string> arguments;
    std::string named;  // what the one line must name
};

TEST(StillsCommandLine, RefusesWhatIsNotAPositionASizeOrAnOption)
{
    // Most rows break one rule in an otherwise usable command line, so the message can only come
    // from that rule. In the row with an empty third argument, 0.25 is accepted and the empty text
    // is what gets named, which leaves two spaces in "position  is".
    const Refused refused[] = {
        {{"out", "nan"}, "position nan"},
        {{"out", "-1"}, "position -1"},
        {{"out", "2"}, "position 2"},
        {{"out", "1e308"}, "position 1e308"},
        {{"out", "0,5"}, "position 0,5"},
        {{"out", "inf"}, "position inf"},
        {{"out", "0.5x"}, "position 0.5x"},
        {{"out", "0.25", ""}, "position  is"},
        {{"out", "0x1p-2"}, "position 0x1p-2"},
        {{"--size", "0x48", "out", "0.5"}, "--size 0x48"},
        {{"--size", "64x", "out", "0.5"}, "--size 64x"},
        {{"--size", "64x48px", "out", "0.5"}, "--size 64x48px"},
        {{"--size", "99999x48", "out", "0.5"}, "--size 99999x48"},
        {{"--size", "-64x48", "out", "0.5"}, "--size -64x48"},
        {{"out", "0.5", "--size"}, "--size needs a value"},
        {{"--quality", "out", "0.5"}, "unknown option --quality"},
        {{"out"}, "no position"},
        {{}, "no output folder"},
        {{"--sheet", "a.png", "0.5"}, "one file and no positions"},
        {{"--sheet"}, "no sheet file"},
        {{"--sheet", "a.png", "--flight-sheet"}, "one sheet"},
        {{"", "0.5"}, "the output folder's name is empty"},
        {{"--sheet", ""}, "the sheet file's name is empty"},
        {{"--", "--size", "64x48"}, "position 64x48"},  // after "--", --size is the folder
        {{"--size=0x48", "out", "0.5"}, "--size 0x48"},
        {{"-x", "out", "0.5"}, "unknown option -x"},
        {{"--sheet", "a.png", "--sheet"}, "one sheet"},
        {{"out", "0.5", "0.25", "--overwrite=maybe"}, "--overwrite does not take maybe"},
    };
    for (const Refused& row : refused) {
        std::string shown;
        for (const std::string& argument : row.arguments) {
            shown += "'" + argument + "' ";
        }
        // The quotes around each argument keep an empty one visible in the trace, and an empty
        // command line traces as nothing at all.
        SCOPED_TRACE(shown);
        const auto parsed = parseStillsOptions(row.arguments);
        // A refusal is the string alternative of the result. The assertion has to come before
        // `std::get`, which throws on the wrong alternative; when it fails it also ends the test,
        // so later rows are not tried.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        const std::string& line = std::get<std::string>(parsed);
        EXPECT_NE(line.find(row.named), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
    }
}

TEST(StillsCommandLine, TakesPositionsInOrderOnceAndTheOverwriteLeave)
{
    // Five positions go in and four come out: 0.5, 0, 1, 0.5, .25 become 0, 0.25, 0.5, 1, sorted
    // and with the second 0.5 dropped. A leading point is accepted here, and `-y` sets the same
    // flag as `--overwrite` below.
    const auto parsed = parseStillsOptions({"-y", "--size", "320x180", "out", "0.5", "0", "1", "0.5", ".25"});
    // The streamed `std::get<std::string>` runs only when the assertion fails, which is when the
    // variant holds the message. Evaluated on success it would throw.
    ASSERT_TRUE(std::holds_alternative<StillsOptions>(parsed)) << std::get<std::string>(parsed);
    const StillsOptions& options = std::get<StillsOptions>(parsed);
    EXPECT_TRUE(options.overwrite);
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 180);
    EXPECT_EQ(options.output, "out");
    // Exact comparison of doubles works because 0, 0.25, 0.5 and 1 all have exact binary forms.
    EXPECT_EQ(options.positions, (std::vector<double>{0.0, 0.25, 0.5, 1.0}));

    // A sheet needs its file but no positions, and an option may follow the file name.
    const auto sheet = parseStillsOptions({"--flight-sheet", "flight.png", "--overwrite"});
    ASSERT_TRUE(std::holds_alternative<StillsOptions>(sheet)) << std::get<std::string>(sheet);
    EXPECT_EQ(std::get<StillsOptions>(sheet).kind, StillsOptions::Kind::FlightSheet);
    EXPECT_TRUE(std::get<StillsOptions>(sheet).overwrite);
}

// --sheet is the contact sheet, --flight-sheet the flight sheet, and stills
// without either; each to the file or folder named.
TEST(StillsCommandLine, EachKindOfRunIsTheOneAskedFor)
{
    // The second row puts the file before its option, so the kind must not depend on their order.
    const struct {
        std::vector<std::string> arguments;
        StillsOptions::Kind kind;
        const char* output;
    } runs[] = {
        {{"--sheet", "sheet.png"}, StillsOptions::Kind::ContactSheet, "sheet.png"},
        {{"flight.png", "--flight-sheet"}, StillsOptions::Kind::FlightSheet, "flight.png"},
        {{"out", "0.5"}, StillsOptions::Kind::Stills, "out"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.output);
        const auto parsed = parseStillsOptions(run.arguments);
        ASSERT_TRUE(std::holds_alternative<StillsOptions>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<StillsOptions>(parsed).kind, run.kind);
        EXPECT_EQ(std::get<StillsOptions>(parsed).output, run.output);
    }
}

TEST(StillFileNames, FourDecimalsWhenExactAndNeverOneNameForTwoPositions)
{
    // Four decimals are used only if they give the position back. 0.10001 would shorten to 0.1000
    // and collide with 0.1, so it keeps five; 1e-300 would become 0.0000, the name of position 0.
    const struct {
        double position;
        const char* name;
    } names[] = {
        {0.0, "still-0.0000.png"},    {0.25, "still-0.2500.png"},     {1.0, "still-1.0000.png"},
        {0.1234, "still-0.1234.png"}, {0.10001, "still-0.10001.png"}, {0.10004, "still-0.10004.png"},
        {1e-300, "still-1e-300.png"},
    };
    for (const auto& row : names) {
        EXPECT_EQ(stillFileName(row.position), row.name) << row.position;
    }
    // Neighbours a hair apart, and the smallest steps a double takes.
    std::set<std::string> distinct;
    // The first two values are adjacent doubles. Rounded to four decimals, the six would share
    // just two names, 0.1000 and 0.5000.
    const std::vector<double> positions{0.1, 0.10000000000000002, 0.1000000000000001, 0.5, 0.50000001, 0.49999999};
    for (const double position : positions) {
        distinct.insert(stillFileName(position));
    }
    // The set drops repeated names, so its size matches the list's only if no two positions share
    // one.
    EXPECT_EQ(distinct.size(), positions.size());
}

}  // namespace
}  // namespace velmora
