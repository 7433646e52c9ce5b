#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/Png.h"

// The scripts a newcomer runs from the README, run as they are.
namespace {

namespace fs = std::filesystem;

struct Ran {
    int status;
    std::string output;  // standard output and standard error
};

Ran shell(const std::string& command) {
    Ran r{-1, {}};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.output.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::string scratch() {
    char tmpl[] = "/tmp/dressup-tools-XXXXXX";
    return mkdtemp(tmpl);
}

const std::string kSource = DRESSUP_SOURCE_DIR;

void executable(const std::string& file, const std::string& text) {
    std::ofstream(file) << text;
    chmod(file.c_str(), 0755);
}

// scripts/run builds the default build (build/) before it plays: it is run only from the tests
// of that build, where the game is built already. With no display, or one named that cannot be
// reached, it says why, plays the demo headless and ends.
TEST(RunScript, WithoutADisplayTheDemoPlaysFromAFreshStorageEveryTime) {
    if (fs::path(DRESSUP_BINARY) != fs::path(kSource + "/build/dressup"))
        GTEST_SKIP() << "scripts/run builds build/, and these tests are of another build";
    struct Case {
        const char* environment;
        const char* why;
    };
    for (const Case c : {Case{"-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY", "DISPLAY and WAYLAND_DISPLAY are not set"},
                         Case{"-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4041", "DISPLAY=:4041 cannot be reached"}}) {
        SCOPED_TRACE(c.environment);
        const std::string out = scratch();
        const std::string command =
            std::string("env ") + c.environment + " DRESSUP_DEMO_OUT=" + out + " " + kSource + "/scripts/run";
        // The demo taps the tutorial, which a storage that has seen it no longer shows.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            const Ran r = shell(command);
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_NE(r.output.find(std::string("run: no window can be shown: ") + c.why), std::string::npos)
                << r.output;
            EXPECT_NE(r.output.find(out + "/demo-finished.png\n"), std::string::npos) << r.output;
            EXPECT_EQ(r.output.find("Was Clicked."), std::string::npos) << "the log goes to demo.log";
        }
        EXPECT_FALSE(fs::exists(out + "/storage"));
        fs::remove_all(out);
    }
}

// The game answers whether a window can be shown, on standard output, and a run that falls back
// to headless with nothing to drive it says so instead of looking hung.
TEST(RunScript, TheGameSaysWhyNoWindowCanBeShown) {
    const Ran check = shell("env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4041 " + std::string(DRESSUP_BINARY) +
                            " --check-display");
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.output, "no window can be shown: DISPLAY=:4041 cannot be reached\n");
    const std::string dir = scratch();
    const Ran run = shell("env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4041 " + std::string(DRESSUP_BINARY) + " --storage " +
                          dir + " --scene Main --seconds 0.1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("no display: running headless"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The README's picture can be shot again as its script says, and the one in the tree is what
// the game shows now (a rendering difference of a step or two in a channel aside).
TEST(PictureScript, ShootsTheReadmePictureAsTheTreeHoldsIt) {
    const std::string dir = scratch();
    fs::create_directories(dir + "/docs");
    const Ran r = shell("cd " + dir + " && " + DRESSUP_BINARY + " --size 360x640 --storage " + dir +
                        "/storage --script " + kSource + "/docs/picture.script --probe-url http://127.0.0.1:9/" +
                        " --ad-settings " + kSource + "/tests/data/ads/quiet.json");
    EXPECT_EQ(r.status, 0) << r.output;
    engine::Texture shot, kept;
    ASSERT_TRUE(render::decodePng(fileBytes(dir + "/docs/dressup.png"), shot)) << r.output;
    ASSERT_TRUE(render::decodePng(fileBytes(kSource + "/docs/dressup.png"), kept));
    ASSERT_EQ(std::pair(shot.width, shot.height), std::pair(kept.width, kept.height));
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(int(shot.rgba[i + c]) - int(kept.rgba[i + c])) > 2) {
                ++differing;
                break;
            }
    EXPECT_LE(differing, shot.rgba.size() / 4 / 1000)
        << "docs/dressup.png is out of date: shoot it again as docs/picture.script says";
    fs::remove_all(dir);
}

// A user who is not root and has no sudo is told how to run it as root, and nothing is
// installed. The commands it uses are stand-ins here: `id` says user 1000, `dpkg-query` finds
// nothing installed, and there is no sudo.
TEST(SetupScript, WithoutRootAndWithoutSudoSaysHowToRunItAsRoot) {
    const std::string dir = scratch();
    fs::create_directories(dir + "/bin");
    for (const char* tool : {"grep", "realpath"}) {
        const std::string found = shell(std::string("command -v ") + tool).output;
        fs::create_symlink(found.substr(0, found.find('\n')), dir + "/bin/" + tool);
    }
    executable(dir + "/bin/id", "#!/bin/sh\necho 1000\n");
    executable(dir + "/bin/dpkg-query", "#!/bin/sh\nexit 1\n");
    executable(dir + "/bin/apt-get", "#!/bin/sh\ntouch " + dir + "/apt-get-ran\nexit 1\n");
    const Ran r = shell("PATH=" + dir + "/bin /bin/bash " + kSource + "/scripts/setup");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("setup: missing Debian packages: build-essential cmake"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("sudo is not installed; run as root:\n  su -c '" + kSource + "/scripts/setup'"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(dir + "/apt-get-ran"));
    fs::remove_all(dir);
}

// A second scripts/web while the first still serves meets its port taken: the server says so
// and how to choose another, with no Python traceback.
TEST(ServeScript, APortInUseEndsWithAMessageInsteadOfATraceback) {
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(taken, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    ASSERT_EQ(getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));
    const std::string dir = scratch();

    const Ran r = shell("python3 " + kSource + "/web/serve.py --host 127.0.0.1 --port " + port + " " + dir);
    close(taken);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("web: cannot serve at http://127.0.0.1:" + port +
                            "/: Address already in use; another server may be running there (--port chooses another "
                            "port)"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Traceback"), std::string::npos) << r.output;
    fs::remove_all(dir);
}

// A benchmark name mistyped runs nothing, so scripts/bench says so and fails instead of ending
// as if it had measured.
TEST(BenchScript, ANameThatIsNoBenchmarkIsRefusedWithTheNamesThereAre) {
    if (fs::path(DRESSUP_BINARY) != fs::path(kSource + "/build/dressup"))
        GTEST_SKIP() << "scripts/bench builds build/, and these tests are of another build";
    const Ran r = shell(kSource + "/scripts/bench bench_prfes");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("bench: no benchmark named bench_prfes; there are: bench_ads "), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("== bench_"), std::string::npos) << r.output;
}

// A kill count that is no number would run no kill and pass: the long save crash run refuses it
// before it builds anything.
TEST(SaveCrashScript, ACountThatIsNoNumberIsRefused) {
    for (const char* count : {"abc", "0", "-5", "10k"}) {
        SCOPED_TRACE(count);
        const Ran r = shell(kSource + "/bench/save_crash.sh " + count + " /nonexistent-build");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(std::string("save_crash: KILLS is a number of kills above 0, not '") + count + "'"),
                  std::string::npos)
            << r.output;
    }
}

// The memory benchmark's figures come from /usr/bin/time; a run that gives none, or a game that
// fails, fails the benchmark instead of printing zeros.
TEST(HeadlessRssScript, ARunWithoutFiguresFailsTheBenchmark) {
    const Ran failed = shell(kSource + "/bench/headless_rss.sh /bin/false");
    EXPECT_NE(failed.status, 0) << failed.output;
    EXPECT_NE(failed.output.find("headless_rss: /bin/false (rep 1) gave no figures (exit status 1)"), std::string::npos)
        << failed.output;
    EXPECT_EQ(failed.output.find("max_rss_mb"), std::string::npos) << failed.output;

    const Ran missing = shell(kSource + "/bench/headless_rss.sh /nonexistent/dressup");
    EXPECT_NE(missing.status, 0) << missing.output;
    EXPECT_NE(missing.output.find("cannot run /nonexistent/dressup"), std::string::npos) << missing.output;

    // A program that runs and ends well gives its three lines of figures.
    const Ran measured = shell(kSource + "/bench/headless_rss.sh /bin/true");
    EXPECT_EQ(measured.status, 0) << measured.output;
    for (const char* rep : {"rep 1  max_rss_mb=", "rep 2  max_rss_mb=", "rep 3  max_rss_mb="})
        EXPECT_NE(measured.output.find(rep), std::string::npos) << measured.output;
}

// A picture run that stops half way (here: the table asks for a drawing that is not there, or
// gives a layer no tile region) leaves the folder's pictures as they were, and nothing of its
// own beside them: the run writes into a fresh folder that replaces the old pictures only once
// it has made them all.
TEST(PictureTool, ARunThatFailsLeavesThePicturesItHadBefore) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    };
    const Case cases[] = {
        {"a layer nothing draws",
         [](nlohmann::json& t) { t["categories"][4]["figures"]["girl"] = "layers/nothing"; }},
        {"a layer without a tile region", [](nlohmann::json& t) { t["categories"][4].erase("tileRegion"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = scratch();
        nlohmann::json table = nlohmann::json::parse(std::ifstream(kSource + "/assets/data/categories.json"));
        ASSERT_EQ(table["categories"][4]["name"], "hair");
        c.spoil(table);
        std::ofstream(dir + "/table.json") << table.dump();
        fs::create_directories(dir + "/pictures/layers");
        std::ofstream(dir + "/pictures/layers/hair_0.png") << "old picture";
        std::ofstream(dir + "/pictures/manifest.json") << "old manifest";
        const Ran r = shell("DRESSUP_CATEGORIES=" + dir + "/table.json python3 " + kSource +
                            "/assets/tools/make_pictures.py --out " + dir + "/pictures");
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_EQ(fileBytes(dir + "/pictures/layers/hair_0.png"), "old picture");
        EXPECT_EQ(fileBytes(dir + "/pictures/manifest.json"), "old manifest");
        std::vector<std::string> entries;
        for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e.path().filename());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"pictures", "table.json"}));
        fs::remove_all(dir);
    }
}

}  // namespace
