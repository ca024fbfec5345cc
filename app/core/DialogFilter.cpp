/*
 * Splits a filter string at "|" into description and pattern pairs, splits each pattern list at
 * ";", and formats an entry as one line for the dialog.
 */
#include "app/core/DialogFilter.h"

#include <algorithm>
#include <cctype>

namespace fw {
namespace {

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        // Empty parts are kept, which keeps descriptions and patterns paired by position.
        parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

}  // namespace

std::string DialogFilter::entry() const
{
    std::string list;
    auto add = [&list](const std::string& pattern) {
        if (!list.empty())
            list += ' ';
        list += pattern;
    };
    for (const std::string& p : patterns)
        add(p);
    // Upper-case forms follow all the originals, and a pattern without lower-case letters, such as
    // "*", is not repeated: "*.rm" and "*.rmvb" list as "*.rm *.rmvb *.RM *.RMVB".
    for (const std::string& p : patterns)
        if (upper(p) != p)
            add(upper(p));
    return description + " (" + list + ")";
}

std::vector<DialogFilter> parseDialogFilter(std::string_view filter)
{
    const std::vector<std::string> parts = split(filter, '|');
    std::vector<DialogFilter> entries;
    // A last description without patterns is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        DialogFilter entry{parts[i], split(parts[i + 1], ';')};
        for (std::string& pattern : entry.patterns)
            if (pattern == "*.*")
                pattern = "*";
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace fw
