/*
 * Starts the built game binary as a child process and checks what a caller sees of it: the exit
 * status, standard output, standard error and a file it leaves behind. dressup() makes a scratch
 * folder, runs one shell command in it, gathers the results into a RunResult and removes the
 * folder. The script tests first write their commands to a temporary file with script() and pass
 * its path on the command line, and a table of Cases pairs such scripts with the status and
 * message they must give. The other tests work through flags and environment variables.
 */
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct RunResult {
    // The exit code, or -1 when the shell could not be started or did not exit normally, so a
    // crash cannot pass for one of the codes 0, 1 and 2 the tests expect.
    int status;
    std::string out;  // standard output: only what the user asked for
    std::string err;  // standard error: log lines and messages
    // Holds the text of the `readBack` file; it stays empty when none was asked for or the file
    // could not be opened.
    std::string file;
};

// Reads until fread returns 0 and appends just the n bytes of each round, so zero bytes and a
// short last block come through unchanged. The caller keeps the stream and closes it, because a
// pipe needs pclose and a file fclose.
std::string slurp(FILE* f) {
    std::string text;
    std::array<char, 4096> buf;
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), f)) > 0;) text.append(buf.data(), n);
    return text;
}

// Runs the game binary headless against the test assets from a scratch folder, which holds its
// storage and whatever it writes; `env` goes before the command, and `readBack` names a file
// of the scratch folder to return.
RunResult dressup(const std::string& args, const std::string& env = "",
                  const std::string& readBack = "") {
    // mkdtemp and mkstemp write the unique name over the six X's, so the template has to be a
    // writable array and not a pointer to a literal.
    char tmpl[] = "/tmp/dressup-run-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // Order matters here. `env` follows DRESSUP_ASSETS, and the shell takes assignments from left
    // to right, so a test can name another assets folder. `args` follows --storage, so a test can
    // add a --storage of its own. After the cd, relative names such as picture.png or game.log
    // land in the scratch folder. The strings go to the shell unquoted, so a space or shell
    // character in them splits or changes the command.
    const std::string cmd = "cd " + dir + " && DRESSUP_ASSETS=" + DRESSUP_TEST_DATA + "/assets " +
                            env + " " + DRESSUP_BINARY + " --storage " + dir + " " + args + " 2>" +
                            dir + "/stderr.txt";
    RunResult r{-1, {}, {}, {}};
    // The pipe carries standard output alone. Standard error goes to a file, so the child cannot
    // block on a second full pipe while this end reads the first one. There is no time limit: a
    // game that does not end keeps the test waiting.
    if (FILE* p = popen(cmd.c_str(), "r")) {
        r.out = slurp(p);
        // pclose waits for the child and returns a wait status, not an exit code: exit code 2
        // arrives encoded and WEXITSTATUS takes it out. Once it has returned, the child has ended
        // and stderr.txt is complete.
        const int raw = pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    if (FILE* e = fopen((dir + "/stderr.txt").c_str(), "r")) {
        r.err = slurp(e);
        fclose(e);
    }
    if (!readBack.empty())
        if (FILE* f = fopen((dir + "/" + readBack).c_str(), "r")) {
            r.file = slurp(f);
            fclose(f);
        }
    // Both files have been copied into `r` by now; nothing the run wrote can be looked at
    // afterwards.
    std::filesystem::remove_all(dir);
    return r;
}

// Writes the text to a new file under /tmp and returns its path; the caller removes it. mkstemp
// creates the file to reserve the name, and the stream then opens it again by that name. The
// stream is a temporary that closes at the end of its statement, so the text is on disk before the
// path is returned.
std::string script(const std::string& text) {
    char tmpl[] = "/tmp/dressup-script-XXXXXX";
    const int fd = mkstemp(tmpl);
    close(fd);
    std::ofstream(tmpl) << text;
    return tmpl;
}

// One row of the table: a script and how the game must end on it. The rows use three statuses: 0
// for a script that ran through, 1 for an expectation that did not hold, and 2 for a script that
// cannot be carried out as written.
struct Case {
    const char* name;
    const char* script;
    int status;
    // FILE stands for the path of the temporary script, which is known only at run time. The text
    // may be just the start of a message.
    const char* output;  // text the output must contain
};
// Test listings show the case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Scripts : public ::testing::TestWithParam<Case> {};

// Runs one row. No --headless is given here, unlike in most flag tests below: the script drives
// the run and ends it.
TEST_P(Scripts, ExitWithTheRightStatusAndMessage) {
    const std::string file = script(GetParam().script);
    const RunResult r = dressup("--scene ScriptStage --script " + file);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    std::string want = GetParam().output;
    // Swaps the four letters of FILE for the real path. "FILE:2: unknown command 'jump'" becomes
    // something like "/tmp/dressup-script-a1B2c3:2: unknown command 'jump'". Only the first FILE
    // in a row is replaced.
    const auto at = want.find("FILE");
    if (at != std::string::npos) want.replace(at, 4, file);
    EXPECT_NE(r.err.find(want), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "messages go to standard error";
    std::remove(file.c_str());
}

// In the first row a limit of 3 cuts Annabel to Ann, and the line after quit would give status 2
// if it were read. The bounds are one day: 86400 seconds, or 86400 * 60 = 5184000 frames.
// 4294967299 is 2^32 + 3 and would wrap to 3 in 32 bits; 1e39 is above the largest float, about
// 3.4e38. On a screen 1080 wide the last column is 1079, so a tap at 1080 is already outside.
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
        Case{"tap beyond float", "tap 1e300 5\n", 2, "FILE:1: tap needs PATH or X Y"},
        // The runner says what it did not do.
        Case{"several instances for star", "expect * Image color 1,2,3\n", 2,
             "FILE:1: '*' matches 4 active Image; name the object by its path or tag"},
        Case{"no instance for star", "call * ScrollRect layout\n", 2, "FILE:1: no active ScrollRect"},
        Case{"show and hide an object", "call Canvas/Switch/Check GameObject SetActive true\n"
                                        "expect-active Canvas/Switch/Check true\n"
                                        "call Canvas/Switch/Check GameObject SetActive false\n"
                                        "expect-active Canvas/Switch/Check false\n", 0, ""},
        Case{"object method other than SetActive", "call Canvas/Switch GameObject Destroy\n", 2,
             "FILE:1: GameObject has only the method SetActive"},
        Case{"show-hide without a bool", "call Canvas/Switch GameObject SetActive 1\n", 2,
             "FILE:1: GameObject.SetActive takes true or false, got '1'"},
        // Line 1 meets a started scene: the toggle's start() has set its mark already.
        Case{"first command after the first frame", "call Canvas/Switch/Check GameObject SetActive true\n"
                                                    "frames 1\nexpect-active Canvas/Switch/Check true\n", 0, ""},
        // The tap shows the panel; its toggle has started before the next command hides the mark.
        Case{"command after a tap", "tap Canvas/Opener\nexpect-active Canvas/Panel true\n"
                                    "call Canvas/Panel/Mark GameObject SetActive false\n"
                                    "frames 1\nexpect-active Canvas/Panel/Mark false\n", 0, ""},
        Case{"tap outside the screen", "tap 1080 100\n", 2, "FILE:1: tap 1080 100 is outside the screen 1080x1920"},
        Case{"tap above the screen", "frames 1\ntap 10 -1\n", 2, "FILE:2: tap 10 -1 is outside the screen"},
        Case{"tap an object outside the screen", "tap Canvas/Away\n", 2,
             "FILE:1: tap Canvas/Away: its centre (540, 2460) is outside the screen 1080x1920"},
        Case{"expect a word for an int", "expect Canvas/Name InputField characterLimit twelve\n", 2,
             "FILE:1: InputField.characterLimit holds an int, and 'twelve' is not one"},
        Case{"expect a word for a bool", "expect Canvas/Switch Toggle isOn maybe\n", 2,
             "FILE:1: Toggle.isOn holds a bool, and 'maybe' is not one"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ within the suite: "failed expect-active" becomes failed_expect_active. A new row
        // whose name has other punctuation needs it replaced here too.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ' || c == '-') c = '_';
        return n;
    });

TEST(Flags, UnknownFlagPrintsUsageAndExits2) {
    const RunResult r = dressup("--fly");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown option --fly"), std::string::npos);
    EXPECT_NE(r.err.find("usage: dressup"), std::string::npos);
}

TEST(Output, LogLinesGoToStandardErrorAndTheLogFileAndStandardOutputHoldsWhatWasAsked) {
    // The script takes a screenshot under a relative name, so the picture goes into the scratch
    // folder and disappears with it.
    const std::string file = script("tap Canvas/Switch\nshot picture.png\n");
    const RunResult r = dressup("--scene ScriptStage --script " + file);
    std::remove(file.c_str());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wrote picture.png\n");

    // The scene does not exist, so the run ends by itself without --seconds. The refusal must
    // reach both places, and game.log is handed back through `readBack` before the folder is
    // removed.
    const RunResult refused = dressup("--headless --scene NoSuchScene --log game.log", "", "game.log");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("scene NoSuchScene refused: "), std::string::npos) << refused.err;
    EXPECT_NE(refused.file.find("scene NoSuchScene refused: "), std::string::npos) << refused.file;
}

// A log file that cannot be made says why, and the game plays on without it.
TEST(Output, ALogFileThatCannotBeOpenedSaysWhy) {
    const RunResult r = dressup("--headless --scene ScriptStage --seconds 0.1 --log /nonexistent-dir/game.log");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cannot open the log file /nonexistent-dir/game.log: No such file or directory"),
              std::string::npos)
        << r.err;
}

TEST(Output, ABrokenLayoutIsNamedWithItsLineOnStandardError) {
    char tmpl[] = "/tmp/dressup-assets-XXXXXX";
    const std::string assets = mkdtemp(tmpl);
    std::filesystem::create_directories(assets + "/layouts");
    // The third line of this text has a comma with no value after it, which is why the message
    // must say Broken.json:3.
    std::ofstream(assets + "/layouts/Broken.json") << "{\"objects\": [\n  {\"name\": \"A\",\n   \"size\": [1, }\n]}\n";
    // This DRESSUP_ASSETS comes after the one dressup() sets and replaces it, so the game looks
    // for its layouts in the folder made above.
    const RunResult r = dressup("--headless --scene Broken --seconds 1", "DRESSUP_ASSETS=" + assets);
    std::filesystem::remove_all(assets);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(assets + "/layouts/Broken.json:3: invalid JSON: syntax error"), std::string::npos)
        << r.err;
}

TEST(Output, NoSoundDeviceGivesOneLineAndNoDriverNoise) {
    // ALSA with a device that does not exist fails the way a machine without a sound card does.
    const RunResult r = dressup("--headless --scene ScriptStage --seconds 0.1",
                                "SDL_AUDIODRIVER=alsa AUDIODEV=nosuchdevice");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("the game runs silent"), std::string::npos) << r.err;
    // The ALSA library prints diagnostics of its own to standard error, starting with "ALSA lib";
    // none of them may reach the player.
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
}

TEST(Flags, MissingScriptAndBrokenSceneAreErrors) {
    // The script is read before the game starts: nothing is loaded, no window opens.
    const RunResult missing = dressup("--scene ScriptStage --script /nonexistent.script");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("dressup: /nonexistent.script: cannot read the script"), std::string::npos) << missing.err;
    // The word "loaded" in the log would mean that a scene had been brought in before the script
    // was found to be missing.
    EXPECT_EQ(missing.err.find("loaded"), std::string::npos) << missing.err;
    EXPECT_EQ(dressup("--headless --scene NoSuchScene --seconds 1").status, 2);
    const RunResult v = dressup("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.out.find("dressup "), std::string::npos);
}

// dressup() has already passed its scratch folder as --storage, so this test also needs the later
// of two --storage flags to win.
TEST(Flags, AStorageThatIsAFileStopsTheGameBeforeItStarts) {
    char tmpl[] = "/tmp/dressup-file-XXXXXX";
    const int fd = mkstemp(tmpl);
    close(fd);
    const std::string file = tmpl;
    const RunResult r = dressup("--headless --scene ScriptStage --seconds 1 --storage " + file);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("dressup: cannot create the storage folder " + file + ": Not a directory"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("loaded"), std::string::npos) << r.err;
    // The file must still be there as a regular file: a refusal may not remove or replace what the
    // user named.
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    std::remove(file.c_str());
}

// A DISPLAY that names no reachable display leaves SDL on its offscreen driver; the player is
// told that no window opens. Asked for headless, the game says nothing of it.
TEST(Flags, ADisplayThatCannotBeReachedRunsHeadlessAndSaysSo) {
    // SDL_VIDEODRIVER is overridden as well, so that a driver chosen in the environment of the
    // test run does not decide the outcome.
    const RunResult wrong = dressup("--scene ScriptStage --seconds 0.5", "DISPLAY=:4242 SDL_VIDEODRIVER=");
    EXPECT_EQ(wrong.status, 0) << wrong.err;
    EXPECT_NE(wrong.err.find("no display: running headless"), std::string::npos) << wrong.err;
    const RunResult none = dressup("--scene ScriptStage --seconds 0.5", "DISPLAY= WAYLAND_DISPLAY=");
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.err.find("no display: running headless"), std::string::npos) << none.err;
    const RunResult asked = dressup("--headless --scene ScriptStage --seconds 0.5", "DISPLAY=:4242");
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.err.find("no display"), std::string::npos) << asked.err;
}

// The run is ended by --seconds alone. If the flag had no effect, dressup() would go on reading
// and the test would hang instead of failing.
TEST(Flags, HeadlessRunStopsAfterTheGivenGameTime) {
    const RunResult r = dressup("--headless --scene ScriptStage --seconds 2");
    EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
