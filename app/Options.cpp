#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "platform/engine/Numbers.h"

namespace app {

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
    if (!engine::parseFiniteDouble(s, v) || v < 0) return false;
    out = v;
    return true;
}
}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
            o.headless = true;
        } else if (a == "--storage") {
            if (!value(o.storage)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!parseSize(v, o.width, o.height))
                return error = "bad --size " + v + ": WxH, each side " + std::to_string(kMinSide) + " to " +
                               std::to_string(kMaxSide) + " pixels",
                       std::nullopt;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!parseSeconds(v, o.seconds)) return error = "bad --seconds " + v, std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--probe-url") {
            if (!value(o.probeUrl)) return std::nullopt;
        } else if (a == "--ad-settings") {
            if (!value(o.adSettings)) return std::nullopt;
        } else if (a == "--import") {
            if (!value(v)) return std::nullopt;
            o.imports.push_back(v);
        } else if (a == "--check-display") {
            o.checkDisplay = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
