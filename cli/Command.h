// framewright-cli is a set of sub-commands; each registers itself from its own file.
#pragma once

#include <string>
#include <vector>

namespace fw::cli {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
    const char* name;
    const char* summary;
    CommandFn run;
};

std::vector<Command>& commands();

struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* summary, CommandFn run)
    {
        commands().push_back({name, summary, run});
    }
};

}  // namespace fw::cli
