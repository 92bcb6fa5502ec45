// Noticing saved files without reading them, and naming the file and line of
// each message a driver's compile log gives.
#include "core/FileWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

class FileWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-filewatch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes the file and stamps it a second after the last stamp (the
    // kernel's file times tick too coarsely to tell quick writes apart).
    std::string save(const std::string& name, const std::string& text, bool stamped = true)
    {
        const std::filesystem::path file = folder / name;
        std::ofstream(file) << text;
        if (stamped) {
            stamp += std::chrono::seconds(1);
            std::filesystem::last_write_time(file, stamp);
        }
        return file.string();
    }

    std::filesystem::path folder;
    std::filesystem::file_time_type stamp = std::filesystem::file_time_type::clock::now();
};

TEST_F(FileWatchTest, ReportsEachChangeOnceAndNothingWhenNothingChanged)
{
    const std::string a = save("a.frag", "one");
    const std::string b = save("b.frag", "two");
    const std::string later = (folder / "later.frag").string();
    FileWatch watch({a, b, later});
    EXPECT_TRUE(watch.changed().empty()) << "the state when the watch began is not a change";

    using Paths = std::vector<std::string>;
    save("b.frag", "two");  // the same text, saved again: a new time
    EXPECT_EQ(watch.changed(), Paths{b});
    EXPECT_TRUE(watch.changed().empty());

    save("a.frag", "ones", false);  // within the same tick of the clock, but longer
    EXPECT_EQ(watch.changed(), Paths{a});

    std::filesystem::remove(a);
    save("later.frag", "new");
    EXPECT_EQ(watch.changed(), (Paths{a, later})) << "gone and appeared, in the order watched";
    EXPECT_TRUE(watch.changed().empty()) << "still gone is no change";
    save("a.frag", "back");
    EXPECT_EQ(watch.changed(), Paths{a});
}

// Saves quicker than the clock's tick: the same time and a new size, or the
// same size and a time apart by less than a second.
TEST_F(FileWatchTest, NoticesSavesWithinOneSecond)
{
    const std::string a = save("a.frag", "one");
    FileWatch watch({a});
    const auto time = std::filesystem::last_write_time(a);

    save("a.frag", "ones", false);
    std::filesystem::last_write_time(a, time);
    EXPECT_EQ(watch.changed(), std::vector<std::string>{a}) << "longer at the same time";

    save("a.frag", "onez", false);
    std::filesystem::last_write_time(a, time + std::chrono::milliseconds(1));
    EXPECT_EQ(watch.changed(), std::vector<std::string>{a}) << "a millisecond later, as long";
}

TEST(ShaderLog, EachMessageNamesTheFileAndLine)
{
    const std::string file = "../shader/phong.frag";
    const struct {
        const char* log;
        std::vector<std::string> lines;
    } cases[] = {
        // Mesa
        {"0:12(3): error: syntax error, unexpected ';'\n0:40(9): warning: unused\n",
         {file + ":12:3: error: syntax error, unexpected ';'", file + ":40:9: warning: unused"}},
        // NVIDIA
        {"0(7) : error C1008: undefined variable \"x\"\n", {file + ":7: error C1008: undefined variable \"x\""}},
        // AMD and Intel on other systems
        {"ERROR: 0:5: 'x' : undeclared identifier\nERROR: 1 compilation errors.  No code generated.\n\n",
         {file + ":5: error: 'x' : undeclared identifier",
          file + ": ERROR: 1 compilation errors.  No code generated."}},
        // No place given; blank lines go
        {"\nlinker ran out of registers\r\n\n", {file + ": linker ran out of registers"}},
        {"0:x(3): error: odd\n", {file + ": 0:x(3): error: odd"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(locatedLogLines(file, c.log), c.lines) << c.log;
    }
}

}  // namespace
}  // namespace velmora
