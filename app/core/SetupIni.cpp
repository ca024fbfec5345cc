/*
 * Loads and saves the output settings as key=value lines in the [Setup] section of an ini file.
 * Both directions work on a plain list of lines: readLines splits the file, valueIn and setValue
 * look up or change single keys, and writeWhole puts the list back, so lines the program does not
 * know survive a save. Reading and writing both prefer the user copy once it exists, which keeps a
 * saved setting from being hidden by the other file.
 */
#include "app/core/SetupIni.h"

#include "app/core/NumberText.h"
#include "app/core/OutputChoices.h"

#include "platform/imaging/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace fw {
namespace {

// 1 MiB; a larger file is treated as unreadable rather than loaded into memory.
constexpr qint64 kLargestSensibleFile = 1 << 20;

// The file's lines, or none when it is missing, unreadable or not text.
std::optional<QStringList> readLines(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly) || file.size() > kLargestSensibleFile)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A zero byte is valid UTF-8, so the decoder's error check below would let it through.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // The final line break leaves an empty last item. Dropping it matters because writeWhole adds
    // a line break of its own; otherwise each save would add a blank line. An empty file becomes
    // an empty list, which still counts as read.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Any line starting with a bracket ends the section before it, whether or not the bracket is
// closed.
bool isSection(const QString& line) { return line.trimmed().startsWith(QLatin1Char('[')); }
bool isSetupSection(const QString& line)
{
    return line.trimmed().compare(QStringLiteral("[Setup]"), Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or empty.
QString keyOf(const QString& line)
{
    // Needs at least one character before the sign, so "=5" has no key.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq > 0 ? line.left(eq).trimmed() : QString();
}

// The first match wins, and the search covers later [Setup] sections too. "Key=" returns an empty
// string, which callers can tell from a missing key. Only the first equals sign separates, so a
// value may contain others.
std::optional<QString> valueIn(const QStringList& lines, const QString& key)
{
    bool inSetup = false;
    for (const QString& line : lines) {
        if (isSection(line)) {
            inSetup = isSetupSection(line);
            continue;
        }
        if (inSetup && keyOf(line).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    return std::nullopt;
}

// The key's whole number from `low` to `high`; `fallback` (else `low`) when missing or anything else.
int wholeNumberIn(const QStringList& lines, const QString& key, int low, int high, std::optional<int> fallback = {})
{
    const std::optional<QString> text = valueIn(lines, key);
    // Stays false when the key is missing, so that case takes the same fallback as bad text. With
    // range 0 to 100 and fallback 75, both "abc" and "101" give 75.
    bool whole = false;
    const int number = text ? text->toInt(&whole) : low;
    return whole && number >= low && number <= high ? number : fallback.value_or(low);
}

// Sets key=value in [Setup], adding the section or the key when missing.
void setValue(QStringList& lines, const QString& key, const QString& value)
{
    const QString entry = key + QLatin1Char('=') + value;
    // The index just after the section's last line that is not blank, or -1 while no [Setup] was
    // seen. For "[Setup]", "Speed=1", a blank line and "[Other]" it ends at 2, so a new key goes
    // in before the blank line.
    qsizetype sectionEnd = -1;
    bool inSetup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isSection(lines[i])) {
            // Only the first [Setup] is edited. A key that stands in a later one is left there,
            // but the entry added here comes earlier and is the one valueIn finds.
            if (inSetup)
                break;
            inSetup = isSetupSection(lines[i]);
            if (inSetup)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSetup)
            continue;
        if (keyOf(lines[i]).compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            return;
        }
        if (!lines[i].trimmed().isEmpty())
            sectionEnd = i + 1;
    }
    if (sectionEnd < 0) {
        lines.prepend(QStringLiteral("[Setup]"));
        sectionEnd = 1;
    }
    lines.insert(sectionEnd, entry);
}

// Through the checked writer: QSaveFile::commit() can report success after a
// write that failed for a full disk.
bool writeWhole(const std::string& path, const QStringList& lines)
{
    if (path.empty())
        return false;
    // Line ends come out as a bare line feed, since readLines removed the carriage returns.
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // A file kept elsewhere through a link is written where the link leads, and the link stays.
    const QFileInfo info(QString::fromStdString(path));
    // exists() follows the link, so a link that leads nowhere has no target to resolve and the
    // given path is used.
    const std::string target = info.isSymLink() && info.exists() ? info.canonicalFilePath().toStdString() : path;
    try {
        imaging::writeFileBytes(target, {reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size())});
        return true;
    } catch (const std::exception&) {
        // The failure is reported as a plain false, which lets writeOutputSettings move on to the
        // user copy.
        return false;
    }
}

bool exists(const std::string& path) { return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile(); }

}  // namespace

SetupIniPlaces setupIniPlaces(const std::string& appDir, const std::string& userConfigFolder)
{
    SetupIniPlaces places;
    // appDir brings its own separator, userConfigFolder does not. An empty folder leaves its place
    // empty, which exists and writeWhole both take as no file.
    if (!appDir.empty())
        places.programCopy = appDir + "Setup.ini";
    if (!userConfigFolder.empty())
        places.userCopy = userConfigFolder + "/Setup.ini";
    return places;
}

OutputSettings readOutputSettings(const SetupIniPlaces& places)
{
    OutputSettings settings;
    // The choice rests on existence alone: a user copy that cannot be read gives the defaults, not
    // the program copy's values.
    const std::string& path = exists(places.userCopy) ? places.userCopy : places.programCopy;
    const std::optional<QStringList> lines = readLines(path);
    if (!lines)
        return settings;
    if (const auto dir = valueIn(*lines, QStringLiteral("OutputDir")))
        settings.outputDir = dir->toStdString();
    if (const auto option = valueIn(*lines, QStringLiteral("OutputOption")))
        settings.outputOption = option->toStdString();
    // The upper bound follows the format list, so an item number past its end falls back to 0.
    settings.outputFormat = wholeNumberIn(*lines, QStringLiteral("OutputFormat"), 0, int(kOutputFormatItems.size()) - 1);
    // A value that cannot be read leaves its default: a bad file loses nothing else.
    const auto text = [&](const char* key) { return valueIn(*lines, QLatin1String(key)).value_or(QString()).toStdString(); };
    settings.speed = parseSpeed(text("Speed")).value_or(1);
    // Only "1" turns this on; a missing key or other text leaves it off.
    settings.play.reverse = text("Reverse") == "1";
    settings.play.bounce = text("Bounce") == "1";
    settings.play.endPauseSeconds = parseEndPause(text("EndPause")).value_or(0);
    if (const auto crop = parseCropText(text("Crop")); crop && cropProblem(*crop, INT32_MAX, INT32_MAX).empty())
        settings.crop = *crop;
    settings.webpQuality = wholeNumberIn(*lines, QStringLiteral("WebPQuality"), 0, 100, settings.webpQuality);
    if (const auto lossless = valueIn(*lines, QStringLiteral("WebPLossless")))
        settings.webpLossless = *lossless == QStringLiteral("1");
    if (const auto limit = valueIn(*lines, QStringLiteral("FitUnder")))
        settings.fitUnder = limit->toStdString();
    settings.lossy = wholeNumberIn(*lines, QStringLiteral("Lossy"), 0, 200);
    return settings;
}

std::string writeOutputSettings(const SetupIniPlaces& places, const OutputSettings& settings)
{
    // Once a user copy exists it is the one read, so it is the one written.
    const bool userFirst = exists(places.userCopy);
    // When the program copy cannot be written, its lines still form the base of the new user copy,
    // so unknown keys move along.
    QStringList lines = readLines(userFirst ? places.userCopy : places.programCopy).value_or(QStringList());
    setValue(lines, QStringLiteral("OutputDir"), QString::fromStdString(settings.outputDir));
    setValue(lines, QStringLiteral("OutputOption"), QString::fromStdString(settings.outputOption));
    setValue(lines, QStringLiteral("OutputFormat"), QString::number(settings.outputFormat));
    setValue(lines, QStringLiteral("Speed"), QString::fromStdString(writeNumber(settings.speed)));
    setValue(lines, QStringLiteral("Reverse"), settings.play.reverse ? QStringLiteral("1") : QStringLiteral("0"));
    setValue(lines, QStringLiteral("Bounce"), settings.play.bounce ? QStringLiteral("1") : QStringLiteral("0"));
    setValue(lines, QStringLiteral("EndPause"), QString::fromStdString(writeNumber(settings.play.endPauseSeconds)));
    setValue(lines, QStringLiteral("Crop"), QString::fromStdString(cropText(settings.crop)));
    setValue(lines, QStringLiteral("WebPQuality"), QString::number(settings.webpQuality));
    setValue(lines, QStringLiteral("WebPLossless"), settings.webpLossless ? QStringLiteral("1") : QStringLiteral("0"));
    // The size settings join the file only once used, so a file of a user
    // who never sets them keeps its three keys.
    if (!settings.fitUnder.empty() || valueIn(lines, QStringLiteral("FitUnder")))
        setValue(lines, QStringLiteral("FitUnder"), QString::fromStdString(settings.fitUnder));
    // The second test matters when the strength goes back to 0: without it a stored "Lossy=40"
    // would stay in the file and be read again.
    if (settings.lossy != 0 || valueIn(lines, QStringLiteral("Lossy")))
        setValue(lines, QStringLiteral("Lossy"), QString::number(settings.lossy));
    // Skipped once a user copy exists, as readOutputSettings would ignore what was written here.
    // An empty programCopy makes writeWhole return false and leads on to the user copy.
    if (!userFirst && writeWhole(places.programCopy, lines))
        return places.programCopy;
    if (places.userCopy.empty())
        return {};
    // The configuration folder may not exist before the first save.
    QDir().mkpath(QFileInfo(QString::fromStdString(places.userCopy)).absolutePath());
    return writeWhole(places.userCopy, lines) ? places.userCopy : std::string();
}

}  // namespace fw
