/*
 * Parses numbers that open a text; both parsers share one prefix skipper, pass the rest to
 * std::from_chars and turn failures into plain values.
 */
#include "gamedata/TextNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace CORVFramework {

namespace {
const char* SkipBlanks(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
    // std::from_chars rejects a leading plus, so one is dropped; "+-5" keeps its plus and parses
    // as 0, not -5.
    if (*s == '+' && s[1] != '-' && s[1] != '+') ++s;
    return s;
}
}  // namespace

float ParseFloatText(const char* text) {
    if (!text) return 0.0f;
    const char* s = SkipBlanks(text);
    double v = 0.0;
    auto res = std::from_chars(s, s + std::strlen(s), v, std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(v)) return 0.0f;
    if (v > 3.4e38 || v < -3.4e38) return 0.0f;
    return (float)v;
}

int ParseIntText(const char* text) {
    if (!text) return 0;
    const char* s = SkipBlanks(text);
    long long v = 0;
    auto res = std::from_chars(s, s + std::strlen(s), v);
    // On overflow from_chars leaves v untouched, so the text's own sign picks the limit.
    if (res.ec == std::errc::result_out_of_range) return (*s == '-') ? INT_MIN : INT_MAX;
    if (res.ec != std::errc()) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

}  // namespace CORVFramework
