// Generation on a terminal: questions answered by the overwrite policy or at
// the prompt, a progress bar when standard error is a terminal.
#pragma once

#include "app/core/GenerationHost.h"

#include <cstdio>
#include <string>
#include <vector>

namespace fw::cli {

enum class OverwritePolicy { Ask, Yes, No };

class TerminalHost : public QuietHost {
public:
    TerminalHost(OverwritePolicy policy, bool quiet, std::FILE* in = stdin, std::FILE* err = stderr);

    SureAnswer ask(int mode, const std::string& text, const std::string& hint) override;
    void gaugeRange(int minimum, int maximum) override;
    void gaugeValue(int value) override;
    // The rest stay quiet: waits exist to let a window repaint, and a
    // terminal has nothing to repaint, no cursor, fields or folders to show.

    // Sets the label shown before the bar ("Grabbing", "Writing").
    void setPhase(const std::string& phase);
    // Ends the bar's line.
    void finishBar();
    // The notices (mode 1 messages) the run gave, for the exit status.
    const std::vector<std::string>& notices() const { return notices_; }

private:
    void drawBar();

    OverwritePolicy policy_;
    bool showBar_;
    std::FILE* in_;
    std::FILE* err_;
    std::string phase_;
    int minimum_ = 0, maximum_ = 0, value_ = 0, drawnPercent_ = -1;
    bool barOpen_ = false;
    std::vector<std::string> notices_;
};

// A message box text as a terminal line: "\r" breaks become spaces, the
// centring blanks go.
std::string plainText(const std::string& text);

}  // namespace fw::cli
