#include "app/windows/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return fw::runProgram(app);
}
