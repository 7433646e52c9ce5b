// What starting a tune costs the frame that starts it, with the game's own clips:
//   SDL_AUDIODRIVER=dummy build/bench_audio
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/audio/MixerAudioDevice.h"
#include "platform/engine/Log.h"

namespace {

// The longest of the first plays of the game's three tunes on a freshly opened device.
// Argument 1: the plays come once the device's thread has decoded the folder, as in the game,
// where a tune first plays a screen or more after start. Argument 0: they come at once, while
// the thread is still decoding, so each play decodes its tune or waits for the thread to end it
// (the most any first play can cost; every first play cost a decoding when clips were decoded
// where they were played).
void BM_FirstPlayOfATune(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const bool ahead = state.range(0) == 1;
    engine::Log log(false);
    for (auto _ : state) {
        {
            audio::MixerAudioDevice device(log, std::string(DRESSUP_ASSETS_DIR) + "/sounds");
            if (!device.hasOutput()) {
                state.SkipWithError("no audio output");
                return;
            }
            const int voice = device.openVoice();
            device.decodeAhead();
            if (ahead) device.waitClipsDecoded();
            double longest = 0;
            for (const char* tune : {"menu_music.flac", "in_game.flac", "background2.flac"}) {
                const auto start = std::chrono::steady_clock::now();
                device.play(voice, tune, true, 1.0f);
                longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - start).count());
            }
            state.SetIterationTime(longest / 1000);
        }
    }
    state.counters["log_lines"] = static_cast<double>(log.size());
}
// Each run opens and closes the mixer, so the number of runs is fixed.
BENCHMARK(BM_FirstPlayOfATune)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("ahead")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
