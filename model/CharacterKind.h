#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The kind of the character being edited. CanvasController::character holds it as its number,
// an int, because layouts, buttons and scripts set it by name (StartNewGame 1, expect ...
// character 2); code compares it through kindOf, never by the bare number.
enum class CharacterKind : int {
    Girl = 1,
    Boy = 2,
    // The third figure, which the character buttons can choose (button 2); its pictures and
    // records are stored as the boy's.
    Third = 3,
};

constexpr CharacterKind kindOf(int character) { return static_cast<CharacterKind>(character); }
constexpr int numberOf(CharacterKind kind) { return static_cast<int>(kind); }

// The kinds records, picture files and samples are stored under, and the word each is stored as:
// "Girl" for the girl and "Boy" for every other kind. Stored keys and file names hold these
// words, so they never change.
inline constexpr std::array<CharacterKind, 2> kStoredKinds = {CharacterKind::Girl, CharacterKind::Boy};

constexpr std::string_view kindWord(CharacterKind kind) { return kind == CharacterKind::Girl ? "Girl" : "Boy"; }
inline std::string kindWordOf(int character) { return std::string(kindWord(kindOf(character))); }

// The stored kind a word names, or nothing for a word that is neither.
constexpr std::optional<CharacterKind> storedKind(std::string_view word) {
    for (CharacterKind kind : kStoredKinds)
        if (word == kindWord(kind)) return kind;
    return std::nullopt;
}
