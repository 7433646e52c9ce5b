/*
 * Converts between numbers and text, checking the form before parsing and the round trip when
 * formatting.
 */
#include "platform/engine/Numbers.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

namespace {
// strtod takes more than from_chars: blanks, a '+', hex forms and words. They are refused first.
bool decimalForm(std::string_view s) {
    if (s.empty()) return false;
    const std::string_view body = s.front() == '-' ? s.substr(1) : s;
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.')) return false;
    for (const char c : body)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return false;
    return true;
}
}  // namespace

bool parseFiniteDouble(std::string_view text, double& out) {
    if (!decimalForm(text)) return false;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    // The end check refuses "1.2.3", where strtod stops after "1.2".
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string formatShortest(float value) {
    char buf[32];
    // Nine significant digits identify any finite float. For 2.5, one digit gives "2", which reads
    // back differently; two give "2.5". NaN equals nothing, so it runs through all nine rounds.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
}

}  // namespace engine
