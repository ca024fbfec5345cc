/*
 * Feeds argument lists straight to the converter's parser and checks the request or the error text
 * that comes back, without converting anything. Most tests are tables that pair a command line
 * with its outcome and go through one small helper. Time texts are also tried on their own parser.
 * The last test turns to the terminal host, which settles overwrite questions by policy or by
 * prompt, with temporary files in place of the keyboard and the screen.
 */
#include "ConvertOptions.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace fw::cli;

namespace {
// The parser needs somewhere to put its error text, so a local string takes it and is copied out
// when the caller passes a pointer. An empty result means the arguments were refused.
std::optional<ConvertRequest> parse(std::vector<std::string> args, std::string* error = nullptr)
{
    std::string e;
    auto r = parseConvertArguments(args, e);
    if (error)
        *error = e;
    return r;
}
}  // namespace

TEST(ConvertOptions, DefaultsAreTheWindowsDefaults)
{
    // One video name and nothing else, so the values below are the parser's own.
    const auto r = parse({"v.mp4"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->inputs, std::vector<std::string>{"v.mp4"});
    EXPECT_EQ(r->imagesPerSecond, 1);
    EXPECT_EQ(r->filter, ResizeFilter::Sharpen);
    EXPECT_EQ(r->effectName, "None");
    EXPECT_EQ(r->layout, WallLayout::General);
    EXPECT_EQ(r->rows, 5);
    EXPECT_EQ(r->cols, 5);
    EXPECT_EQ(r->space, 8);
    EXPECT_EQ(r->output.format, OutputFormat::AnimatedGif);
    EXPECT_EQ(r->output.colorReduction, 0);
    EXPECT_TRUE(r->output.dither);
    EXPECT_EQ(r->output.lossy, 0);
    EXPECT_EQ(r->output.maxSizeBytes, 0u);
    EXPECT_EQ(r->output.delayText, "0.1");
    EXPECT_EQ(r->output.cycle, 0);
    EXPECT_FALSE(r->output.toFolder);
    EXPECT_EQ(r->output.still.jpegQuality, 80);
    EXPECT_EQ(r->output.still.bmp, BmpColors::TrueColor);
    EXPECT_EQ(r->output.still.iconSize, 32);
    EXPECT_EQ(r->output.still.icon, IconColors::Colors256);
    EXPECT_EQ(r->overwrite, OverwritePolicy::Ask);
}

TEST(ConvertOptions, AfterADoubleDashEveryWordIsTheVideo)
{
    // The options in front of the double dash still count and a.mp4 stays in the list. Behind it,
    // -o and --help are file names, which is why `help` must be false.
    const auto r = parse({"a.mp4", "--ips", "2", "--", "--odd name.mp4", "-o", "--help"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->inputs, (std::vector<std::string>{"a.mp4", "--odd name.mp4", "-o", "--help"}));
    EXPECT_EQ(r->imagesPerSecond, 2);
    EXPECT_FALSE(r->help);
}

TEST(ConvertOptions, EveryChoiceIsTaken)
{
    const auto r = parse({"--start", "00:00:10", "--end", "00:00:20.5", "--ips", "2.5", "--width", "320",
                          "--filter", "Smooth", "--effect", "black-white", "--rows", "3", "--format", "jpg",
                          "--out-dir", "/tmp/x", "--colors", "netscape216", "--no-dither", "--delay", ".5",
                          "--lossy", "60", "--max-size", "8MB",
                          "--cycle", "5", "--jpeg-quality", "90", "--webp-quality", "40", "--webp-lossless", "--bmp-colors", "bw-dither", "--tga-colors",
                          "mono", "--tga-rle", "--tiff-colors", "256", "--tiff-compression", "zip",
                          "--icon-size", "64", "--icon-colors", "16m", "--icon-transparent", "#FF8000", "--yes",
                          "--dry-run", "clip.avi"});
    ASSERT_TRUE(r);
    // Times are held in microseconds: 10 s is 10000000 and 20.5 s is 20500000.
    EXPECT_EQ(*r->startUs, 10000000);
    EXPECT_EQ(*r->endUs, 20500000);
    EXPECT_EQ(r->imagesPerSecond, 2.5);
    EXPECT_EQ(*r->width, 320);
    // An option that was not given stays unset, which keeps it apart from one given a value.
    EXPECT_FALSE(r->height);
    EXPECT_EQ(r->filter, ResizeFilter::Smooth);
    // The option's spelling, black-white, is turned into the effect's own name.
    EXPECT_EQ(r->effectName, "Black/White");
    // --rows alone switches to the TV wall, as --tv-wall is not among the arguments.
    EXPECT_EQ(r->layout, WallLayout::TVWall);
    EXPECT_EQ(r->rows, 3);
    EXPECT_EQ(r->output.format, OutputFormat::Jpeg);
    EXPECT_EQ(r->output.folder, "/tmp/x");
    EXPECT_TRUE(r->output.toFolder);
    EXPECT_EQ(r->output.colorReduction, 2);
    EXPECT_FALSE(r->output.dither);
    // The delay stays as the text that was typed, so ".5" does not become "0.5".
    EXPECT_EQ(r->output.delayText, ".5");
    EXPECT_EQ(r->output.lossy, 60);
    // MB means a million bytes here, so 8MB is 8000000 and not 8388608.
    EXPECT_EQ(r->output.maxSizeBytes, 8000000u);
    // The setting is one less than the number given: --cycle 5 is stored as 4.
    EXPECT_EQ(r->output.loopSetting, 4);
    EXPECT_EQ(r->output.still.jpegQuality, 90);
    EXPECT_EQ(r->output.webpQuality, 40);
    EXPECT_TRUE(r->output.webpLossless);
    EXPECT_EQ(r->output.still.bmp, BmpColors::BlackWhiteDithered);
    EXPECT_EQ(r->output.still.tga, StillColors::Monochrome);
    EXPECT_TRUE(r->output.still.tgaCompression);
    EXPECT_EQ(r->output.still.tiff, StillColors::Colors256);
    EXPECT_EQ(r->output.still.tiffCompression, TiffCompression::Deflate);
    EXPECT_EQ(r->output.still.iconSize, 64);
    EXPECT_EQ(r->output.still.icon, IconColors::TrueColor);
    EXPECT_TRUE(r->output.still.iconTransparent);
    // The digits are red, green and blue in hexadecimal: FF is 255, 80 is 128 and 00 is 0.
    EXPECT_EQ(r->output.still.iconTransparentColor, makeColor(255, 128, 0));
    EXPECT_EQ(r->overwrite, OverwritePolicy::Yes);
    EXPECT_TRUE(r->dryRun);
    EXPECT_EQ(r->inputs, std::vector<std::string>{"clip.avi"});
}

TEST(ConvertOptions, MistakesAreNamed)
{
    struct Case { std::vector<std::string> args; const char* error; };
    // Among the less obvious rows, -o is reported under its long name, and the pattern suggested
    // for jpeg ends in .jpg. A pattern takes one number place, of type d and limited width.
    // 1:75:00 fails on its 75 minutes, and the long negative number does not fit an int and must
    // be refused instead of wrapping round.
    for (const Case& c : std::vector<Case>{
             {{}, "no video given"},
             {{"a.mp4", "-x"}, "unknown option -x"},
             {{"a.mp4", "-o"}, "--output needs a value"},
             {{"a.mp4", "-o", "out.gif", "--out-dir", "d"}, "give one of them"},
             {{"a.mp4", "b.mp4", "-o", "out.gif"}, "with several videos -o names a folder"},
             {{"a.mp4", "-o", "frame.png"}, "needs the number's place, as in frame%03d.png"},
             {{"a.mp4", "--format", "jpeg", "-o", "x"}, "needs the number's place, as in frame%03d.jpg"},
             {{"a.mp4", "-o", "f%d-%d.png"}, "invalid name 'f%d-%d.png'"},
             {{"a.mp4", "-o", "f%s.png"}, "invalid name 'f%s.png'"},
             {{"a.mp4", "-o", "f%010d.png"}, "invalid name"},
             {{"a.mp4", "--bogus"}, "unknown option --bogus"},
             {{"a.mp4", "--ips"}, "--ips needs a value"},
             {{"a.mp4", "--ips", "0"}, "invalid value '0' for --ips"},
             {{"a.mp4", "--width", "12.5"}, "invalid value '12.5' for --width"},
             {{"a.mp4", "--start", "1:75:00"}, "invalid value '1:75:00' for --start"},
             {{"a.mp4", "--start", "10", "--end", "5"}, "--end must be after --start"},
             {{"a.mp4", "--format", "avif"}, "invalid value 'avif' for --format"},
             {{"a.mp4", "--webp-quality", "101"}, "invalid value '101' for --webp-quality (0 to 100)"},
             {{"a.mp4", "--icon-size", "48"}, "invalid value '48' for --icon-size"},
             {{"a.mp4", "--icon-transparent", "red"}, "invalid value 'red' for --icon-transparent"},
             {{"a.mp4", "--delay", "abc"}, "invalid value 'abc' for --delay"},
             {{"a.mp4", "--lossy", "201"}, "invalid value '201' for --lossy (0 to 200)"},
             {{"a.mp4", "--max-size", "8GB"}, "invalid value '8GB' for --max-size (800K, 8M, 8MB or bytes)"},
             {{"a.mp4", "--max-size", "0"}, "invalid value '0' for --max-size"},
             {{"a.mp4", "--rows", "-77777777777777777777777"}, "invalid value '-77777777777777777777777' for --rows"},
         }) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error));
        // A fragment of the message is enough, so the text around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// -o names the file, a pattern with the number's place for stills, or a
// folder; the name's extension chooses the format unless --format does.
TEST(ConvertOptions, OutputNamesTheFileOrTheFolder)
{
    struct Case {
        std::vector<std::string> args;
        OutputFormat format;
        std::string fileName;
        std::string folder;  // set: -o named a folder
    };
    // --format wins over the extension, so f%d.png can hold BMP. The extension is read in any
    // case, and the dot in dir.v2/clip belongs to the folder. A .png means stills unless --format
    // apng is given, and %% stands for a plain percent sign. With two videos -o is a folder even
    // without a trailing slash.
    for (const Case& c : std::vector<Case>{
             {{"a.mp4", "-o", "out.gif"}, OutputFormat::AnimatedGif, "out.gif", ""},
             {{"a.mp4", "--output", "/tmp/x/out.GIF"}, OutputFormat::AnimatedGif, "/tmp/x/out.GIF", ""},
             {{"a.mp4", "-o", "anim"}, OutputFormat::AnimatedGif, "anim", ""},
             {{"a.mp4", "-o", "f%03d.png"}, OutputFormat::Png, "f%03d.png", ""},
             {{"a.mp4", "-o", "100%%-%d.jpeg"}, OutputFormat::Jpeg, "100%%-%d.jpeg", ""},
             {{"a.mp4", "--format", "bmp", "-o", "f%d.png"}, OutputFormat::Bmp, "f%d.png", ""},
             {{"a.mp4", "-o", "wall.png", "--tv-wall"}, OutputFormat::Png, "wall.png", ""},
             {{"a.mp4", "-o", "wall%d.tif", "--rows", "2"}, OutputFormat::Tiff, "wall%d.tif", ""},
             {{"a.mp4", "-o", "out/"}, OutputFormat::AnimatedGif, "", "out/"},
             {{"a.mp4", "b.mp4", "-o", "/tmp", "--format", "png"}, OutputFormat::Png, "", "/tmp"},
             {{"a.mp4", "-o", "dir.v2/clip"}, OutputFormat::AnimatedGif, "dir.v2/clip", ""},
             {{"a.mp4", "-o", "loop.webp"}, OutputFormat::WebP, "loop.webp", ""},
             {{"a.mp4", "-o", "loop.apng"}, OutputFormat::Apng, "loop.apng", ""},
             {{"a.mp4", "--format", "apng", "-o", "loop.png"}, OutputFormat::Apng, "loop.png", ""},
             {{"a.mp4", "-o", "clip.MP4"}, OutputFormat::Mp4, "clip.MP4", ""},
             {{"a.mp4", "-o", "clip.webm"}, OutputFormat::WebM, "clip.webm", ""},
         }) {
        std::string error;
        const auto r = parse(c.args, &error);
        // The third word labels the case, so each row needs at least three; where --format comes
        // first, the label is the format and not the name.
        ASSERT_TRUE(r) << c.args[2] << ": " << error;
        EXPECT_EQ(r->output.format, c.format) << c.args[2];
        EXPECT_EQ(r->output.fileName, c.fileName);
        EXPECT_EQ(r->output.toFolder, !c.folder.empty());
        EXPECT_EQ(r->output.folder, c.folder);
    }
}

TEST(ConvertOptions, Times)
{
    struct Case { const char* text; int64_t us; };
    // The clock form is hours, minutes and seconds, with a fraction after a point or milliseconds
    // as a fourth field: 01:02:03 is 3600 + 120 + 3 = 3723 s. A bare number is seconds.
    for (const Case c : {Case{"00:00:10", 10000000}, Case{"01:02:03", 3723000000}, Case{"00:00:01.5", 1500000},
                         Case{"00:00:01:250", 1250000}, Case{"00:00:01.005", 1005000}, Case{"12.25", 12250000},
                         Case{"0", 0}})
        EXPECT_EQ(parseTimeUs(c.text), std::optional<int64_t>(c.us)) << c.text;
    // Refused are two fields, 60 minutes, a minus sign, more than three decimals in the clock form
    // and trailing letters. 1e300 is a valid number, but its microseconds do not fit 64 bits.
    for (const char* bad : {"", "1:2", "aa:bb:cc", "00:60:00", "-3", "00:00:01.1234", "00:00:01x", "1e300"})
        EXPECT_FALSE(parseTimeUs(bad)) << bad;
}

TEST(TerminalHost, AnswersByPolicyAndAtThePrompt)
{
    {
        TerminalHost host(OverwritePolicy::Yes, true, stdin, tmpfile());
        const SureAnswer a = host.ask(2, "clip.gif\ralready exist", "");
        // The Yes policy answers for all files and not just this one.
        EXPECT_TRUE(a.result && a.yesAll);
    }
    {
        TerminalHost host(OverwritePolicy::No, true, stdin, tmpfile());
        const SureAnswer a = host.ask(2, "clip.gif\ralready exist", "");
        // No keeps the file without cancelling, so the remaining files still get their turn.
        EXPECT_FALSE(a.result || a.yesAll || a.cancel);
    }
    struct Case { const char* typed; SureAnswer answer; };
    // "o" overwrites this file, "y" all of them, "n" keeps it and "c" cancels. The unknown "x" is
    // passed over and the next line decides. Input that ends without an answer counts as cancel,
    // so nothing is overwritten.
    for (const Case c : {Case{"o\n", {true, false, false}}, Case{"y\n", {true, true, false}},
                         Case{"x\nn\n", {false, false, false}}, Case{"c\n", {false, false, true}},
                         Case{"", {false, false, true}}}) {
        std::FILE* in = tmpfile();
        std::fputs(c.typed, in);
        // Goes back to the start, as reading would otherwise begin behind the text just written; C
        // also requires such a step between writing and reading one stream.
        std::rewind(in);
        TerminalHost host(OverwritePolicy::Ask, true, in, tmpfile());
        const SureAnswer a = host.ask(2, "clip.gif\ralready exist", "");
        EXPECT_EQ(a.result, c.answer.result) << c.typed;
        EXPECT_EQ(a.yesAll, c.answer.yesAll) << c.typed;
        EXPECT_EQ(a.cancel, c.answer.cancel) << c.typed;
        std::fclose(in);
    }
    TerminalHost host(OverwritePolicy::Yes, true, stdin, tmpfile());
    host.ask(1, "          Please select output folder!", "");
    // With 1 as first argument the text is a notice: it is collected, without its leading blanks.
    EXPECT_EQ(host.notices(), std::vector<std::string>{"Please select output folder!"});
    // With 0 the answer is no even though the policy is Yes, so that policy does not agree to
    // every question.
    EXPECT_FALSE(host.ask(0, "finish?", "").result);
}
