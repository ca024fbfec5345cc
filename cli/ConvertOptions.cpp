/*
 * Turns the words after "convert" into a ConvertRequest, without opening any video.
 * parseConvertArguments walks the words once: it collects inputs, sets flags, and hands each
 * option's value to a small parser that returns an empty optional when the value is not
 * acceptable. Checks that involve more than one option wait until the walk is over, so the order
 * of options on the command line does not decide whether they pass. The first problem ends parsing
 * with a message in error and no request. What depends on the video itself, such as whether a crop
 * fits or a range lies inside the clip, is left to convertOne.
 */
#include "ConvertOptions.h"

#include "app/core/Effects.h"
#include "app/core/NumberText.h"
#include "app/core/OutputNaming.h"
#include "app/core/PlayOrder.h"
#include "app/core/Rounding.h"
#include "app/core/SizeFitting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace fw::cli {

// convert() prints this with fputs, so the percent signs in frame%03d.png come out as they stand;
// as a printf format they would be read as conversions. The names, limits and defaults are written
// out by hand here, separately from the maps and range checks in parseConvertArguments, so a
// changed limit or a new choice has to be edited in both places.
const char* const kConvertHelp = R"(Usage: framewright-cli convert VIDEO... [OPTIONS]

Turns a stretch of each VIDEO, in turn, into an animated GIF (the default),
an animated WebP or PNG, an MP4 or WebM video, still images or a TV wall. Output goes beside the video unless -o or --out-dir
says otherwise, named after the video: clip.gif, or clip00.jpg, clip01.jpg ...
for stills. A VIDEO whose name starts with "-" follows a lone "--", after the
options.

Range and sampling:
  --start TIME          where the range starts (hh:mm:ss, hh:mm:ss.zzz or seconds; default 0)
  --end TIME            where it ends (default: the end of the video)
  --ips N               images taken per second of video (default 1)
  --speed X             play X times as fast, 0.25 to 4: images are taken X times as far
                        apart in the video, the output keeps its images per second (default 1)
Size and look:
  --width N, --height N output size in pixels (default: the video's size); with
                        only one given, the other follows the video's proportion
  --no-constrain        don't keep the proportion when only one is given
  --crop WxH+X+Y        keep only this rectangle of the picture, in the video's displayed
                        pixels (after turning); the output size applies to what is kept
  --filter NAME         smooth | sharpen | sawtooth (default sharpen)
  --effect NAME         none | black-white | grayscale | emboss | invert | blur |
                        sharpen | noise | brighten | red | green | blue (default none)
  --tv-wall             lay the frames out as one grid image (default: one image per frame)
  --rows N, --cols N, --space N
                        the grid (default 5 x 5, 8 pixels apart); implies --tv-wall
Output:
  --format NAME         animated-gif | still-gif | jpeg | bmp | tga | tiff | pcx | png | ico |
                        webp | apng | mp4 | webm (default animated-gif). WebP, APNG (.png),
                        MP4 and WebM are animations like the GIF, with its delay and cycle
  -o, --output FILE     the file to write. For stills a pattern with the number's place:
                        frame%03d.png (three digits), frame%d.png (as it is); an animated
                        GIF or a TV wall is number 0, should its name have a place. The format
                        follows the name's extension unless --format is given. A folder
                        (one that exists, or a name ending in "/") works as --out-dir.
                        With several videos only a folder can be given.
  --out-dir DIR         write into DIR (created if missing; one level)
  --colors NAME         animated GIF colours: best | windows256 | netscape216 | grayscale |
                        windows20 | gray4 | mono (default best)
  --no-dither           don't dither the animated GIF's colours
  --lossy N             lossy LZW coding of the animated GIF, 0 (off, the default) to 200:
                        stronger makes smaller files with coarser colours
  --max-size SIZE       make the animated GIF as good as it can be within SIZE: 800K, 8M,
                        8MB or bytes (K = 1000, M = 1000000). Trial encodes of a few frames
                        measure whether lossy coding with grain held still and a palette
                        for each frame or fewer colours (and no dithering) costs the clip
                        less, and whether a slightly smaller width helps;
                        a much smaller width and fewer images per second come last;
                        nothing is written when even the cheapest is larger
  --webp-quality N      quality of the animated WebP, 0 to 100 (default 75)
  --webp-lossless       make the animated WebP lossless
  --delay SECONDS       frame delay of the animated GIF (default 0.1)
  --cycle NAME          always | 5 | 2 | 1 (times the animation plays; default always)
  --reverse             play backwards (stills: numbered from the last image)
  --bounce              play forwards, then backwards without repeating the two end images
  --end-pause SECONDS   show the animation's last image this long (0 to 655.35)
  --jpeg-quality N      1 to 100 (default 80)
  --bmp-colors NAME     bw | bw-dither | 16 | 256 | 24 (default 24)
  --tga-colors NAME     mono | 256 | 24 (default 24);   --tga-rle  compress the TGA
  --tiff-colors NAME    mono | 256 | 24 (default 24)
  --tiff-compression N  none | lzw | jpeg | zip (default none)
  --icon-size N         16 | 32 | 64 (default 32)
  --icon-colors NAME    16 | 256 | 16m (default 256)
  --icon-transparent RRGGBB
                        make pixels of exactly this colour transparent in the icon
Running:
  --yes                 overwrite existing files without asking
  --no                  keep existing files (never overwrite)
                        (default: ask on a terminal, keep when there is none to ask)
  --dry-run             show the frames that would be written and their names; write nothing
  --quiet               no progress bar
  -h, --help            this text
)";

namespace {

// Reduces a name to its lowercase letters and digits, so case and punctuation don't matter:
// "Black-White", "black_white" and "blackwhite" all become "blackwhite".
std::string key(const std::string& text)
{
    std::string out;
    // The casts to unsigned char matter: isalnum and tolower are undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Looks a typed value up by its key() form. The keys of choices must already be in that form: an
// entry spelled "bw-dither" could not be found, which is why the map below says "bwdither".
template <class T>
std::optional<T> pick(const std::string& value, const std::map<std::string, T>& choices)
{
    const auto it = choices.find(key(value));
    return it == choices.end() ? std::nullopt : std::optional<T>(it->second);
}

// Accepts a whole number from low to high, both ends included. A fraction is refused rather than
// rounded, so 2.5 gives nothing.
std::optional<int> wholeNumber(const std::string& text, int low, int high)
{
    const auto n = readNumber(text);
    // Range first: converting an out-of-range value to an integer is undefined.
    if (!n || *n < low || *n > high || *n != std::trunc(*n))
        return std::nullopt;
    return int(*n);
}

}  // namespace

// Reads a time as microseconds, either as plain seconds or as a clock time with hours, minutes and
// seconds. It reports a bad time only by returning nothing; the caller words the message.
std::optional<int64_t> parseTimeUs(const std::string& text)
{
    // Without a colon the text is a count of seconds, which may have a fraction: "90.5" becomes
    // 90500000.
    if (text.find(':') == std::string::npos) {
        const auto seconds = readNumber(text);
        // The bound lies just under the largest int64_t, about 9.22e18, so the conversion to an
        // integer that follows stays in range.
        if (!seconds || *seconds < 0 || *seconds * 1e6 >= 9.2e18)
            return std::nullopt;
        return roundHalfEven(*seconds * 1e6);
    }
    // hh:mm:ss with optional .zzz or :zzz
    int parts[4] = {0, 0, 0, 0};
    // Parts read so far, which also tells what the next one is: 0 hours, 1 minutes, 2 seconds, 3
    // milliseconds.
    int count = 0;
    size_t i = 0;
    // The test is <= so that a separator at the very end still leads to one more round, which
    // finds an empty part and refuses it. With < the text "0:00:05:" would leave the loop with
    // three parts and pass.
    while (i <= text.size() && count < 4) {
        size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        // Refuses an empty part, as in "1::2", and one of more than three digits. The second limit
        // also keeps atoi within 999, far from overflow.
        if (j == i || j - i > 3)
            return std::nullopt;
        int value = std::atoi(text.substr(i, j - i).c_str());
        // The padding counts the digits typed, not the value: ".05" has two digits, so 5 is
        // multiplied once and gives 50 ms, while ".5" is multiplied twice and gives 500 ms.
        if (count == 3)  // milliseconds: ".5" is half a second
            for (size_t d = j - i; d < 3; ++d)
                value *= 10;
        parts[count++] = value;
        if (j == text.size())
            break;
        // count already includes the part just read, so a dot is accepted only after the seconds.
        // "1.5:00:00" is refused, while "00:00:01:500" and "00:00:01.500" mean the same.
        const char sep = text[j];
        if (!(sep == ':' || (sep == '.' && count == 3)))
            return std::nullopt;
        i = j + 1;
    }
    // Two parts are not enough: "1:30" is refused rather than taken as minutes and seconds or as
    // hours and minutes. Hours have no limit of 59, only the three digits allowed above.
    if (count < 3 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    // For "01:02:03.5" this is 3723 seconds, so 3723000000 plus 500 * 1000, or 3723500000.
    // Widening the hours first makes the whole calculation 64-bit; these microseconds already
    // exceed what 32 bits can hold.
    return ((int64_t(parts[0]) * 60 + parts[1]) * 60 + parts[2]) * 1000000 + int64_t(parts[3]) * 1000;
}

// Returns the request, or nothing with the reason in error; error is left alone on success. When
// help is set the request may be incomplete, without even an input, so the caller must test help
// before using the rest.
std::optional<ConvertRequest> parseConvertArguments(const std::vector<std::string>& args, std::string& error)
{
    ConvertRequest r;
    // Returns nullopt itself, so that "return fail(...)" both stores the message and ends parsing
    // with an empty result.
    auto fail = [&](std::string text) {
        error = std::move(text);
        return std::nullopt;
    };
    static const std::map<std::string, ResizeFilter> filters = {
        {"smooth", ResizeFilter::Smooth}, {"sharpen", ResizeFilter::Sharpen}, {"sawtooth", ResizeFilter::Sawtooth}};
    // Also used for the extension of the -o name, hence the short forms "jpg" and "tif". "gif"
    // means the animated kind, so a still GIF has to be asked for with --format still-gif.
    static const std::map<std::string, OutputFormat> formats = {
        {"animatedgif", OutputFormat::AnimatedGif}, {"gif", OutputFormat::AnimatedGif},
        {"stillgif", OutputFormat::StillGif},       {"jpeg", OutputFormat::Jpeg},
        {"jpg", OutputFormat::Jpeg},                {"bmp", OutputFormat::Bmp},
        {"tga", OutputFormat::Tga},                 {"tiff", OutputFormat::Tiff},
        {"tif", OutputFormat::Tiff},                {"pcx", OutputFormat::Pcx},
        {"png", OutputFormat::Png},                 {"ico", OutputFormat::Ico},
        {"webp", OutputFormat::WebP},               {"apng", OutputFormat::Apng},
        {"mp4", OutputFormat::Mp4},                 {"webm", OutputFormat::WebM}};
    // The numbers are positions in the list of colour choices, stored as they are in
    // colorReduction.
    static const std::map<std::string, int> colors = {{"best", 0},      {"windows256", 1}, {"netscape216", 2},
                                                      {"grayscale", 3}, {"windows20", 4},  {"gray4", 5},
                                                      {"mono", 6}};
    // The values are positions, not play counts: "5" gives 1 and "1" gives 3. loopSettingForCycle
    // turns the position into the loop setting.
    static const std::map<std::string, int> cycles = {{"always", 0}, {"5", 1}, {"2", 2}, {"1", 3}};
    static const std::map<std::string, BmpColors> bmpColors = {{"bw", BmpColors::BlackWhite},
                                                               {"bwdither", BmpColors::BlackWhiteDithered},
                                                               {"16", BmpColors::Colors16},
                                                               {"256", BmpColors::Colors256},
                                                               {"24", BmpColors::TrueColor}};
    static const std::map<std::string, StillColors> stillColors = {
        {"mono", StillColors::Monochrome}, {"256", StillColors::Colors256}, {"24", StillColors::TrueColor}};
    static const std::map<std::string, TiffCompression> tiffCompressions = {{"none", TiffCompression::None},
                                                                            {"lzw", TiffCompression::LZW},
                                                                            {"jpeg", TiffCompression::JPEG},
                                                                            {"zip", TiffCompression::Deflate}};
    static const std::map<std::string, IconColors> iconColors = {
        {"16", IconColors::Colors16}, {"256", IconColors::Colors256}, {"16m", IconColors::TrueColor}};
    // Built from kEffectNames so that the request carries the name exactly as that list spells it,
    // however the user typed it. Two names that differ only in case or punctuation would share a
    // key, and the later one would win.
    std::map<std::string, std::string> effects;
    for (const char* name : kEffectNames)
        effects[key(name)] = name;

    bool optionsEnded = false;  // after "--" every word is a file, even one that starts with "--"
    bool formatGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, because "-o" is rewritten to its long form below.
        std::string a = args[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        // Help ends the walk at once, so later words are not examined and no video is required. An
        // error in an earlier word is still reported instead, and a "--help" standing where an
        // option expects its value is taken as that value.
        if (!optionsEnded && (a == "-h" || a == "--help")) {
            r.help = true;
            return r;
        }
        // A lone "-" counts as an input, not as an option.
        if (optionsEnded || a.rfind("-", 0) != 0 || a == "-") {
            r.inputs.push_back(a);
            continue;
        }
        // After this the rest of the loop knows only "--output", and messages about the value show
        // that name too.
        if (a == "-o")  // the one short option with a value, as ffmpeg and gifski take it
            a = "--output";
        // Flags without a value.
        if (a == "--no-constrain") { r.constrainProportion = false; continue; }
        if (a == "--tv-wall") { r.layout = WallLayout::TVWall; continue; }
        if (a == "--no-dither") { r.output.dither = false; continue; }
        if (a == "--tga-rle") { r.output.still.tgaCompression = true; continue; }
        if (a == "--webp-lossless") { r.output.webpLossless = true; continue; }
        // --yes and --no set the same field, so the last one given wins.
        if (a == "--yes") { r.overwrite = OverwritePolicy::Yes; continue; }
        if (a == "--no") { r.overwrite = OverwritePolicy::No; continue; }
        if (a == "--dry-run") { r.dryRun = true; continue; }
        if (a == "--quiet") { r.quiet = true; continue; }
        if (a == "--reverse") { r.output.play.reverse = true; continue; }
        if (a == "--bounce") { r.output.play.bounce = true; continue; }

        // An option that takes a value must appear both here and in the chain below. Missing here,
        // it is reported as unknown; missing below, its value would be swallowed without effect.
        static const std::set<std::string> valued = {
            "--start", "--end", "--ips", "--width", "--height", "--filter", "--effect", "--rows", "--cols",
            "--space", "--format", "--output", "--out-dir", "--colors", "--lossy", "--max-size", "--delay", "--cycle",
            "--jpeg-quality", "--webp-quality",
            "--bmp-colors", "--tga-colors", "--tiff-colors", "--tiff-compression", "--icon-size",
            "--icon-colors", "--icon-transparent", "--speed", "--end-pause", "--crop"};
        // Names are compared whole, so the form "--width=640" is unknown; the value has to be a
        // separate word.
        if (!valued.count(a))
            return fail("unknown option " + a);
        if (i + 1 >= args.size())
            return fail(a + " needs a value");
        // Takes the next word whatever it looks like, even one starting with "-", and moves i past
        // it so it is not read again as an option or an input.
        const std::string& v = args[++i];
        const std::string bad = "invalid value '" + v + "' for " + a;
        if (a == "--start" || a == "--end") {
            const auto t = parseTimeUs(v);
            if (!t)
                return fail(bad + " (use hh:mm:ss, hh:mm:ss.zzz or seconds)");
            (a == "--start" ? r.startUs : r.endUs) = *t;
        } else if (a == "--ips") {
            const auto n = readNumber(v);
            if (!n || *n < 0.1 || *n > 10000)
                return fail(bad + " (0.1 to 10000)");
            r.imagesPerSecond = *n;
        } else if (a == "--speed") {
            const auto s = parseSpeed(v);
            if (!s)
                return fail(bad + " (0.25 to 4)");
            r.speed = *s;
        } else if (a == "--end-pause") {
            const auto s = parseEndPause(v);
            if (!s)
                return fail(bad + " (seconds, 0 to 655.35)");
            r.output.play.endPauseSeconds = *s;
        } else if (a == "--crop") {
            const auto c = parseCropText(v);
            if (!c)
                return fail(bad + " (WxH+X+Y, as 320x240+10+20)");
            // The video is not open yet, so the largest int stands in for its width and height.
            // convertOne repeats the check with the real size.
            if (const std::string problem = cropProblem(*c, INT32_MAX, INT32_MAX); !problem.empty())
                return fail(bad + ": " + problem);
            r.crop = *c;
        } else if (a == "--width" || a == "--height") {
            const auto n = wholeNumber(v, 1, 10000);
            if (!n)
                return fail(bad + " (1 to 10000)");
            (a == "--width" ? r.width : r.height) = *n;
        } else if (a == "--filter") {
            const auto f = pick(v, filters);
            if (!f)
                return fail(bad);
            r.filter = *f;
        } else if (a == "--effect") {
            const auto e = pick(v, effects);
            if (!e)
                return fail(bad);
            r.effectName = *e;
        } else if (a == "--rows" || a == "--cols" || a == "--space") {
            // Only the space between the pictures may be 0; a grid needs at least one row and one
            // column.
            const auto n = wholeNumber(v, a == "--space" ? 0 : 1, 10000);
            if (!n)
                return fail(bad);
            (a == "--rows" ? r.rows : a == "--cols" ? r.cols : r.space) = *n;
            r.layout = WallLayout::TVWall;
        } else if (a == "--format") {
            const auto f = pick(v, formats);
            if (!f)
                return fail(bad);
            r.output.format = *f;
            // Remembered so that the extension of the -o name cannot override an explicit format,
            // whichever of the two options comes first.
            formatGiven = true;
        } else if (a == "--output") {
            if (v.empty())
                return fail("--output needs a file name");
            // Passed so that is_directory returns false instead of throwing when the path can't be
            // examined. The error itself is not needed: such a path is taken as a file name.
            std::error_code notThere;
            // A trailing slash is enough to mean a folder, whether or not it exists: "shots/"
            // names a folder, while "shots" does so only if it is already there.
            if (v.back() == '/' || std::filesystem::is_directory(v, notThere)) {
                r.output.toFolder = true;
                r.output.folder = v;
            } else {
                r.output.fileName = v;
            }
        } else if (a == "--out-dir") {
            if (v.empty())
                return fail("--out-dir needs a folder");
            r.output.toFolder = true;
            r.output.folder = v;
        } else if (a == "--colors") {
            const auto c = pick(v, colors);
            if (!c)
                return fail(bad);
            r.output.colorReduction = *c;
        } else if (a == "--lossy") {
            const auto n = wholeNumber(v, 0, 200);
            if (!n)
                return fail(bad + " (0 to 200)");
            r.output.lossy = *n;
        } else if (a == "--max-size") {
            const auto bytes = parseSizeLimit(v);
            if (!bytes)
                return fail(bad + " (800K, 8M, 8MB or bytes)");
            r.output.maxSizeBytes = *bytes;
        } else if (a == "--delay") {
            const auto d = readNumber(v);
            if (!d || *d < 0 || *d > 655.35)
                return fail(bad + " (seconds, 0 to 655.35)");
            // The number was needed only for the range check; the request keeps the delay as the
            // text typed.
            r.output.delayText = v;
        } else if (a == "--cycle") {
            const auto c = pick(v, cycles);
            if (!c)
                return fail(bad);
            // cycle and loopSetting describe the same choice and are set together so that they
            // agree.
            r.output.cycle = *c;
            r.output.loopSetting = loopSettingForCycle(*c);
        } else if (a == "--jpeg-quality") {
            const auto q = wholeNumber(v, 1, 100);
            if (!q)
                return fail(bad + " (1 to 100)");
            r.output.still.jpegQuality = *q;
        } else if (a == "--webp-quality") {
            const auto q = wholeNumber(v, 0, 100);
            if (!q)
                return fail(bad + " (0 to 100)");
            r.output.webpQuality = *q;
        } else if (a == "--bmp-colors") {
            const auto c = pick(v, bmpColors);
            if (!c)
                return fail(bad);
            r.output.still.bmp = *c;
        } else if (a == "--tga-colors" || a == "--tiff-colors") {
            const auto c = pick(v, stillColors);
            if (!c)
                return fail(bad);
            (a == "--tga-colors" ? r.output.still.tga : r.output.still.tiff) = *c;
        } else if (a == "--tiff-compression") {
            const auto c = pick(v, tiffCompressions);
            if (!c)
                return fail(bad);
            r.output.still.tiffCompression = *c;
        } else if (a == "--icon-size") {
            const auto n = wholeNumber(v, 16, 64);
            // The range alone would let through sizes such as 48, so the three allowed ones are
            // checked by name.
            if (!n || (*n != 16 && *n != 32 && *n != 64))
                return fail(bad + " (16, 32 or 64)");
            r.output.still.iconSize = *n;
        } else if (a == "--icon-colors") {
            const auto c = pick(v, iconColors);
            if (!c)
                return fail(bad);
            r.output.still.icon = *c;
        } else if (a == "--icon-transparent") {
            // A leading "#" is optional: "#FF8000" and "FF8000" give the same colour.
            const std::string hex = v[0] == '#' ? v.substr(1) : v;
            char* end = nullptr;
            const unsigned long rgb = std::strtoul(hex.c_str(), &end, 16);
            // The length and the stopping point are both tested: "FF80" is too short, and "FF80GG"
            // has six characters but stops at the first G.
            if (hex.size() != 6 || *end != '\0')
                return fail(bad + " (RRGGBB)");
            // A separate flag is needed because 000000 is itself a colour that can be asked for.
            r.output.still.iconTransparent = true;
            r.output.still.iconTransparentColor = Color(rgb);
        }
    }
    // From here on the checks combine options, which is possible only once all the words have been
    // read.
    if (r.inputs.empty())
        return fail("no video given");
    // Runs only when -o named a file; with a folder the names are made later from each video's own
    // name.
    if (const std::string& name = r.output.fileName; !name.empty()) {
        if (r.output.toFolder)
            return fail("-o names the file and --out-dir the folder: give one of them");
        // One file name can't serve several videos: each would be written to the same place.
        if (r.inputs.size() > 1)
            return fail("with several videos -o names a folder (end it with \"/\"): '" + name + "' is a file");
        // The dot counts only if no slash follows it: in "out.d/clip" it belongs to the folder, so
        // no extension is read. An extension that formats doesn't know leaves the format as it
        // was.
        const size_t dot = name.find_last_of('.');
        if (!formatGiven && dot != std::string::npos && name.find('/', dot) == std::string::npos)
            if (const auto f = pick(name.substr(dot + 1), formats))
                r.output.format = *f;
        // This has to follow the choice of format above, since whether a place is required depends
        // on it. A negative count and more than one place are refused alike.
        const int places = namePatternPlaces(name);
        if (places < 0 || places > 1)
            return fail("invalid name '" + name + "' for -o: use %d or %03d once for the number, %% for a percent sign");
        // Animations and a TV wall end up in a single file and need no number. Stills are one file
        // per image, so "frame.jpg" without a place would give them all the same name.
        const bool stills = !isAnimatedFormat(r.output.format) && r.layout == WallLayout::General;
        if (stills && places == 0)
            return fail("-o for still images needs the number's place, as in frame%03d." +
                        std::string(outputExtension(r.output.format)) + ", or a folder");
    }
    // Equal times are refused too, since the range would be empty. With only one of the two given,
    // the other end comes from the video, so convertOne makes that comparison after opening it.
    if (r.startUs && r.endUs && *r.endUs <= *r.startUs)
        return fail("--end must be after --start");
    return r;
}

}  // namespace fw::cli
