// Linked into the test builds of the installer and the uninstaller only: their
// message boxes are answered from the start (see MessageAnswers.h).
#include "tests/setup/answer/MessageAnswers.h"

#include <QCoreApplication>

namespace {
void answerFromStart() { fw::test::answerMessageBoxes(); }
} // namespace

Q_COREAPP_STARTUP_FUNCTION(answerFromStart)
