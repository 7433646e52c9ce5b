/*
 * Derives from the category table the ordered store fields of a saved character and the steps that
 * replay it, builds the store keys, and puts a full or a deleted record into a caller's batch.
 * Fields and steps walk the same record order, so what is written and what is restored match by
 * code. The lists for the game's own table are built on first use and then shared. They point into
 * the table's strings, so a table must outlive the lists made from it. Nothing here commits; that
 * is left to the owner of the batch.
 */
#include "gallery/CharacterRecord.h"

#include <algorithm>

#include "editor/GameManager.h"
#include "editor/OutfitFields.h"
#include "model/CategoryTable.h"
#include "platform/prefs/Prefs.h"

std::vector<CharacterRecord::Field> CharacterRecord::fieldsOf(const CategoryTable& table) {
    std::vector<Field> fields;
    std::vector<Field> last;
    for (int number : table.recordOrder()) {
        const Category& c = *table.find(number);
        fields.push_back({c.code.c_str(), optionField(c), nullptr, c.number, false});
        // A colour marked colourLast is held back and added after the skin, so that the skin stays
        // the border layerFieldCount looks for.
        if (c.hasColour())
            (c.colourLast ? last : fields).push_back({c.colourCode.c_str(), nullptr, colourField(c), c.number, true});
    }
    fields.push_back({table.skinCode().c_str(), nullptr, skinField(table), -1, true});
    fields.insert(fields.end(), last.begin(), last.end());
    return fields;
}

const std::vector<CharacterRecord::Field>& CharacterRecord::fields() {
    static const std::vector<Field> table = fieldsOf(CategoryTable::game());
    return table;
}

// Counts the fields ahead of the first one with a negative category, which is the skin. With the
// game's 27 fields the skin is at index 25 and the background colour at 26, so the result is 25.
std::size_t CharacterRecord::layerFieldCount(const std::vector<Field>& fields) {
    const auto skin = std::find_if(fields.begin(), fields.end(), [](const Field& f) { return f.category < 0; });
    return static_cast<std::size_t>(skin - fields.begin());
}

std::vector<CharacterRecord::RestoreStep> CharacterRecord::restoreOrderOf(const CategoryTable& table) {
    std::vector<RestoreStep> steps;
    for (int number : table.recordOrder()) {
        const Category& c = *table.find(number);
        steps.push_back({c.code.c_str(), c.number, c.hasColour() && !c.colourLast ? c.colourCode.c_str() : nullptr,
                         optionField(c) ? 0 : -1});
    }
    return steps;
}

const std::vector<CharacterRecord::RestoreStep>& CharacterRecord::restoreOrder() {
    static const std::vector<RestoreStep> steps = restoreOrderOf(CategoryTable::game());
    return steps;
}

// An option without a declared member is looked up by its code; -1 means the outfit holds none.
int CharacterRecord::Field::optionIn(const GameManager& outfit) const {
    if (option) return outfit.*option;
    const auto it = outfit.moreOptions.find(code);
    return it == outfit.moreOptions.end() ? -1 : it->second;
}

std::string CharacterRecord::Field::colourIn(const GameManager& outfit) const {
    if (colour) return outfit.*colour;
    const auto it = outfit.moreColours.find(code);
    return it == outfit.moreColours.end() ? std::string(GameManager::kUntinted) : it->second;
}

void CharacterRecord::Field::set(GameManager& outfit, int value) const {
    if (option)
        outfit.*option = value;
    else
        outfit.moreOptions[code] = value;
}

void CharacterRecord::Field::set(GameManager& outfit, const std::string& value) const {
    if (colour)
        outfit.*colour = value;
    else
        outfit.moreColours[code] = value;
}


std::string CharacterRecord::key(const std::string& kind, int number, const std::string& code) {
    return kind + std::to_string(number) + code;
}

// The number comes last here, unlike in key, so the store can find a kind's numbers by the prefix
// alone.
std::string CharacterRecord::pathKey(const std::string& kind, int number) {
    return pathPrefix(kind) + std::to_string(number);
}

std::string CharacterRecord::pathPrefix(const std::string& kind) { return kind + "Path"; }

std::string CharacterRecord::counterKey(const std::string& kind) { return kind + "Num"; }

engine::Result<int> CharacterRecord::counter(platform::Prefs& prefs, const std::string& kind) {
    const std::string key = counterKey(kind);
    const int value = prefs.getInt(key);
    // Zero passes although it is no valid record number: it is the counter of a kind with nothing
    // allocated. 2147483647 fails, as raising it by one would overflow.
    if (value < 0 || value > kMaxNumber)
        return engine::fail("\"" + key + "\" holds " + std::to_string(value) + ", outside 0 to " +
                            std::to_string(kMaxNumber));
    return value;
}

std::vector<int> CharacterRecord::numbersWithPath(platform::Prefs& prefs, const std::string& kind) {
    std::vector<int> numbers = prefs.numbersAfter(pathPrefix(kind));
    std::erase_if(numbers, [](int number) { return !validNumber(number); });
    return numbers;
}

std::optional<int> CharacterRecord::highestWithPath(platform::Prefs& prefs, const std::string& kind) {
    const std::optional<int> highest = prefs.highestNumberAfter(pathPrefix(kind), kMaxNumber);
    if (highest && validNumber(*highest)) return highest;
    return std::nullopt;
}

void CharacterRecord::write(platform::PrefsBatch& batch, const std::string& kind, int number, const GameManager& outfit,
                            const std::vector<Field>& fields) {
    for (const Field& field : fields) {
        const std::string k = key(kind, number, field.code);
        if (field.holdsColour)
            batch.setString(k, field.colourIn(outfit));
        else
            batch.setInt(k, field.optionIn(outfit));
    }
}

// The -1 goes over the layers' colour codes as well as their options, and a restore skips a layer
// whose option is negative. The counter is not touched, so the number is not handed back.
void CharacterRecord::writeDeleted(platform::PrefsBatch& batch, const std::string& kind, int number,
                                   const std::vector<Field>& fields) {
    for (std::size_t i = 0; i < layerFieldCount(fields); ++i) batch.setInt(key(kind, number, fields[i].code), -1);
    batch.erase(pathKey(kind, number));
}
