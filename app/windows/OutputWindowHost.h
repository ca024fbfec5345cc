// Generation inside the output window: questions through the program's
// message box centred on the window, progress on its gauge, the hourglass
// cursor, and the window disabled while the final GIF is assembled.
#pragma once

#include "app/core/GenerationHost.h"

#include <functional>

class QProgressBar;
class QWidget;

namespace fw {

class OutputWindowHost : public GenerationHost {
public:
    // `window` is the output window; `gauge` its progress gauge (may be null).
    OutputWindowHost(QWidget* window, QProgressBar* gauge) : window_(window), gauge_(gauge) {}

    // What the run reports to the rest of the program's windows.
    std::function<void()> onStopPreview;
    std::function<void(const std::string&)> onOutputNamed;
    std::function<void(const std::string&)> onDelayTextChanged;

    SureAnswer ask(int mode, const std::string& text, const std::string& hint) override;
    void gaugeRange(int minimum, int maximum) override;
    void gaugeValue(int value) override;
    void processPendingMessages() override;
    void waitPumping(int ms) override;
    void setBusyCursor(bool busy) override;
    void setWindowEnabled(bool enabled) override;
    void stopPreview() override;
    void outputNamed(const std::string& path) override;
    void delayTextChanged(const std::string& text) override;
    void openFolder(const std::string& folder) override;

private:
    QWidget* window_;
    QProgressBar* gauge_;
};

}  // namespace fw
