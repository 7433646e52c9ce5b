#include "gallery/CharacterRecord.h"

#include "editor/GameManager.h"
#include <algorithm>
#include <charconv>

#include "platform/prefs/Prefs.h"

const std::array<CharacterRecord::Field, CharacterRecord::kFieldCount>& CharacterRecord::fields() {
    using G = GameManager;
    static const std::array<Field, kFieldCount> table{{
        {"P", &G::OptionNumPent, nullptr},
        {"PC", nullptr, &G::OptionNumPentC},
        {"S", &G::OptionNumShirt, nullptr},
        {"SC", nullptr, &G::OptionNumShirtC},
        {"H", &G::OptionNumHairs, nullptr},
        {"HC", nullptr, &G::OptionNumHairsC},
        {"SH", &G::OptionNumShoes, nullptr},
        {"SHC", nullptr, &G::OptionNumShoesC},
        {"E", &G::OptionNumEyes, nullptr},
        {"EC", nullptr, &G::OptionNumEyesC},
        {"G", &G::OptionNumGlasses, nullptr},
        {"GC", nullptr, &G::OptionNumGlassesC},
        {"BR", &G::OptionNumBrows, nullptr},
        {"N", &G::OptionNumNose, nullptr},
        {"B", &G::OptionNumBody, nullptr},
        {"M", &G::OptionNumMouth, nullptr},
        {"BC", &G::OptionNumBack, nullptr},
        {"SCAR", &G::OptionNumScarf, nullptr},
        {"SCARC", nullptr, &G::OptionNumScarfC},
        {"WINGS", &G::OptionNumWings, nullptr},
        {"WINGSC", nullptr, &G::OptionNumWingsC},
        {"ACCS", &G::OptionNumAccess, nullptr},
        {"ACCSC", nullptr, &G::OptionNumAccessC},
        {"GLO", &G::OptionNumGloves, nullptr},
        {"GLOC", nullptr, &G::OptionNumGlovesC},
        {kSkinCode, nullptr, &G::BaseColor},
        {kBackgroundColourCode, nullptr, &G::BackGroundColor},
    }};
    return table;
}

const std::array<CharacterRecord::RestoreStep, 15>& CharacterRecord::restoreOrder() {
    static const std::array<RestoreStep, 15> steps{{
        {"P", 1, "PC"},
        {"S", 2, "SC"},
        {"H", 4, "HC"},
        {"SH", 3, "SHC"},
        {"E", 5, "EC"},
        {"G", 10, "GC"},
        {"BR", 7, nullptr},
        {"N", 9, nullptr},
        {"B", 0, nullptr},
        {"M", 8, nullptr},
        {"BC", 6, nullptr},
        {"SCAR", 11, "SCARC"},
        {"WINGS", 12, "WINGSC"},
        {"ACCS", 13, "ACCSC"},
        {"GLO", 14, "GLOC"},
    }};
    return steps;
}

std::string CharacterRecord::kindWord(int character) { return character == 1 ? "Girl" : "Boy"; }

std::string CharacterRecord::key(const std::string& kind, int number, const std::string& code) {
    return kind + std::to_string(number) + code;
}

std::string CharacterRecord::pathKey(const std::string& kind, int number) {
    return pathPrefix(kind) + std::to_string(number);
}

std::string CharacterRecord::pathPrefix(const std::string& kind) { return kind + "Path"; }

std::string CharacterRecord::counterKey(const std::string& kind) { return kind + "Num"; }

engine::Result<int> CharacterRecord::counter(platform::Prefs& prefs, const std::string& kind) {
    const std::string key = counterKey(kind);
    const int value = prefs.getInt(key);
    if (value < 0 || value > kMaxNumber)
        return engine::fail("\"" + key + "\" holds " + std::to_string(value) + ", outside 0 to " +
                            std::to_string(kMaxNumber));
    return value;
}

std::vector<int> CharacterRecord::numbersWithPath(platform::Prefs& prefs, const std::string& kind) {
    const std::string prefix = pathPrefix(kind);
    std::vector<int> numbers;
    for (const std::string& key : prefs.keysStartingWith(prefix)) {
        const std::string_view digits = std::string_view(key).substr(prefix.size());
        int number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Plain decimal only, as the keys are written: "GirlPath07" is no path key of 7.
        if (error == std::errc{} && end == digits.data() + digits.size() && validNumber(number) &&
            std::to_string(number) == digits)
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void CharacterRecord::write(platform::PrefsBatch& batch, const std::string& kind, int number, const GameManager& outfit) {
    for (const Field& field : fields()) {
        const std::string k = key(kind, number, field.code);
        if (field.option)
            batch.setInt(k, outfit.*field.option);
        else
            batch.setString(k, outfit.*field.colour);
    }
}

void CharacterRecord::writeDeleted(platform::PrefsBatch& batch, const std::string& kind, int number) {
    for (std::size_t i = 0; i < kLayerFieldCount; ++i) batch.setInt(key(kind, number, fields()[i].code), -1);
    batch.erase(pathKey(kind, number));
}
