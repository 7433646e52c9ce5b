#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct RunResult {
    int status;
    std::string out;
};

// Runs the game binary headless against the test assets, with its output and errors joined.
RunResult dressup(const std::string& args) {
    char tmpl[] = "/tmp/dressup-run-XXXXXX";
    const std::string storage = mkdtemp(tmpl);
    const std::string cmd = std::string("DRESSUP_ASSETS=") + DRESSUP_TEST_DATA + "/assets " +
                            DRESSUP_BINARY + " --storage " + storage + " " + args + " 2>&1";
    RunResult r{-1, {}};
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
        const int raw = pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::filesystem::remove_all(storage);
    return r;
}

std::string script(const std::string& text) {
    char tmpl[] = "/tmp/dressup-script-XXXXXX";
    const int fd = mkstemp(tmpl);
    close(fd);
    std::ofstream(tmpl) << text;
    return tmpl;
}

struct Case {
    const char* name;
    const char* script;
    int status;
    const char* output;  // text the output must contain
};

class Scripts : public ::testing::TestWithParam<Case> {};

TEST_P(Scripts, ExitWithTheRightStatusAndMessage) {
    const std::string file = script(GetParam().script);
    const RunResult r = dressup("--scene ScriptStage --script " + file);
    EXPECT_EQ(r.status, GetParam().status) << r.out;
    std::string want = GetParam().output;
    const auto at = want.find("FILE");
    if (at != std::string::npos) want.replace(at, 4, file);
    EXPECT_NE(r.out.find(want), std::string::npos) << r.out;
    std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Scripts,
    ::testing::Values(
        Case{"passes", "# a comment\n\nwait 0.5\nframes 2\n"
                       "call Canvas/Switch Toggle setIsOn true\nexpect Canvas/Switch Toggle isOn true\n"
                       "expect-active Canvas/Switch/Check true\nexpect-active @CanvasTag true\n"
                       "set * InputField characterLimit 3\ncall * InputField setText Annabel\n"
                       "expect Canvas/Name InputField text Ann\nexpect Canvas/Name/Label Text text Ann\n"
                       "quit\nthis line is never read\n",
             0, ""},
        Case{"failed expectation", "frames 1\nexpect Canvas/Switch Toggle isOn true\n", 1,
             "FILE:2: Toggle.isOn: expected true, saw false"},
        Case{"failed expect-active", "expect-active Canvas/Switch/Check true\n", 1, "FILE:1: Canvas/Switch/Check is hidden"},
        Case{"failed expect-log", "expect-log no such line\n", 1, "FILE:1: no log line contains 'no such line'"},
        Case{"unknown command", "frames 1\njump high\n", 2, "FILE:2: unknown command 'jump'"},
        Case{"unknown path", "call Canvas/Nope Toggle setIsOn true\n", 2, "FILE:1: no object at Canvas/Nope"},
        Case{"unknown method", "call Canvas/Switch Toggle Explode\n", 2, "FILE:1: Toggle has no method Explode"},
        Case{"bad argument", "call Canvas/Switch Toggle setIsOn maybe\n", 2, "FILE:1: Toggle.setIsOn takes bool"},
        Case{"bad wait", "wait soon\n", 2, "FILE:1: wait needs a number"},
        Case{"unknown field", "set Canvas/Switch Toggle colour 3\n", 2, "FILE:1: Toggle has no field colour"},
        // Numbers no command can mean are script errors, never rounded or cast out of range.
        Case{"wait forever", "wait inf\n", 2, "FILE:1: wait needs a number of seconds from 0 to 86400, got 'inf'"},
        Case{"wait nan", "frames 1\nwait nan\n", 2, "FILE:2: wait needs a number of seconds"},
        Case{"wait beyond a day", "wait 1e300\n", 2, "FILE:1: wait needs a number of seconds"},
        Case{"frames beyond a day", "frames 1e19\n", 2, "FILE:1: frames needs a whole number from 0 to 5184000, got '1e19'"},
        Case{"frames beyond 64 bits", "frames 100000000000000000000\n", 2, "FILE:1: frames needs a whole number"},
        Case{"frames in part", "frames 2.5\n", 2, "FILE:1: frames needs a whole number"},
        Case{"set float to inf", "set Canvas/Bar Scrollbar value inf\n", 2, "FILE:1: Scrollbar.value cannot be set to 'inf'"},
        Case{"set float to nan", "set Canvas/Bar Scrollbar value nan\n", 2, "FILE:1: Scrollbar.value cannot be set to 'nan'"},
        Case{"set float beyond float", "set Canvas/Bar Scrollbar value 1e39\n", 2, "FILE:1: Scrollbar.value cannot be set"},
        Case{"set int beyond 32 bits", "set Canvas/Name/Label Text fontSize 4294967299\n", 2,
             "FILE:1: Text.fontSize cannot be set to '4294967299'"},
        Case{"set colour from inf", "set Canvas/Switch Image color inf,0,0\n", 2, "FILE:1: Image.color cannot be set"},
        Case{"set colour beyond int", "set Canvas/Switch Image color 1e30,0,0\n", 2, "FILE:1: Image.color cannot be set"},
        Case{"tap beyond float", "tap 1e300 5\n", 2, "FILE:1: tap needs PATH or X Y"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ' || c == '-') c = '_';
        return n;
    });

TEST(Flags, UnknownFlagPrintsUsageAndExits2) {
    const RunResult r = dressup("--fly");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("unknown option --fly"), std::string::npos);
    EXPECT_NE(r.out.find("usage: dressup"), std::string::npos);
}

TEST(Flags, MissingScriptAndBrokenSceneAreErrors) {
    EXPECT_EQ(dressup("--scene ScriptStage --script /nonexistent.script").status, 2);
    EXPECT_EQ(dressup("--headless --scene NoSuchScene --seconds 1").status, 2);
    const RunResult v = dressup("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.out.find("dressup "), std::string::npos);
}

TEST(Flags, HeadlessRunStopsAfterTheGivenGameTime) {
    const RunResult r = dressup("--headless --scene ScriptStage --seconds 2");
    EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
