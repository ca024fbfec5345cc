/*
 * Builds the message for a run with failed files. The text names a limited number of them; once it
 * leaves some out, the details list every failure with its folder still in place. Without failures
 * both stay empty.
 */
#include "app/core/FailureReport.h"

namespace fw {
namespace {

// Enough lines to read at a glance; the rest are in the details.
constexpr size_t kShown = 8;

std::string withoutFolder(std::string text, const std::string& folder)
{
    if (folder.empty())
        return text;
    // The closing slash makes only whole folder names match: /out is cut from /out/a.gif but not
    // from /output/a.gif.
    const std::string prefix = folder.back() == '/' ? folder : folder + '/';
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
        text.erase(at, prefix.size());
    return text;
}

}  // namespace

FailureReport failureReport(const GenerationSummary& summary, const std::string& folder)
{
    FailureReport report;
    const auto& failures = summary.failures;
    if (failures.empty())
        return report;
    const size_t total = failures.size() + summary.written.size();
    // Two failures beside three written files read "2 of 5 files could not be written:".
    report.text = total == 1 ? "The file could not be written:"
                             : std::to_string(failures.size()) + " of " + std::to_string(total)
                                   + " files could not be written:";
    for (size_t i = 0; i < failures.size() && i < kShown; ++i)
        report.text += "\n" + withoutFolder(failures[i], folder);
    // Ten failures give eight lines and "2 more", and all ten go to the details.
    if (failures.size() > kShown) {
        report.text += "\n... and " + std::to_string(failures.size() - kShown) + " more (see the details).";
        for (const std::string& failure : failures)
            report.details += failure + "\n";
    }
    if (!summary.written.empty())
        report.text += "\n\nThe other files were written.";
    return report;
}

}  // namespace fw
