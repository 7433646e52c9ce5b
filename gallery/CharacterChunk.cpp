/*
 * Writes a character as JSON text for a picture's text chunk and reads it back. ofOutfit()
 * collects the values from the editor, encode() and pngText() turn them into a bounded chunk, and
 * decode() parses one under strict rules of form. decode() settles only shape and types; check()
 * then holds the values against the limits of the game, so a character from a file needs both, in
 * that order. Values and record fields are linked by position alone: values[i] belongs to
 * fields[i], so one field list has to serve throughout.
 */
#include "gallery/CharacterChunk.h"

#include <charconv>
#include <limits>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>

#include "editor/GameManager.h"
#include "model/CharacterKind.h"

namespace {

using json = nlohmann::json;

constexpr const char* kFormat = "DressUp character";
constexpr std::size_t kColourLength = 9;
constexpr const char* kNothingShown = "-";

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool isKind(const std::string& kind) { return storedKind(kind).has_value(); }

// Nine characters in three groups, each 0 to 255: "110043002" reads as 110, 43 and 2, while
// "256000000" fails on its first group. A group must be digits to its end, so "1a0" is refused
// too.
bool isColourCode(const std::string& code) {
    if (code.size() != kColourLength) return false;
    for (std::size_t group = 0; group < kColourLength; group += 3) {
        int value = 0;
        const char* begin = code.data() + group;
        const auto [end, error] = std::from_chars(begin, begin + 3, value);
        if (error != std::errc{} || end != begin + 3 || value < 0 || value > 255) return false;
    }
    return true;
}

engine::Result<std::string> textMember(const json& object, const char* member) {
    const auto it = object.find(member);
    if (it == object.end() || !it->is_string()) return engine::fail(std::string("its \"") + member + "\" is not text");
    return it->get<std::string>();
}

engine::Result<CarriedCharacter::Value> fieldValue(const json& record, const CharacterRecord::Field& field) {
    const auto it = record.find(field.code);
    if (it == record.end()) return engine::fail("its record has no field " + inQuotes(field.code));
    if (field.holdsColour) {
        // Only the type is settled here; whether the text is a colour code is left to check().
        if (!it->is_string()) return engine::fail("its field " + inQuotes(field.code) + " is not a colour code");
        return CarriedCharacter::Value(it->get<std::string>());
    }
    if (!it->is_number_integer()) return engine::fail("its field " + inQuotes(field.code) + " is not an option number");
    const auto number = it->get<std::int64_t>();
    // The value is held in 64 bits until this test, so that 3000000000 is refused rather than
    // narrowed to a different int.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return engine::fail("its field " + inQuotes(field.code) + " is not an option number");
    return CarriedCharacter::Value(static_cast<int>(number));
}

engine::Status readRecord(const json& document, const std::vector<CharacterRecord::Field>& fields,
                          CarriedCharacter& into) {
    const auto record = document.find("record");
    if (record == document.end() || !record->is_object()) return engine::fail("it holds no record");
    std::size_t expected = 0;
    // A field of an added category counts only when the record has it; other fields count whether
    // present or not. With 5 such other fields and 1 of 2 added ones present, the record must have
    // 6 members.
    for (const CharacterRecord::Field& field : fields)
        if (!field.ofAddedCategory() || record->contains(field.code)) ++expected;
    // A matching size is not enough: a missing field and an unknown one cancel out, and
    // fieldValue() then reports the missing one.
    if (record->size() != expected)
        return engine::fail("its record holds " + std::to_string(record->size()) + " fields, not " +
                            std::to_string(expected));
    into.values.clear();
    for (const CharacterRecord::Field& field : fields) {
        if (field.ofAddedCategory() && !record->contains(field.code)) {
            // The placeholder keeps the values in step with the fields; leaving it out would shift
            // each later value to the wrong code.
            into.values.push_back(field.holdsColour ? CarriedCharacter::Value(std::string(GameManager::kUntinted))
                                                    : CarriedCharacter::Value(-1));
            continue;
        }
        engine::Result<CarriedCharacter::Value> value = fieldValue(*record, field);
        if (!value) return engine::fail(value.error());
        into.values.push_back(std::move(*value));
    }
    return {};
}

// Walks the entries beside the layers. With layerPictures {3, 1}, "2,0" and "-" pass, "3" is
// refused because pictures count from 0, and "0,0,0" names a layer too many. Fewer entries than
// layers are accepted.
engine::Status checkLook(const std::string& look, const std::vector<std::size_t>& layerPictures) {
    if (look.empty()) return {};
    std::size_t layer = 0;
    std::string_view rest = look;
    for (;; ++layer) {
        const std::string_view entry = rest.substr(0, rest.find(','));
        if (layer >= layerPictures.size())
            return engine::fail("its look names more layers than the boy's figure has (" +
                                std::to_string(layerPictures.size()) + ")");
        if (entry != kNothingShown) {
            std::size_t picture = 0;
            const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), picture);
            if (entry.empty() || error != std::errc{} || end != entry.data() + entry.size() ||
                picture >= layerPictures[layer])
                return engine::fail("its look shows picture " + inQuotes(entry) + " on layer " + std::to_string(layer) +
                                    ", which has " + std::to_string(layerPictures[layer]));
        }
        // No comma is left when the entry is all of the rest. After a trailing comma the rest is
        // empty but still taken as an entry, so "2," is refused.
        if (entry.size() == rest.size()) return {};
        rest.remove_prefix(entry.size() + 1);
    }
}

// The game writes the chunk as bare JSON text. A byte order mark before it or NULs after it
// (which the JSON reader passes over) mean another writer, or a damaged one: the text is refused
// rather than read as something it may not be.
engine::Status plainJson(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) return engine::fail("its character chunk begins with a byte order mark");
    if (text.find('\0') != std::string_view::npos) return engine::fail("its character chunk holds a NUL byte");
    return {};
}

// A parse callback that notes a member named twice in one object (the reader would keep the
// last silently: which of two values a file means is not for the game to guess).
json::parser_callback_t keyWatch(bool& repeated) {
    // The callback is a copyable function object, so the stack of open objects is shared to stay
    // one across copies. The flag is held by reference and must outlive the parse.
    auto seen = std::make_shared<std::vector<std::set<std::string>>>();
    return [seen, &repeated](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) seen->emplace_back();
        if (event == json::parse_event_t::object_end && !seen->empty()) seen->pop_back();
        // Names are compared only within the innermost open object, so a "name" in the document
        // and a "name" in its record would not clash.
        if (event == json::parse_event_t::key && !seen->empty() && !seen->back().insert(parsed.get<std::string>()).second)
            repeated = true;
        // True keeps the parsed element; the callback only watches and filters nothing out.
        return true;
    };
}

}  // namespace

CarriedCharacter CarriedCharacter::ofOutfit(const std::string& kind, const GameManager& outfit, std::string look,
                                            std::string name) {
    CarriedCharacter c;
    c.kind = kind;
    for (const CharacterRecord::Field& field : CharacterRecord::fields()) {
        if (field.holdsColour)
            c.values.emplace_back(field.colourIn(outfit));
        else
            c.values.emplace_back(field.optionIn(outfit));
    }
    c.look = std::move(look);
    c.name = std::move(name);
    return c;
}

std::string CharacterChunk::encode(const CarriedCharacter& character) {
    json record = json::object();
    const std::vector<CharacterRecord::Field>& fields = CharacterRecord::fields();
    // Stops at the shorter list, so a character with too few values yields a record that lacks the
    // last fields.
    for (std::size_t i = 0; i < fields.size() && i < character.values.size(); ++i)
        std::visit([&](const auto& v) { record[fields[i].code] = v; }, character.values[i]);
    json document = {{"format", kFormat}, {"version", kVersion}, {"kind", character.kind},
                     {"name", character.name}, {"record", record}, {"look", character.look}};
    // Invalid UTF-8 in a name is written as U+FFFD rather than refused: the picture still
    // carries its character.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::vector<render::PngText> CharacterChunk::pngText(const CarriedCharacter& character) {
    std::string text = encode(character);
    // Measured after encoding, since JSON escapes can make the text longer than the name and look
    // it holds; a text of exactly kMaxBytes still fits, as in decode().
    if (text.size() > kMaxBytes) return {};
    return {render::PngText{kKeyword, std::move(text)}};
}

engine::Result<CarriedCharacter> CharacterChunk::decode(std::string_view text,
                                                        const std::vector<CharacterRecord::Field>& fields) {
    if (text.size() > kMaxBytes)
        return engine::fail("its character chunk holds " + std::to_string(text.size()) + " bytes, beyond the limit of " +
                            std::to_string(kMaxBytes));
    if (engine::Status plain = plainJson(text); !plain) return engine::fail(plain.error());
    bool repeated = false;
    // The last argument turns exceptions off: broken text gives a discarded value, which is tested
    // below.
    const json document = json::parse(text.begin(), text.end(), keyWatch(repeated), false);
    if (repeated) return engine::fail("its character chunk names a member twice");
    if (document.is_discarded() || !document.is_object()) return engine::fail("its character chunk is damaged");
    const auto format = document.find("format");
    if (format == document.end() || *format != kFormat) return engine::fail("its character chunk is of another form");
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer())
        return engine::fail("its character chunk has no version");
    if (*version != kVersion)
        return engine::fail("its character chunk is of version " + version->dump() + "; this game reads version " +
                            std::to_string(kVersion));

    CarriedCharacter c;
    engine::Result<std::string> kind = textMember(document, "kind");
    if (!kind) return engine::fail(kind.error());
    if (!isKind(*kind))
        return engine::fail("its kind " + inQuotes(*kind) + " is neither " + inQuotes(kindWord(CharacterKind::Girl)) +
                            " nor " + inQuotes(kindWord(CharacterKind::Boy)));
    c.kind = std::move(*kind);
    engine::Result<std::string> name = textMember(document, "name");
    if (!name) return engine::fail(name.error());
    c.name = std::move(*name);
    engine::Result<std::string> look = textMember(document, "look");
    if (!look) return engine::fail(look.error());
    c.look = std::move(*look);
    if (engine::Status record = readRecord(document, fields, c); !record) return engine::fail(record.error());
    return c;
}

engine::Status CharacterChunk::check(const CarriedCharacter& character, const CharacterLimits& limits,
                                     const std::vector<CharacterRecord::Field>& fields) {
    // Equal sizes come first because the loop below indexes the values by field.
    if (character.values.size() != fields.size())
        return engine::fail("it carries " + std::to_string(character.values.size()) + " record fields, not " +
                            std::to_string(fields.size()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const char* code = fields[i].code;
        if (const int* option = std::get_if<int>(&character.values[i])) {
            // A category below 0 or past the list gets a count of 0, which leaves -1 as the one
            // accepted option; a count of 5 accepts -1 to 4.
            const int category = fields[i].category;
            const int count = category >= 0 && static_cast<std::size_t>(category) < limits.optionCount.size()
                                  ? limits.optionCount[static_cast<std::size_t>(category)]
                                  : 0;
            if (*option < -1 || *option >= count)
                return engine::fail("its field " + inQuotes(code) + " holds option " + std::to_string(*option) +
                                    ", outside -1 to " + std::to_string(count - 1));
        } else if (!isColourCode(std::get<std::string>(character.values[i]))) {
            // The type held in the variant picks the test, so a value that is not an int is
            // certain to be a string here.
            return engine::fail("its field " + inQuotes(code) + " holds " + inQuotes(std::get<std::string>(character.values[i])) +
                                ", which is not a colour code");
        }
    }
    // This has to precede the layer check, which would accept a girl's look whenever it fitted the
    // boy's figure.
    if (storedKind(character.kind) == CharacterKind::Girl && !character.look.empty()) return engine::fail("a girl's picture carries a boy's look");
    return checkLook(character.look, limits.boyLayerPictures);
}
