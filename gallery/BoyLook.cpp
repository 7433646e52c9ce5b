/*
 * Turns the shown and hidden pictures of a figure into a comma-separated text and back. parts()
 * fixes the order of the entries, and look(), ShowLook() and pictureCounts() all go through it, so
 * a position means the same object in each. save() and restore() build the same key from the Boy
 * kind word, the number and kCode, which ties the text written to the text read back.
 */
#include "gallery/BoyLook.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "gallery/CharacterRecord.h"
#include "model/CharacterKind.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Prefs.h"

namespace {

constexpr char kSeparator = ',';
constexpr const char* kNothingShown = "-";

std::vector<std::string_view> entries(std::string_view look) {
    std::vector<std::string_view> out;
    if (look.empty()) return out;
    // Each comma ends an entry, even an empty one: "2,,1" gives "2", "" and "1", so later entries
    // keep their layer.
    for (;;) {
        const auto comma = look.find(kSeparator);
        out.push_back(look.substr(0, comma));
        if (comma == std::string_view::npos) return out;
        look.remove_prefix(comma + 1);
    }
}

std::string shownPicture(const engine::GameObject& layer) {
    if (!layer.activeSelf()) return kNothingShown;
    if (layer.childCount() == 0) return "0";
    // The first active child stands for the layer, so two active ones are recorded as one; none
    // active reads like a hidden layer.
    for (std::size_t i = 0; i < layer.childCount(); ++i)
        if (layer.child(i)->activeSelf()) return std::to_string(i);
    return kNothingShown;
}

void showPicture(engine::GameObject& layer, std::string_view entry) {
    const bool none = entry == kNothingShown;
    std::size_t index = 0;
    if (!none) {
        const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), index);
        // The whole entry must be a number: "", "x" and "3x" leave the layer untouched.
        if (error != std::errc{} || end != entry.data() + entry.size()) return;
    }
    if (layer.childCount() == 0) {
        if (none || index == 0) layer.setActive(!none);
        return;
    }
    if (!none && index >= layer.childCount()) return;
    // A hidden layer is switched on before its child is chosen; for "-" the children go off while
    // the layer's own state stays.
    if (!none) layer.setActive(true);
    for (std::size_t i = 0; i < layer.childCount(); ++i) layer.child(i)->setActive(!none && i == index);
}

}  // namespace

void BoyLook::describe(engine::TypeBuilder<BoyLook>& t) {
    t.field("figure", &BoyLook::figure)
        .field("background", &BoyLook::background)
        .property("look", &BoyLook::look).method("ShowLook", &BoyLook::ShowLook);
}

std::vector<engine::GameObject*> BoyLook::parts() const {
    std::vector<engine::GameObject*> out;
    if (!figure) return out;
    for (std::size_t i = 0; i < figure->childCount(); ++i) out.push_back(figure->child(i));
    if (background) out.push_back(background.get());
    return out;
}

std::string BoyLook::look() const {
    std::string out;
    const std::vector<engine::GameObject*> all = parts();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i) out += kSeparator;
        out += shownPicture(*all[i]);
    }
    return out;
}

void BoyLook::ShowLook(const std::string& look) {
    const std::vector<std::string_view> shown = entries(look);
    const std::vector<engine::GameObject*> all = parts();
    for (std::size_t i = 0; i < shown.size() && i < all.size(); ++i) showPicture(*all[i], shown[i]);
}

std::vector<std::size_t> BoyLook::pictureCounts() const {
    std::vector<std::size_t> counts;
    // At least 1, because a part without children still accepts entry 0.
    for (const engine::GameObject* part : parts()) counts.push_back(std::max<std::size_t>(part->childCount(), 1));
    return counts;
}

void BoyLook::save(platform::PrefsBatch& batch, int number) const {
    batch.setString(CharacterRecord::key(std::string(kindWord(CharacterKind::Boy)), number, kCode), look());
}

void BoyLook::restore(platform::Prefs& prefs, int number) {
    const std::string key = CharacterRecord::key(std::string(kindWord(CharacterKind::Boy)), number, kCode);
    if (prefs.hasKey(key)) ShowLook(prefs.getString(key));
}
