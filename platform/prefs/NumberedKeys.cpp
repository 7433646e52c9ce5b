/*
 * Keeps, for each stem, an ordered set of the numbers that keys end in. Adding and removing both
 * go through split, so a key refused by one is ignored by the other, and the queries share one
 * lookup.
 */
#include "platform/prefs/NumberedKeys.h"

#include <charconv>
#include <iterator>
#include <system_error>

namespace platform {

std::optional<NumberedKeys::Split> NumberedKeys::split(std::string_view key) {
    std::size_t digitsAt = key.size();
    while (digitsAt > 0 && key[digitsAt - 1] >= '0' && key[digitsAt - 1] <= '9') --digitsAt;
    const std::string_view digits = key.substr(digitsAt);
    // A lone 0 counts, but "A07" is refused: it would share the entry 7 with "A7", and removing
    // either key would lose the other.
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // The stem is a view into the caller's key and must not outlive it.
    return Split{key.substr(0, digitsAt), number};
}

void NumberedKeys::add(std::string_view key) {
    const std::optional<Split> parts = split(key);
    if (!parts) return;
    auto it = byStem_.find(parts->stem);
    if (it == byStem_.end()) it = byStem_.emplace(std::string(parts->stem), std::set<int>{}).first;
    it->second.insert(parts->number);
}

void NumberedKeys::remove(std::string_view key) {
    const std::optional<Split> parts = split(key);
    if (!parts) return;
    const auto it = byStem_.find(parts->stem);
    if (it == byStem_.end()) return;
    it->second.erase(parts->number);
    // A stem in the map thus has at least one number.
    if (it->second.empty()) byStem_.erase(it);
}

const std::set<int>* NumberedKeys::numbersOf(std::string_view stem) const {
    const auto it = byStem_.find(stem);
    return it == byStem_.end() ? nullptr : &it->second;
}

std::vector<int> NumberedKeys::numbersAfter(std::string_view stem) const {
    const std::set<int>* numbers = numbersOf(stem);
    return numbers ? std::vector<int>(numbers->begin(), numbers->end()) : std::vector<int>{};
}

std::optional<int> NumberedKeys::highestAfter(std::string_view stem, int atMost) const {
    const std::set<int>* numbers = numbersOf(stem);
    if (!numbers) return std::nullopt;
    // With 3 and 8 stored, atMost 5 lands on 8 and steps back to 3; atMost 2 lands on 3, the
    // first, so there is no answer.
    auto above = numbers->upper_bound(atMost);
    if (above == numbers->begin()) return std::nullopt;
    return *std::prev(above);
}

}  // namespace platform
