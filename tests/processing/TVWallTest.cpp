#include <gtest/gtest.h>

#include "app/core/TVWall.h"

namespace fw {
namespace {

const Color kWhite = makeColor(255, 255, 255);

// Frame i is filled with a colour of its own.
Color frameColour(int i)
{
    return makeColor(uint8_t(i), uint8_t(100 + i), 7);
}

FrameBitmap frame(int i, int w, int h)
{
    FrameBitmap p(w, h, 24);
    p.fill(frameColour(i));
    return p;
}

// Runs a wall the way a run does: total capped by the wall, frames placed
// until the wall asks to be written or reports full.
struct WallRun {
    int total;
    int placed = 0;
    int writes = 0;
    TVWall wall;
};

WallRun runWall(const WallGeometry& g, int framesInRange)
{
    WallRun r{framesInRange};
    EXPECT_TRUE(r.wall.setUpWall(g, r.total));
    for (int u = 1; u <= r.total; ++u) {
        const auto placement = r.wall.placeOnWall(frame(u - 1, int(g.outputWidth), int(g.outputHeight)), u >= r.total);
        if (placement == TVWall::Placement::Full)
            break;
        ++r.placed;
        if (placement == TVWall::Placement::WriteNow)
            ++r.writes;
    }
    return r;
}

TEST(TVWall, GeometryAndCellPositions)
{
    const WallGeometry g{160, 120, 5, 5, 8};
    WallRun r = runWall(g, 25);
    const FrameBitmap& wall = r.wall.wall();
    EXPECT_EQ(wall.width(), 848);
    EXPECT_EQ(wall.height(), 648);
    EXPECT_EQ(r.writes, 1);
    // Frame index -> top-left corner; the gap and the border stay white.
    const struct {
        int index, x, y;
    } cells[] = {{0, 8, 8}, {1, 176, 8}, {5, 8, 136}, {24, 680, 520}};
    for (const auto& c : cells) {
        EXPECT_EQ(wall.colorAt(c.x, c.y), frameColour(c.index)) << "frame " << c.index;
        EXPECT_EQ(wall.colorAt(c.x + 159, c.y + 119), frameColour(c.index)) << "frame " << c.index;
        EXPECT_EQ(wall.colorAt(c.x - 1, c.y), kWhite) << "left of frame " << c.index;
        EXPECT_EQ(wall.colorAt(c.x, c.y - 1), kWhite) << "above frame " << c.index;
        EXPECT_EQ(wall.colorAt(c.x + 160, c.y + 120), kWhite) << "past frame " << c.index;
    }
    EXPECT_EQ(wall.colorAt(847, 647), kWhite);
}

TEST(TVWall, FewerFramesThanCellsWriteAfterTheLast)
{
    WallRun r = runWall({160, 120, 5, 5, 8}, 3);
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.placed, 3);
    EXPECT_EQ(r.writes, 1);
    const FrameBitmap& wall = r.wall.wall();
    EXPECT_EQ(wall.colorAt(344, 8), frameColour(2));
    // The fourth cell and the whole second row stay white.
    EXPECT_EQ(wall.colorAt(512, 8), kWhite);
    EXPECT_EQ(wall.colorAt(8, 136), kWhite);
    EXPECT_EQ(wall.colorAt(680, 520), kWhite);
}

TEST(TVWall, MoreFramesThanCellsFillOneWall)
{
    WallRun r = runWall({160, 120, 5, 5, 8}, 40);
    EXPECT_EQ(r.total, 25);
    EXPECT_EQ(r.placed, 25);
    EXPECT_EQ(r.writes, 1);
    // A frame offered to a full wall is refused.
    EXPECT_EQ(r.wall.placeOnWall(frame(99, 160, 120), false), TVWall::Placement::Full);
}

TEST(TVWall, NoSpacePutsFramesEdgeToEdge)
{
    WallRun r = runWall({10, 6, 2, 3, 0}, 6);
    const FrameBitmap& wall = r.wall.wall();
    ASSERT_EQ(wall.width(), 30);
    ASSERT_EQ(wall.height(), 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(wall.colorAt(x, y), frameColour((y / 6) * 3 + x / 10)) << x << ", " << y;
}

TEST(TVWall, FractionalSizesRoundHalvesToEven)
{
    // 10.5 x 2 + 3 x 0.5 = 22.5 -> 22; 4.5 x 1 + 2 x 0.5 = 5.5 -> 6; cells start at round(0.5) = 0
    // and step by round(10.5 + 0.5) = 11.
    TVWall wall;
    int total = 9;
    ASSERT_TRUE(wall.setUpWall({10.5, 4.5, 1, 2, 0.5}, total));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(wall.wall().width(), 22);
    EXPECT_EQ(wall.wall().height(), 6);
    EXPECT_EQ(wall.placeOnWall(frame(1, 2, 2), false), TVWall::Placement::Placed);
    EXPECT_EQ(wall.placeOnWall(frame(2, 2, 2), false), TVWall::Placement::WriteNow);
    EXPECT_EQ(wall.wall().colorAt(0, 0), frameColour(1));
    EXPECT_EQ(wall.wall().colorAt(11, 0), frameColour(2));
    EXPECT_EQ(wall.wall().colorAt(10, 0), kWhite);
}

TEST(TVWall, GeometryFromTheClip)
{
    ClipState clip;
    clip.outputWidth = 160;
    clip.outputHeight = 120;
    clip.wallRows = 2;
    clip.wallCols = 3;
    clip.wallSpace = 4;
    TVWall wall;
    int total = 100;
    ASSERT_TRUE(wall.setUpWall(wallGeometryOf(clip), total));
    EXPECT_EQ(total, 6);
    EXPECT_EQ(wall.wall().width(), 160 * 3 + 4 * 4);
    EXPECT_EQ(wall.wall().height(), 120 * 2 + 3 * 4);
}

TEST(TVWall, AWallTooLargeToHoldIsRefused)
{
    // Rows, columns and sizes may each be set up to 10000.
    TVWall wall;
    int total = 5;
    std::string error;
    EXPECT_FALSE(wall.setUpWall({10000, 10000, 10000, 10000, 8}, total, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(wall.wall().empty());
}

}  // namespace
}  // namespace fw
