#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/TempDir.h"

namespace audiotest {

// A sounds folder of the test's own making, removed at the end, so the device tests do not
// depend on the game's assets.
class TempSoundsFolder : public testsupport::TempDir {
public:
    // A 16-bit mono PCM WAV of a sine tone, long enough to be still sounding when checked.
    void writeTone(const std::string& name, double seconds = 5.0) const {
        constexpr std::uint32_t kRate = 22050;
        const auto samples = static_cast<std::uint32_t>(seconds * kRate);
        std::ofstream out(path() + "/" + name, std::ios::binary | std::ios::trunc);
        auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + samples * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(kRate);
        u32(kRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(samples * 2);
        for (std::uint32_t i = 0; i < samples; ++i)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(
                8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / kRate))));
    }

    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(path() + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
    }
};

}  // namespace audiotest
