/*
 * Answers a generation run's questions and draws its progress on one stream. A question or a new
 * phase first ends the open bar line, so that text never lands on top of the bar. Range and value
 * changes both lead to drawBar, which writes only when the whole percentage has changed.
 */
#include "TerminalHost.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace fw::cli {

std::string plainText(const std::string& text)
{
    std::string out;
    // Marks a pending gap, written only before a later character: "  Done.\r  Bye " gives "Done.
    // Bye", without blanks at either end.
    bool blank = true;
    for (char c : text) {
        if (c == '\r' || c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

TerminalHost::TerminalHost(OverwritePolicy policy, bool quiet, std::FILE* in, std::FILE* err)
    : policy_(policy), showBar_(!quiet && isatty(fileno(err))), in_(in), err_(err)
{
}

SureAnswer TerminalHost::ask(int mode, const std::string& text, const std::string& hint)
{
    finishBar();
    if (mode == 1) {
        notices_.push_back(plainText(text));
        std::fprintf(err_, "%s\n", notices_.back().c_str());
        return {true, false, false};
    }
    if (mode == 0)  // the finish question: a terminal opens no folder
        return {};
    // Without a hint the name is the text's first line, or the whole text when it has no "\r".
    const std::string name = hint.empty() ? text.substr(0, text.find('\r')) : hint;
    switch (policy_) {
    case OverwritePolicy::Yes: return {true, true, false};
    case OverwritePolicy::No:
        std::fprintf(err_, "%s exists: kept (use --yes to overwrite)\n", name.c_str());
        return {};
    case OverwritePolicy::Ask: break;
    }
    while (true) {
        std::fprintf(err_, "%s already exists. Overwrite? [o]k, [y]es to all, [n]o, [c]ancel: ", name.c_str());
        std::fflush(err_);
        char line[64];
        if (!std::fgets(line, sizeof line, in_))
            return {false, false, true};  // no answer can come: stop asking
        switch (std::tolower(static_cast<unsigned char>(line[0]))) {
        case 'o': return {true, false, false};
        case 'y': return {true, true, false};
        case 'n': return {};
        case 'c': return {false, false, true};
        // Other input, an empty line included, repeats the question.
        default: break;
        }
    }
}

void TerminalHost::setPhase(const std::string& phase)
{
    finishBar();
    phase_ = phase;
    // No percentage equals -1, so the new phase draws its bar even at the percentage last shown.
    drawnPercent_ = -1;
}

void TerminalHost::gaugeRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    drawBar();
}

void TerminalHost::gaugeValue(int value)
{
    value_ = value;
    drawBar();
}

void TerminalHost::drawBar()
{
    if (!showBar_)
        return;
    // At least 1, so an empty range, as before the first gaugeRange, does not divide by zero.
    const int span = std::max(1, maximum_ - minimum_);
    const int percent = std::clamp((value_ - minimum_) * 100 / span, 0, 100);
    if (percent == drawnPercent_)
        return;
    drawnPercent_ = percent;
    constexpr int width = 30;
    // 50 percent fills 15 of the 30 places.
    const int filled = percent * width / 100;
    std::fprintf(err_, "\r%-9s [%s%s] %3d%%", phase_.c_str(), std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(width - filled), ' ').c_str(), percent);
    std::fflush(err_);
    barOpen_ = true;
}

void TerminalHost::finishBar()
{
    if (barOpen_)
        std::fprintf(err_, "\n");
    barOpen_ = false;
}

}  // namespace fw::cli
