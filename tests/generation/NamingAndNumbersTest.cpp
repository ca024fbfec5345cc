/*
 * Checks the text helpers as pure functions, with no file touched: a source path is first split
 * into name parts, and those parts are then joined with an image number into an output path.
 * Number texts are checked in both directions, from typed text to an optional double and back to
 * text. Each table row is a separate case, and its input is printed on failure.
 */
#include "app/core/NumberText.h"
#include "app/core/OutputNaming.h"

#include <gtest/gtest.h>

using namespace fw;

// The width comes from the total, not from the highest index, which is one less: 10 images run
// from 00 to 09, while 9 images need one digit.
TEST(OutputNaming, NumbersArePaddedToTheDigitsOfTheTotal)
{
    const OutputNameParts parts = outputNameParts("/v/clip.avi", false, "", "jpg");
    struct Case { long long u, total; const char* name; };
    for (const Case c : {Case{0, 11, "/v/clip00.jpg"}, Case{10, 11, "/v/clip10.jpg"}, Case{0, 9, "/v/clip0.jpg"},
                         Case{8, 9, "/v/clip8.jpg"}, Case{0, 10, "/v/clip00.jpg"}, Case{9, 10, "/v/clip09.jpg"},
                         Case{7, 1000, "/v/clip0007.jpg"}})
        EXPECT_EQ(outputName(parts, true, c.u, c.total), c.name) << c.u << " of " << c.total;
    // With numbering off, the index and the total leave no trace in the name.
    EXPECT_EQ(outputName(outputNameParts("/v/clip.avi", false, "", "gif"), false, 0, 11), "/v/clip.gif");
}

TEST(OutputNaming, FolderAndBaseFollowTheDestinationChoice)
{
    struct Case { const char* source; bool toFolder; const char* folder; const char* name; };
    // The last dot starts the extension, so my.clip.mp4 keeps my.clip, and .hidden leaves an empty
    // base.
    for (const Case c : {Case{"/v/clip.avi", true, "/out", "/out/clip.png"},
                         Case{"/v/clip.avi", true, "/out/", "/out/clip.png"},
                         Case{"/v/my.clip.mp4", false, "/ignored", "/v/my.clip.png"},
                         Case{"/v/noext", false, "", "/v/noext.png"},
                         Case{"/v/.hidden", false, "", "/v/.png"},
                         Case{"clip.avi", false, "", "clip.png"}})
        EXPECT_EQ(outputName(outputNameParts(c.source, c.toFolder, c.folder, "png"), false, 0, 1), c.name) << c.source;
}

// A name chosen on the converter's command line replaces folder and base;
// its number place takes the image's number, padded only as it asks.
TEST(OutputNaming, AChosenNameIsFilledInWithTheNumber)
{
    struct Case { const char* pattern; long long u; const char* name; int places; };
    // The width is a minimum, so 123 through %02d keeps its three digits; %% yields one percent
    // sign and is not a number place.
    for (const Case c : {Case{"/o/f%d.png", 7, "/o/f7.png", 1}, Case{"/o/f%03d.png", 7, "/o/f007.png", 1},
                         Case{"f%02d.png", 123, "f123.png", 1}, Case{"100%%_%d.jpg", 4, "100%_4.jpg", 1},
                         Case{"out.gif", 0, "out.gif", 0}, Case{"a%%d.gif", 0, "a%d.gif", 0},
                         Case{"wall%d.png", 0, "wall0.png", 1}}) {
        EXPECT_EQ(namePatternPlaces(c.pattern), c.places) << c.pattern;
        const OutputNameParts parts = outputNameParts("/v/clip.avi", true, "/ignored", "png", c.pattern);
        // A total of 1000 would otherwise pad to four digits, so f7.png shows that the pattern
        // overrides it.
        EXPECT_EQ(outputName(parts, true, c.u, 1000), c.name) << c.pattern;
    }
    // A malformed pattern gives -1, distinct from 0 for a valid one without a number place.
    for (const char* bad : {"f%", "f%s.png", "f%3d.png", "f%00d.png", "f%010d.png", "%"})
        EXPECT_EQ(namePatternPlaces(bad), -1) << bad;
    EXPECT_EQ(namePatternPlaces("%d%d"), 2);
}

TEST(NumberText, ReadsPlainDecimalsOnly)
{
    struct Case { const char* text; double value; bool ok; };
    // Digits may be missing on one side of the point but not both, and an exponent needs its own
    // digits.
    for (const Case c : {Case{"0.05", 0.05, true}, Case{".50", 0.5, true}, Case{"0", 0, true}, Case{" 2 ", 2, true},
                         Case{"5.", 5, true}, Case{"-1.5", -1.5, true}, Case{"1e2", 100, true}, Case{"", 0, false},
                         Case{"abc", 0, false}, Case{"1.2.3", 0, false}, Case{".", 0, false}, Case{"1e", 0, false},
                         Case{"0x10", 0, false}, Case{"nan", 0, false}, Case{"inf", 0, false}}) {
        const auto n = readNumber(c.text);
        EXPECT_EQ(n.has_value(), c.ok) << c.text;
        // Reading an empty optional is undefined, and refused rows hold 0 merely as filler.
        if (n && c.ok) {
            EXPECT_DOUBLE_EQ(*n, c.value) << c.text;
        }
    }
}

TEST(NumberText, WritesTheShortestForm)
{
    EXPECT_EQ(writeNumber(0.5), "0.5");
    EXPECT_EQ(writeNumber(0.1), "0.1");
    EXPECT_EQ(writeNumber(5), "5");
    EXPECT_EQ(writeNumber(0), "0");
}
