/*
 * Turns the command-line arguments into an Options value or a single error message. parseOptions
 * walks the list once from left to right, its two lambdas take the values that follow flags, and
 * parseSize and parseSeconds convert and check the numeric ones. No named file is opened here, so
 * a wrong path only shows up later, when the game is set up.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "platform/engine/Numbers.h"

namespace app {

// The text is a literal kept by hand: a new flag in parseOptions, or a changed default, needs its
// line edited here too.
const char* usage() {
    return "usage: dressup [options]\n"
           "  --headless         run without a window (also when no display is present)\n"
           "  --script FILE      drive the game with a script (implies --headless)\n"
           "  --storage DIR      private storage folder (default $XDG_DATA_HOME/dressup)\n"
           "  --log FILE         also write the log to FILE\n"
           "  --size WxH         screen size in pixels (default 1080x1920)\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --scene NAME       start at scene NAME instead of the opening scene\n"
           "  --probe-url URL    web page the connectivity check retrieves\n"
           "  --ad-settings FILE settings of the simulated ad networks (fill, load time...)\n"
           "  --import FILE      bring a picture that carries its character into the gallery\n"
           "  --check-display    say whether a window can be shown here (exit 0) or why not (exit 1)\n"
           "  --help             print this text\n"
           "  --version          print the version\n";
}

namespace {
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

// Splits at the first 'x' and requires both numbers to fill their parts: "800x600" gives 800 and
// 600, while "800x600px" fails because reading stops at the 'p'. On failure w and h may already be
// overwritten.
bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto r1 = std::from_chars(s.data(), s.data() + x, w);
    auto r2 = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return r1.ec == std::errc{} && r1.ptr == s.data() + x && r2.ec == std::errc{} &&
           r2.ptr == s.data() + s.size() && w >= kMinSide && h >= kMinSide && w <= kMaxSide && h <= kMaxSide;
}
bool parseSeconds(const std::string& s, double& out) {
    // A finite, non-negative time: "inf" and "nan" would never end the run.
    double v = 0;
    // Zero is accepted and is a real limit; the run loops take a negative value to mean no limit.
    if (!engine::parseFiniteDouble(s, v) || v < 0) return false;
    out = v;
    return true;
}
}  // namespace

engine::Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The flag's value, the argument after it.
        auto value = [&]() -> engine::Result<std::string> {
            if (i + 1 >= args.size()) return engine::fail(a + " needs a value");
            // Moves the loop's own index, so the value is not read again as a flag: with "--size
            // 800x600 --headless", i goes from 0 to 1 and the loop resumes at 2. The next argument
            // is taken even if it starts with dashes.
            return args[++i];
        };
        // Flags that take a value take it into `out`.
        auto into = [&](std::string& out) -> engine::Status {
            auto v = value();
            if (!v) return engine::fail(v.error());
            out = std::move(*v);
            return {};
        };
        // Starts as success, so flags without a value pass the check at the end of the loop.
        engine::Status read;
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            read = into(o.script);
            o.headless = true;
        } else if (a == "--storage") {
            read = into(o.storage);
        } else if (a == "--log") {
            read = into(o.logFile);
        } else if (a == "--size") {
            read = into(v);
            // Testing read first keeps the "needs a value" message when the size is missing.
            if (read && !parseSize(v, o.width, o.height))
                read = engine::fail("bad --size " + v + ": WxH, each side " + std::to_string(kMinSide) + " to " +
                                    std::to_string(kMaxSide) + " pixels");
        } else if (a == "--seconds") {
            read = into(v);
            if (read && !parseSeconds(v, o.seconds)) read = engine::fail("bad --seconds " + v);
        } else if (a == "--scene") {
            read = into(o.scene);
        } else if (a == "--probe-url") {
            read = into(o.probeUrl);
        } else if (a == "--ad-settings") {
            read = into(o.adSettings);
        } else if (a == "--import") {
            read = into(v);
            // Repeats add up here, in order, while for other flags with a value the last one wins.
            if (read) o.imports.push_back(v);
        } else if (a == "--check-display") {
            o.checkDisplay = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so "--help --bogus" still ends in an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            read = engine::fail("unknown option " + a);
        }
        // The first failure ends parsing and drops everything read so far.
        if (!read) return engine::fail(read.error());
    }
    return o;
}

}  // namespace app
