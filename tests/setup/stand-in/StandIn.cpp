// Stands in for an installed program in the installer's tests: a program file
// of its own, so /proc tells its processes apart, that runs until it is ended,
// whatever its arguments.
#include <unistd.h>

int main()
{
    for (;;)
        pause();
}
