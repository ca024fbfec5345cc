// The converter's command line: any list of arguments gives a request or an
// error text, never a crash.
#include "cli/ConvertOptions.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // Arguments are separated by zero bytes, as in a process's command line.
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == 0)
            args.emplace_back();
        else
            args.back() += char(bytes[i]);
    }
    std::string error;
    const std::optional<fw::cli::ConvertRequest> request = fw::cli::parseConvertArguments(args, error);
    if (!request && error.empty())
        __builtin_trap();  // refused without saying why
    return 0;
}
