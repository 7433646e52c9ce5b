// Test labels: threaded
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "tests/platform/audio/TempSoundsFolder.h"

namespace {

// The library needs an open mixer; the dummy driver gives one without sound hardware.
class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The mixer-format length of a clip, as the mixer itself decodes it.
    std::uint32_t decodedLength(const std::string& name) const {
        Mix_Chunk* chunk = Mix_LoadWAV((sounds.path() + "/" + name).c_str());
        const std::uint32_t length = chunk ? chunk->alen : 0;
        Mix_FreeChunk(chunk);
        return length;
    }

    audiotest::TempSoundsFolder sounds;
};

TEST_F(ClipLibraryTest, TheFolderIsDecodedAheadAndEachClipHandedOverWhole) {
    sounds.writeTone("tone.wav", 0.5);
    sounds.writeTone("tune.wav", 20.0);
    std::filesystem::create_directory(sounds.path() + "/more");
    sounds.writeTone("more/deep.wav", 1.0);
    sounds.writeBytes("noise.wav", "this is not a sound file");
    const std::vector<std::string> good = {"tone.wav", "tune.wav", "more/deep.wav"};

    audio::ClipLibrary library(sounds.path());
    library.decodeAhead();
    library.waitDecodedAhead();
    for (const std::string& name : good) {
        SCOPED_TRACE(name);
        audio::ClipLibrary::Clip clip = library.take(name);
        ASSERT_NE(clip.chunk, nullptr) << clip.error;
        EXPECT_EQ(clip.chunk->alen, decodedLength(name));
        EXPECT_EQ(clip.error, "");
    }
    audio::ClipLibrary::Clip bad = library.take("noise.wav");
    EXPECT_EQ(bad.chunk, nullptr);
    EXPECT_NE(bad.error, "") << "the reason comes from the thread that decoded it";
    EXPECT_EQ(library.decodedByCaller(), 0u) << "nothing of the folder was decoded on the caller";

    // A clip that came after the folder was read is decoded when it is asked for.
    sounds.writeTone("late.wav", 0.5);
    audio::ClipLibrary::Clip late = library.take("late.wav");
    ASSERT_NE(late.chunk, nullptr) << late.error;
    EXPECT_EQ(late.chunk->alen, decodedLength("late.wav"));
    EXPECT_EQ(library.decodedByCaller(), 1u);
    EXPECT_EQ(library.take("missing.wav").chunk, nullptr);
}

// Clips asked for while the thread is still at work: each comes whole, whether the caller
// decoded it, waited for the thread or found it done; and closing with clips still queued
// frees what was decoded (the sanitizer runs check for leaks).
TEST_F(ClipLibraryTest, ClipsAskedForAtOnceOrLeftQueuedAreHandledWhereverTheyAre) {
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i) {
        names.push_back("clip" + std::to_string(i) + ".wav");
        sounds.writeTone(names.back(), 2.0);
    }
    const std::uint32_t length = decodedLength(names.front());
    {
        audio::ClipLibrary library(sounds.path());
        library.decodeAhead();
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            audio::ClipLibrary::Clip clip = library.take(*it);
            ASSERT_NE(clip.chunk, nullptr) << *it << ": " << clip.error;
            EXPECT_EQ(clip.chunk->alen, length) << *it;
        }
    }
    for (int run = 0; run < 3; ++run) {
        audio::ClipLibrary library(sounds.path());
        library.decodeAhead();
        audio::ClipLibrary::Clip first = library.take(names.front());
        EXPECT_NE(first.chunk, nullptr);
    }
}

}  // namespace
