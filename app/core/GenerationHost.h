// What a generation run needs from the window it runs in: the program's
// message box, the progress gauge, pumping pending messages, waits, the
// cursor, and the few controls a run touches. The output window implements
// it with its widgets; the command-line converter implements it for a terminal.
#pragma once

#include <string>

namespace fw {

// The flags the message box leaves: Ok sets result, Yes all sets result and
// yesAll, Cancel sets cancel, No and the close button set nothing.
struct SureAnswer {
    bool result = false;
    bool yesAll = false;
    bool cancel = false;
};

class GenerationHost {
public:
    virtual ~GenerationHost() = default;

    // The message box in mode 0 (Ok, Cancel), 1 (Ok) or 2 (Ok, Yes all, No,
    // Cancel); lines of text split at "\r". hint is the full file name when
    // the text shows a shortened one, else empty.
    virtual SureAnswer ask(int mode, const std::string& text, const std::string& hint) = 0;

    virtual void gaugeRange(int minimum, int maximum) = 0;
    virtual void gaugeValue(int value) = 0;
    virtual void processPendingMessages() = 0;
    // Waits about ms milliseconds, pumping messages.
    virtual void waitPumping(int ms) = 0;
    virtual void setBusyCursor(bool busy) = 0;
    virtual void setWindowEnabled(bool enabled) = 0;

    // The preview animation stops when a run starts.
    virtual void stopPreview() = 0;
    // A run built the name of its next file (the main window's open-output
    // button becomes usable).
    virtual void outputNamed(const std::string& path) = 0;
    // The delay field's text as the run rewrote it.
    virtual void delayTextChanged(const std::string& text) = 0;
    // Shows a folder in the desktop's file manager.
    virtual void openFolder(const std::string& folder) = 0;
};

// A host that shows nothing and answers every question with No: for work
// nobody watches, and a base for hosts that need only a few of the calls.
class QuietHost : public GenerationHost {
public:
    SureAnswer ask(int, const std::string&, const std::string&) override { return {}; }
    void gaugeRange(int, int) override {}
    void gaugeValue(int) override {}
    void processPendingMessages() override {}
    void waitPumping(int) override {}
    void setBusyCursor(bool) override {}
    void setWindowEnabled(bool) override {}
    void stopPreview() override {}
    void outputNamed(const std::string&) override {}
    void delayTextChanged(const std::string&) override {}
    void openFolder(const std::string&) override {}
};

}  // namespace fw
