#pragma once

// Answers the installer's and uninstaller's message boxes in tests, the
// programs holding no such hook themselves: while the variable
// FW_TEST_MESSAGES names a file, every message box that shows appends its
// caption and text there (one line, a tab between them, "|" between the
// text's lines) and is answered by a click on the button FW_TEST_ANSWER names
// ("Yes" by default, "No" or "Ok"), or its first button without one.
namespace fw::test {

// Watches the application for message boxes from now on; call once a
// QApplication exists. Test builds of the programs call it at start-up.
void answerMessageBoxes();

} // namespace fw::test
