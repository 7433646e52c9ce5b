#include "platform/ads/AdNetworkSettings.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

namespace ads {

namespace {

using nlohmann::json;

// Each reader leaves `out` as it is when the key is absent and returns an error text for a bad
// value.
std::string readNumber(const json& j, const char* key, double& out, double min, double max) {
    if (!j.contains(key)) return {};
    const json& v = j[key];
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max)
        return std::string(key) + " must be a number from " + std::to_string(min) + " to " + std::to_string(max);
    out = v.get<double>();
    return {};
}

std::string readString(const json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return {};
    if (!j[key].is_string()) return std::string(key) + " must be a string";
    out = j[key].get<std::string>();
    return {};
}

std::string readStrings(const json& j, const char* key, std::vector<std::string>& out) {
    if (!j.contains(key)) return {};
    const json& v = j[key];
    if (!v.is_array()) return std::string(key) + " must be an array of strings";
    std::vector<std::string> values;
    for (const json& e : v) {
        if (!e.is_string()) return std::string(key) + " must be an array of strings";
        values.push_back(e.get<std::string>());
    }
    out = std::move(values);
    return {};
}

std::string unknownKey(const json& j, std::initializer_list<const char*> known) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) return "unknown key " + it.key();
    }
    return {};
}

std::string readNetwork(const json& j, NetworkSettings& out) {
    if (!j.is_object()) return "expected an object";
    std::string e;
    double seed = out.seed;
    if (!(e = readNumber(j, "fillRate", out.fillRate, 0, 1)).empty()) return e;
    if (!(e = readNumber(j, "loadSeconds", out.loadSeconds, 0, 3600)).empty()) return e;
    if (!(e = readString(j, "failureMessage", out.failureMessage)).empty()) return e;
    if (!(e = readNumber(j, "adSeconds", out.adSeconds, 0.1, 600)).empty()) return e;
    if (!(e = readNumber(j, "seed", seed, 0, 4294967295.0)).empty()) return e;
    out.seed = static_cast<unsigned>(seed);
    return {};
}

}  // namespace

std::optional<AdNetworkSettings> AdNetworkSettings::parse(const std::string& text, std::string& error) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    AdNetworkSettings s;
    std::string e = unknownKey(doc, {"childDirected", "pixelsPerPoint", "admob", "audienceNetwork", "videoNet"});
    if (e.empty() && doc.contains("childDirected")) {
        if (doc["childDirected"].is_boolean())
            s.childDirected = doc["childDirected"].get<bool>();
        else
            e = "childDirected must be true or false";
    }
    if (e.empty()) e = readNumber(doc, "pixelsPerPoint", s.pixelsPerPoint, 0.25, 16);
    for (auto [key, network] : {std::pair<const char*, NetworkSettings*>{"admob", &s.admob},
                                {"audienceNetwork", &s.audienceNetwork},
                                {"videoNet", &s.videoNet}}) {
        if (!e.empty() || !doc.contains(key)) continue;
        const json& j = doc[key];
        e = readNetwork(j, *network);
        if (e.empty() && network == &s.videoNet) {
            e = unknownKey(j, {"fillRate", "loadSeconds", "failureMessage", "adSeconds", "seed", "defaultPlacement",
                               "placements", "skippablePlacements"});
            if (e.empty()) e = readString(j, "defaultPlacement", s.videoNet.defaultPlacement);
            if (e.empty()) e = readStrings(j, "placements", s.videoNet.placements);
            if (e.empty()) e = readStrings(j, "skippablePlacements", s.videoNet.skippablePlacements);
        } else if (e.empty()) {
            e = unknownKey(j, {"fillRate", "loadSeconds", "failureMessage", "adSeconds", "seed"});
        }
        if (!e.empty()) e = std::string(key) + ": " + e;
    }
    if (!e.empty()) {
        error = e;
        return std::nullopt;
    }
    return s;
}

std::optional<AdNetworkSettings> AdNetworkSettings::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the file";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto settings = parse(text.str(), error);
    if (!settings) error = path + ": " + error;
    return settings;
}

}  // namespace ads
