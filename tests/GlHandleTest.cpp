// Ownership of GL names: whatever a handle goes through (moves, move-assignment
// onto a live handle, self-assignment, reset, destruction), each name it ever
// held is deleted exactly once. A name deleted twice would, once the driver
// hands that name out again, destroy some other object. The deleter here only
// counts, so no context is needed.
#include "render/GlHandle.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace velmora {
namespace {

std::map<GLuint, int> deletions;
void countDeletion(GLuint name)
{
    ++deletions[name];
}
using CountedHandle = GlHandle<countDeletion>;

TEST(GlHandleOwnership, EveryNameIsDeletedExactlyOnce)
{
    deletions.clear();
    {
        CountedHandle a(1);
        CountedHandle b(std::move(a));  // a is empty now
        CountedHandle c(2);
        c = std::move(b);  // 2 goes, c takes 1
        auto& self = c;
        c = std::move(self);  // self-assignment keeps 1
        EXPECT_EQ(c.id(), 1u);
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);

        std::vector<CountedHandle> grown;
        for (GLuint name = 10; name < 40; ++name) {
            grown.emplace_back(name);  // reallocations move every handle
        }
        grown.erase(grown.begin() + 3);  // shifts the rest down by moves: 13 goes
        CountedHandle d(3);
        d.reset();
        d.reset();  // a second reset has nothing left to delete
    }
    EXPECT_EQ(deletions.count(0u), 0u) << "name 0 is never deleted";
    for (GLuint name : {1u, 2u, 3u}) {
        EXPECT_EQ(deletions[name], 1) << name;
    }
    for (GLuint name = 10; name < 40; ++name) {
        EXPECT_EQ(deletions[name], 1) << name;
    }
}

}  // namespace
}  // namespace velmora
