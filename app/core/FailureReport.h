// What the output window tells after a run in which files could not be
// written: how many of the run's files failed, and each one's name and why.
#pragma once

#include "app/core/Generation.h"

#include <string>

namespace fw {

struct FailureReport {
    std::string text;    // a headline and the first failures, a line each
    std::string details; // every failure in full, when the text leaves some out
};

// `folder` is the destination folder; failures name their files without it.
FailureReport failureReport(const GenerationSummary& summary, const std::string& folder);

}  // namespace fw
