#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// An index of the stored keys that end in a number: for each stem (the key without its last
// run of digits), the numbers stored after it. "GirlPath12" is number 12 after "GirlPath"; a
// run with a leading zero ("GirlPath012") or past INT_MAX is no number, so such a key is not
// indexed. Kept up to date key by key as the store changes, so that "which numbers" and "the
// highest number" cost what they answer, never a walk of every key: a store of thousands of
// saved records holds 28 keys for each.
class NumberedKeys {
public:
    void add(std::string_view key);
    void remove(std::string_view key);
    void clear() { byStem_.clear(); }

    // The numbers after `stem`, ascending.
    std::vector<int> numbersAfter(std::string_view stem) const;
    // The highest number after `stem` that is at most `atMost`; nothing when there is none.
    std::optional<int> highestAfter(std::string_view stem, int atMost) const;

    // The key split into stem and number; nothing when it does not end in a number.
    struct Split {
        std::string_view stem;
        int number;
    };
    static std::optional<Split> split(std::string_view key);

private:
    struct StemHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const std::set<int>* numbersOf(std::string_view stem) const;

    std::unordered_map<std::string, std::set<int>, StemHash, std::equal_to<>> byStem_;
};

}  // namespace platform
