#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "gallery/CharacterImport.h"
#include "tests/gallery/ChunkFiles.h"

// A short fuzz run of the reader of pictures brought in from outside: mutated files from a seed
// corpus (pictures that carry a girl and a boy, a picture without the chunk) go through the
// whole reading, the PNG, its chunk and the values. Half of the mutations change the chunk's
// text and mend its checksum, so they reach the text's parser instead of stopping at the
// checksum. Nothing may crash or trip the sanitizers, and whatever is accepted must be within
// the limits and come back whole when written again.
//
// DRESSUP_FUZZ_RUNS sets the number of files (3000 by default), DRESSUP_FUZZ_SEED the seed; the
// run also stops after DRESSUP_FUZZ_SECONDS of real time (120 by default), so it stays bounded on
// a slow machine.

namespace {

long fromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

std::vector<std::string> seedCorpus() {
    CarriedCharacter boy = chunkfiles::girlAnna();
    boy.kind = "Boy";
    boy.look = "2,1,0";
    boy.name = "Bob";
    return {chunkfiles::carrying(chunkfiles::girlAnna()), chunkfiles::carrying(boy), chunkfiles::picture({})};
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    std::string mutate(std::string file) {
        const int rounds = 1 + pick(3);
        for (int i = 0; i < rounds; ++i) file = pick(2) ? mutateText(std::move(file)) : mutateBytes(std::move(file));
        return file;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::size_t at(const std::string& s) { return s.empty() ? 0 : static_cast<std::size_t>(pick(static_cast<int>(s.size()))); }

    char interestingByte() {
        static const char bytes[] = {'0', '9', '-', '"', '{', '}', '[', ']', ',', ':', '\\', '\0', '\x7f', '\xff', 'e'};
        return pick(2) ? bytes[pick(sizeof bytes)] : static_cast<char>(pick(256));
    }

    std::string mutateBytes(std::string file) {
        if (file.empty()) return file;
        switch (pick(5)) {
        case 0: file[at(file)] = static_cast<char>(pick(256)); break;
        case 1: file.erase(at(file), 1 + pick(16)); break;
        case 2: file.insert(at(file), std::string(1 + pick(8), interestingByte())); break;
        case 3: file.resize(at(file)); break;
        default: {  // a chunk length replaced
            const char* type = pick(2) ? "iTXt" : "IDAT";
            if (chunkfiles::chunkAt(file, type) != std::string::npos) {
                const std::uint32_t lengths[] = {0, 1, 0x7fffffff, 0xffffffff, 4096, 4097, 65536};
                file = chunkfiles::setLength(file, type, lengths[pick(7)]);
            }
        }
        }
        return file;
    }

    // Changes the text inside the character's chunk and writes its checksum again.
    std::string mutateText(std::string file) {
        const std::size_t chunk = chunkfiles::chunkAt(file, "iTXt");
        if (chunk == std::string::npos || chunk + 12 > file.size()) return mutateBytes(std::move(file));
        const std::uint32_t length = static_cast<unsigned char>(file[chunk]) << 24 |
                                     static_cast<unsigned char>(file[chunk + 1]) << 16 |
                                     static_cast<unsigned char>(file[chunk + 2]) << 8 |
                                     static_cast<unsigned char>(file[chunk + 3]);
        if (chunk + 12 + length > file.size()) return mutateBytes(std::move(file));
        std::string data = file.substr(chunk + 8, length);
        switch (pick(4)) {
        case 0: if (!data.empty()) data[at(data)] = interestingByte(); break;
        case 1: if (!data.empty()) data.erase(at(data), 1 + pick(6)); break;
        case 2: data.insert(at(data), std::string(1 + pick(3), interestingByte())); break;
        default: {
            static const char* pieces[] = {"-1", "99999999999", "\"255255255\"", "null", "[]", "{}", "1e9", "\"\\u0000\"",
                                           "\"Girl\"", "\"Boy\"", "2", "\"version\":2"};
            data.insert(at(data), pieces[pick(12)]);
        }
        }
        std::string rebuilt = file.substr(0, chunk);
        const std::uint32_t n = static_cast<std::uint32_t>(data.size());
        for (int shift = 24; shift >= 0; shift -= 8) rebuilt += static_cast<char>(n >> shift & 0xff);
        rebuilt += "iTXt" + data + "0000";
        chunkfiles::fixChecksum(rebuilt, chunk);
        return rebuilt + file.substr(chunk + 12 + length);
    }

    std::mt19937 random_;
};

TEST(ChunkFuzz, MutatedPicturesAreReadOrRefusedAndNeverBreakTheReader) {
    const long runs = fromEnvironment("DRESSUP_FUZZ_RUNS", 3000);
    const unsigned seed = static_cast<unsigned>(fromEnvironment("DRESSUP_FUZZ_SEED", 20));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(fromEnvironment("DRESSUP_FUZZ_SECONDS", 120));
    const std::vector<std::string> corpus = seedCorpus();
    const CharacterLimits limits = chunkfiles::limits();
    Mutator mutator(seed);
    long tried = 0, accepted = 0;
    for (; tried < runs && std::chrono::steady_clock::now() < until; ++tried) {
        const std::string file = mutator.mutate(corpus[static_cast<std::size_t>(tried) % corpus.size()]);
        engine::Result<CarriedCharacter> read = CharacterImport::read(file, limits);
        if (!read) {
            ASSERT_FALSE(read.error().empty()) << "run " << tried << " of seed " << seed;
            continue;
        }
        ++accepted;
        ASSERT_TRUE(CharacterChunk::check(*read, limits)) << "run " << tried << " of seed " << seed;
        engine::Result<CarriedCharacter> again = CharacterChunk::decode(CharacterChunk::encode(*read));
        ASSERT_TRUE(again) << again.error();
        ASSERT_EQ(*again, *read) << "run " << tried << " of seed " << seed;
    }
    std::printf("chunk fuzz: %ld files from seed %u, %ld read as characters\n", tried, seed, accepted);
    EXPECT_GT(tried, 0);
}

}  // namespace
