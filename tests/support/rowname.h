#pragma once
// Names of parameterised test rows, made from the text that says what a row
// shows: the same in every build, and readable in test lists and reports
// (raw parameter bytes are neither).

#include <string>
#include <string_view>

namespace testsupport {

// The description's ASCII letters and digits; every other run of characters
// becomes one "_", none at the start. An empty description gives "empty".
inline std::string RowName(std::string_view description)
{
    std::string out;
    bool gap = false;
    for (char c : description) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep) {
            if (gap && !out.empty())
                out += '_';
            out += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    if (gap && !out.empty())
        out += '_';
    return out.empty() ? std::string("empty") : out;
}

} // namespace testsupport
