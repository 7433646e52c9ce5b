#include "platform/ads/AdNetworkSettings.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

namespace ads {

namespace {

using engine::fail;
using engine::Result;
using engine::Status;
using nlohmann::json;

// Each reader leaves `out` as it is when the key is absent and fails on a bad value.
Status readNumber(const json& j, const char* key, double& out, double min, double max) {
    if (!j.contains(key)) return {};
    const json& v = j[key];
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max)
        return fail(std::string(key) + " must be a number from " + std::to_string(min) + " to " + std::to_string(max));
    out = v.get<double>();
    return {};
}

Status readString(const json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return {};
    if (!j[key].is_string()) return fail(std::string(key) + " must be a string");
    out = j[key].get<std::string>();
    return {};
}

Status readStrings(const json& j, const char* key, std::vector<std::string>& out) {
    if (!j.contains(key)) return {};
    const json& v = j[key];
    if (!v.is_array()) return fail(std::string(key) + " must be an array of strings");
    std::vector<std::string> values;
    for (const json& e : v) {
        if (!e.is_string()) return fail(std::string(key) + " must be an array of strings");
        values.push_back(e.get<std::string>());
    }
    out = std::move(values);
    return {};
}

Status unknownKey(const json& j, std::initializer_list<const char*> known) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) return fail("unknown key " + it.key());
    }
    return {};
}

Status readNetwork(const json& j, NetworkSettings& out) {
    if (!j.is_object()) return fail("expected an object");
    double seed = out.seed;
    if (Status s = readNumber(j, "fillRate", out.fillRate, 0, 1); !s) return s;
    if (Status s = readNumber(j, "loadSeconds", out.loadSeconds, 0, 3600); !s) return s;
    if (Status s = readString(j, "failureMessage", out.failureMessage); !s) return s;
    if (Status s = readNumber(j, "adSeconds", out.adSeconds, 0.1, 600); !s) return s;
    if (Status s = readNumber(j, "seed", seed, 0, 4294967295.0); !s) return s;
    out.seed = static_cast<unsigned>(seed);
    return {};
}

// The keys of one network, and those VideoNet adds.
Status readNetworkOf(const json& doc, const char* key, NetworkSettings& out) {
    if (!doc.contains(key)) return {};
    const json& j = doc[key];
    if (Status s = readNetwork(j, out); !s) return s;
    return unknownKey(j, {"fillRate", "loadSeconds", "failureMessage", "adSeconds", "seed"});
}

Status readVideoNet(const json& doc, VideoNetSettings& out) {
    if (!doc.contains("videoNet")) return {};
    const json& j = doc["videoNet"];
    if (Status s = readNetwork(j, out); !s) return s;
    if (Status s = unknownKey(j, {"fillRate", "loadSeconds", "failureMessage", "adSeconds", "seed", "defaultPlacement",
                                  "placements", "skippablePlacements"});
        !s)
        return s;
    if (Status s = readString(j, "defaultPlacement", out.defaultPlacement); !s) return s;
    if (Status s = readStrings(j, "placements", out.placements); !s) return s;
    return readStrings(j, "skippablePlacements", out.skippablePlacements);
}

Status under(const char* key, Status read) {
    if (read) return read;
    return fail(std::string(key) + ": " + read.error());
}

}  // namespace

Result<AdNetworkSettings> AdNetworkSettings::parse(const std::string& text) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    AdNetworkSettings s;
    if (Status known = unknownKey(doc, {"childDirected", "pixelsPerPoint", "admob", "audienceNetwork", "videoNet"}); !known)
        return fail(known.error());
    if (doc.contains("childDirected")) {
        if (!doc["childDirected"].is_boolean()) return fail("childDirected must be true or false");
        s.childDirected = doc["childDirected"].get<bool>();
    }
    if (Status read = readNumber(doc, "pixelsPerPoint", s.pixelsPerPoint, 0.25, 16); !read) return fail(read.error());
    for (Status read : {under("admob", readNetworkOf(doc, "admob", s.admob)),
                        under("audienceNetwork", readNetworkOf(doc, "audienceNetwork", s.audienceNetwork)),
                        under("videoNet", readVideoNet(doc, s.videoNet))})
        if (!read) return fail(read.error());
    return s;
}

Result<AdNetworkSettings> AdNetworkSettings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return fail(path + ": cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    auto settings = parse(text.str());
    if (!settings) return fail(path + ": " + settings.error());
    return settings;
}

}  // namespace ads
