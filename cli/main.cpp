/*
 * Collects the subcommands and hands control to the one named by the first argument. Help and
 * version are answered before the lookup. The chosen command receives the arguments after its
 * name, and its result becomes the exit status.
 */
#include "Command.h"

#include "platform/process/FileSizeSignal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fw::cli {
std::vector<Command>& commands()
{
    // Created on the first call, so registrars in other source files can use the list whatever
    // order static objects are built in.
    static std::vector<Command> all;
    return all;
}
}  // namespace fw::cli

static void usage()
{
    std::printf("framewright-cli: turns a stretch of a video into an animated GIF, stills or TV walls.\n\n"
                "Usage: framewright-cli COMMAND [OPTIONS]\n       framewright-cli --version\n\nCommands:\n");
    // A copy, so sorting for display leaves the registered order alone.
    auto list = fw::cli::commands();
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const auto& c : list)
        std::printf("  %-10s %s\n", c.name, c.summary);
    std::printf("\nRun 'framewright-cli COMMAND --help' for a command's options.\n");
}

int main(int argc, char** argv)
{
    fw::process::ignoreFileSizeSignal();
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        usage();
        return argc < 2 ? 2 : 0;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("framewright-cli %s\n", FW_VERSION);
        return 0;
    }
    for (const auto& c : fw::cli::commands()) {
        if (!std::strcmp(argv[1], c.name))
            return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "framewright-cli: unknown command '%s'\n\n", argv[1]);
    usage();
    return 2;
}
