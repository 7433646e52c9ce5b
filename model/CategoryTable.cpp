/*
 * Turns the JSON text of the category table into a checked CategoryTable, or into an error that
 * tells the first rule the text breaks. CategoryTable::parse reads the rows one by one through
 * readCategory, then the skin, and checks uniqueness over all of them before it reads the orders
 * and samples, which refer to categories by number. Errors come back as engine::Result or
 * engine::Status and are passed up at once, so a half-read table is not returned.
 * CategoryTable::game parses the built-in text once and keeps the result; the lookups at the end
 * only read it.
 */
#include "model/CategoryTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "model/CharacterKind.h"

// The text of assets/data/categories.json, built into the program (CategoryTableText.cpp.in).
extern const char* const kCategoryTableText;

namespace {

using json = nlohmann::json;

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Reads a member that must be a string of at least one character. An absent member, a number and
// "" all give the same error, and where puts the row in front of it, as in: category 3: "name" is
// missing or not a name.
engine::Result<std::string> text(const json& object, const char* member, const std::string& where) {
    const auto it = object.find(member);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        return engine::fail(where + ": " + inQuotes(member) + " is missing or not a name");
    return it->get<std::string>();
}

// Keeps three answers apart: true, false, and nothing when the member is absent or no boolean. The
// character button settings need the third one, which leaves the button as it is.
std::optional<bool> optionalFlag(const json& object, const char* member) {
    const auto it = object.find(member);
    if (it == object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// Absent or of another type counts as false, so 1 or "true" in the JSON does not switch a flag on.
bool flag(const json& object, const char* member) {
    const auto it = object.find(member);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Absent, of another type and "" all come out as an empty string, which is how Category marks a
// field it does not have.
std::string optionalText(const json& object, const char* member) {
    const auto it = object.find(member);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A field name the row must give.
engine::Result<std::string> requiredName(const json& object, const char* member, const std::string& where) {
    // optionalText folds the absent, wrongly typed and empty cases into one, so a single test
    // refuses all three.
    std::string name = optionalText(object, member);
    if (name.empty()) return engine::fail(where + ": " + inQuotes(member) + " is missing");
    return name;
}

// A group whose children are the pictures: a reset shows its first child, or none.
engine::Status readSwitchedLayer(const json& layer, Category& c, const std::string& where) {
    // An absent "reset" reads as an empty string and is refused as well, so past the test below
    // only the two known words are left.
    const std::string reset = optionalText(layer, "reset");
    if (reset != "hide" && reset != "firstPicture")
        return engine::fail(where + ": its layer's \"reset\" is none of the known ways");
    c.layer = Category::Layer::Switched;
    c.reset = reset == "hide" ? LayerReset::Hide : LayerReset::FirstPicture;
    return {};
}

// Picks the layer's kind by "choose": "background" and "switch" return early with kinds of their
// own, and any other word must be one of the ways to put a picture on a single layer. A layer that
// is not an object has no members to find, so it ends as an unknown "choose".
engine::Status readLayer(const json& layer, Category& c, const std::string& where) {
    const std::string choose = optionalText(layer, "choose");
    if (choose == "background") {
        auto objects = requiredName(layer, "objects", where);
        if (!objects) return engine::fail(objects.error());
        c.layer = Category::Layer::Backgrounds;
        c.backgrounds = *objects;
        return {};
    }
    if (choose == "switch") return readSwitchedLayer(layer, c, where);
    static const std::map<std::string, LayerChoice> kChoices{
        {"hideThenShow", LayerChoice::HideThenShow}, {"show", LayerChoice::Show}, {"keep", LayerChoice::Keep}};
    static const std::map<std::string, LayerReset> kResets{{"hide", LayerReset::Hide},
                                                           {"firstPicture", LayerReset::FirstPicture}};
    const auto chosen = kChoices.find(choose);
    // A missing "reset" looks up the empty string, which the map does not hold. So a Picture layer
    // must state its reset, although Category has a default for it.
    const auto reset = kResets.find(optionalText(layer, "reset"));
    if (chosen == kChoices.end()) return engine::fail(where + ": its layer's \"choose\" is none of the known ways");
    if (reset == kResets.end()) return engine::fail(where + ": its layer's \"reset\" is none of the known ways");
    // A layer without the editor's field names is one that a layer of the category's own stands
    // for; a row naming one of the two fields must name both.
    const bool named = !optionalText(layer, "object").empty() || !optionalText(layer, "pictures").empty();
    // With only "object" given, named is true and the read of "pictures" below fails. With neither
    // given, both become empty strings and the layer is accepted.
    auto object = named ? requiredName(layer, "object", where) : engine::Result<std::string>(std::string());
    if (!object) return engine::fail(object.error());
    auto pictures = named ? requiredName(layer, "pictures", where) : engine::Result<std::string>(std::string());
    if (!pictures) return engine::fail(pictures.error());
    c.layer = Category::Layer::Picture;
    c.layerObject = *object;
    c.layerPictures = *pictures;
    c.choose = chosen->second;
    c.reset = reset->second;
    return {};
}

// A lock must have its key, while the overlays field may be empty. The lock is built aside and set
// on the category only once the key has been read, so a category with a lock has a key that is not
// empty.
engine::Status readLock(const json& lock, Category& c, const std::string& where) {
    CategoryLock l;
    engine::Result<std::string> key = text(lock, "key", where + "'s lock");
    if (!key) return engine::fail(key.error());
    l.key = *key;
    l.overlays = optionalText(lock, "overlays");
    c.lock = std::move(l);
    return {};
}

// Reads one row into a Category and stops at the first thing wrong with it. It sees this row
// alone; what must hold between rows is left to checkUnique and readOrder.
engine::Result<Category> readCategory(const json& row) {
    // The number comes first because every later message names the category by it. The is_object
    // and contains tests must stay in front: indexing a const json is allowed only for a key that
    // exists.
    if (!row.is_object() || !row.contains("number") || !row["number"].is_number_integer())
        return engine::fail("a category has no number");
    Category c;
    c.number = row["number"].get<int>();
    const std::string where = "category " + std::to_string(c.number);
    if (c.number < 0) return engine::fail(where + ": numbers start at 0");
    engine::Result<std::string> name = text(row, "name", where);
    if (!name) return engine::fail(name.error());
    c.name = *name;
    engine::Result<std::string> code = text(row, "code", where);
    if (!code) return engine::fail(code.error());
    c.code = *code;
    c.option = optionalText(row, "option");
    c.colourCode = optionalText(row, "colourCode");
    c.colour = optionalText(row, "colour");
    // The check goes one way only: a colour field needs a colour code, but a code without a field
    // is accepted, since such a category keeps its colour under the code. It must follow the read
    // of colourCode, which hasColour looks at.
    if (!c.colour.empty() && !c.hasColour()) return engine::fail(where + ": it names a colour field but no \"colourCode\"");
    c.colourLast = flag(row, "colourLast");
    if (c.colourLast && !c.hasColour()) return engine::fail(where + ": \"colourLast\" without a colour");
    c.hiddenWithBoysBar = flag(row, "hiddenWithBoysBar");
    // Without this object both settings stay empty, and each of its two members may also be left
    // out by itself.
    if (const auto buttons = row.find("characterButtonActive"); buttons != row.end() && buttons->is_object()) {
        c.buttonOnCharacterOneOrThree = optionalFlag(*buttons, "oneOrThree");
        c.buttonOnOtherCharacter = optionalFlag(*buttons, "other");
    }
    // A row without "layer" keeps Layer::None. Once the member is there it must be valid: even
    // null is handed to readLayer and refused.
    if (const auto layer = row.find("layer"); layer != row.end())
        if (engine::Status read = readLayer(*layer, c, where); !read) return engine::fail(read.error());
    if (const auto lock = row.find("lock"); lock != row.end())
        if (engine::Status read = readLock(*lock, c, where); !read) return engine::fail(read.error());
    return c;
}

// An order: each number a category of the table, none twice, and exactly those that `belongs`
// picks.
template <class Belongs>
engine::Result<std::vector<int>> readOrder(const json& order, const std::string& name,
                                           const std::vector<Category>& categories, Belongs belongs) {
    // A "recordOrder" absent from the document arrives here as null and is refused by this test.
    if (!order.is_array()) return engine::fail(inQuotes(name) + " is not a list");
    std::vector<int> numbers;
    for (const json& entry : order) {
        if (!entry.is_number_integer()) return engine::fail(inQuotes(name) + " holds something other than a number");
        const int n = entry.get<int>();
        const auto c = std::find_if(categories.begin(), categories.end(), [&](const Category& c) { return c.number == n; });
        // Say categories 0, 1 and 2 exist and only 0 and 2 have locks. For a lock order, [2, 0]
        // passes, [2, 1] fails here because 1 has no lock, [2, 2] fails as a repeat and [2] fails
        // in the last loop, which finds 0 left out.
        if (c == categories.end() || !belongs(*c))
            return engine::fail(inQuotes(name) + " names category " + std::to_string(n) + ", which does not belong there");
        if (std::find(numbers.begin(), numbers.end(), n) != numbers.end())
            return engine::fail(inQuotes(name) + " names category " + std::to_string(n) + " twice");
        numbers.push_back(n);
    }
    // The loop above proves that the list holds nothing wrong; this one proves that nothing is
    // lacking. Together they make the order a rearrangement of exactly the categories that belong.
    for (const Category& c : categories)
        if (belongs(c) && std::find(numbers.begin(), numbers.end(), c.number) == numbers.end())
            return engine::fail(inQuotes(name) + " leaves out category " + std::to_string(c.number));
    return numbers;
}

// The samples: per kind a list of [category, option, colour code] steps, each category one of the
// table's.
engine::Result<std::map<std::string, std::vector<SampleStep>>> readSamples(const json& samples,
                                                                         const std::vector<Category>& categories) {
    std::map<std::string, std::vector<SampleStep>> out;
    if (!samples.is_object()) return engine::fail("\"samples\" is missing or not an object");
    // Both stored kinds must have a list, even an empty one. Members under other names are not
    // looked at.
    for (CharacterKind stored : kStoredKinds) {
        const std::string kind(kindWord(stored));
        const auto steps = samples.find(kind);
        if (steps == samples.end() || !steps->is_array())
            return engine::fail("\"samples\" has no list of steps for " + inQuotes(kind));
        for (const json& step : *steps) {
            // The size is tested before the elements are indexed, and || stops at the first
            // failure, so a short step never reaches step[2].
            if (!step.is_array() || step.size() != 3 || !step[0].is_number_integer() || !step[1].is_number_integer() ||
                !step[2].is_string())
                return engine::fail(std::string("a step of the ") + kind + " sample is not [category, option, colour]");
            const int n = step[0].get<int>();
            if (std::none_of(categories.begin(), categories.end(), [&](const Category& c) { return c.number == n; }))
                return engine::fail(std::string("the ") + kind + " sample names category " + std::to_string(n) +
                                    ", which the table has not");
            // The map entry comes into being with the first step. An empty list therefore leaves
            // no entry, and CategoryTable::sample answers it with its own empty list.
            out[kind].push_back({n, step[1].get<int>(), step[2].get<std::string>()});
        }
    }
    return out;
}

// Checks what must be unique over the whole table. Option codes, colour codes and the skin's code
// share one set, because all of them are field codes of the same record: with the skin on "S",
// neither an option nor a colour may use "S".
engine::Status checkUnique(const std::vector<Category>& categories, const std::string& skinCode) {
    std::set<int> numbers;
    std::set<std::string> codes{skinCode};
    std::set<std::string> lockKeys;
    int backgrounds = 0;
    for (const Category& c : categories) {
        const std::string where = "category " + std::to_string(c.number);
        if (!numbers.insert(c.number).second) return engine::fail(where + " is there twice");
        if (!codes.insert(c.code).second) return engine::fail(where + ": its code " + inQuotes(c.code) + " is taken");
        // A category without a colour is skipped; otherwise the second one would clash with the
        // first over the empty code.
        if (c.hasColour() && !codes.insert(c.colourCode).second)
            return engine::fail(where + ": its colour code " + inQuotes(c.colourCode) + " is taken");
        if (c.lock && !lockKeys.insert(c.lock->key).second)
            return engine::fail(where + ": its lock key " + inQuotes(c.lock->key) + " is taken");
        // The count goes up only for a Backgrounds layer, as && stops before it otherwise.
        // CategoryTable::backgrounds returns the first match and relies on there being no second.
        if (c.layer == Category::Layer::Backgrounds && ++backgrounds > 1)
            return engine::fail(where + ": only one category can hold the backgrounds");
    }
    return {};
}

}  // namespace

// Builds the table in a local and returns it only when every part has been read, so a caller gets
// either a whole table or an error.
engine::Result<CategoryTable> CategoryTable::parse(std::string_view source) {
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // which the next line turns into an ordinary error.
    const json document = json::parse(source.begin(), source.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return engine::fail("the category table is not JSON");
    const auto rows = document.find("categories");
    if (rows == document.end() || !rows->is_array() || rows->empty())
        return engine::fail("the category table lists no categories");

    CategoryTable table;
    for (const json& row : *rows) {
        engine::Result<Category> c = readCategory(row);
        if (!c) return engine::fail(c.error());
        table.categories_.push_back(std::move(*c));
    }
    const auto skinRow = document.find("skin");
    // A missing or wrongly typed "skin" becomes an empty object, so the read of its code below
    // reports the error and no separate case is needed.
    const json skin = skinRow != document.end() && skinRow->is_object() ? *skinRow : json::object();
    engine::Result<std::string> skinCode = text(skin, "code", "the skin");
    if (!skinCode) return engine::fail(skinCode.error());
    table.skinCode_ = *skinCode;
    auto skinField = requiredName(skin, "colour", "the skin");
    if (!skinField) return engine::fail(skinField.error());
    table.skin_ = *skinField;
    // This has to come before the orders: readOrder looks a category up by number and takes the
    // first match, which is clear only when numbers are unique.
    if (engine::Status unique = checkUnique(table.categories_, table.skinCode_); !unique)
        return engine::fail(unique.error());

    const auto every = [](const Category&) { return true; };
    const auto lockable = [](const Category& c) { return c.lock.has_value(); };
    auto record = readOrder(document.value("recordOrder", json()), "recordOrder", table.categories_, every);
    if (!record) return engine::fail(record.error());
    table.recordOrder_ = std::move(*record);
    const auto lockRow = document.find("lockOrders");
    const json locks = lockRow != document.end() && lockRow->is_object() ? *lockRow : json::object();
    // Unlike "recordOrder", a missing lock order counts as an empty list. That passes only when no
    // category has a lock; otherwise readOrder reports the first one left out.
    auto reset = readOrder(locks.value("reset", json::array()), "lockOrders.reset", table.categories_, lockable);
    if (!reset) return engine::fail(reset.error());
    table.lockResetOrder_ = std::move(*reset);
    auto apply = readOrder(locks.value("apply", json::array()), "lockOrders.apply", table.categories_, lockable);
    if (!apply) return engine::fail(apply.error());
    table.lockApplyOrder_ = std::move(*apply);
    auto samples = readSamples(document.value("samples", json()), table.categories_);
    if (!samples) return engine::fail(samples.error());
    table.samples_ = std::move(*samples);
    return table;
}

// The table is part of the program: one that does not read is a fault of the build, which a
// test of every build catches first.
const CategoryTable& CategoryTable::game() {
    // A function-local static is initialised once, on the first call, even when threads race for
    // it. Later calls return the same table, so pointers from its find stay good while the program
    // runs.
    static const CategoryTable table = [] {
        engine::Result<CategoryTable> read = parse(kCategoryTableText);
        if (!read) {
            std::fprintf(stderr, "the built-in category table is refused: %s\n", read.error().c_str());
            std::abort();
        }
        return std::move(*read);
    }();
    return table;
}

// Gives null for a number the table does not have. The pointer leads into categories_, so it must
// not outlive the table.
const Category* CategoryTable::find(int number) const {
    for (const Category& c : categories_)
        if (c.number == number) return &c;
    return nullptr;
}

// The result is a reference, so an unknown kind needs an object that outlives the call: the static
// empty list.
const std::vector<SampleStep>& CategoryTable::sample(const std::string& kind) const {
    static const std::vector<SampleStep> none;
    const auto it = samples_.find(kind);
    return it == samples_.end() ? none : it->second;
}

// Null when no category has a Backgrounds layer, which parse allows.
const Category* CategoryTable::backgrounds() const {
    for (const Category& c : categories_)
        if (c.layer == Category::Layer::Backgrounds) return &c;
    return nullptr;
}
