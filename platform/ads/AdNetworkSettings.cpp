/*
 * Turns JSON text into settings for the simulated networks and refuses keys it does not know. load
 * reads the file and hands its text to parse, which starts from an object already filled with each
 * network's defaults and overwrites just what the text names. The readers return a Status and the
 * first failure ends the parse, so a caller gets either complete settings or an error. On the way
 * out the message gains the network's key, where one is concerned, and then the path.
 */
#include "platform/ads/AdNetworkSettings.h"

#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ads/SimulatedNetworkKind.h"

namespace ads {

namespace {

using engine::fail;
using engine::Result;
using engine::Status;
using nlohmann::json;

// Each reader leaves `out` as it is when the key is absent and fails on a bad value.
Status readNumber(const json& j, const char* key, double& out, double min, double max) {
    // The test must come first: operator[] on a const json has undefined behaviour for a missing
    // key.
    if (!j.contains(key)) return {};
    const json& v = j[key];
    // Both bounds are allowed. to_string prints six decimals, so a fillRate of 1.5 is answered
    // with "fillRate must be a number from 0.000000 to 1.000000".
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
    // Collected apart, so a bad element halfway leaves `out` untouched. A list in the file
    // replaces the default one and is not added to it; an empty array empties it.
    std::vector<std::string> values;
    for (const json& e : v) {
        if (!e.is_string()) return fail(std::string(key) + " must be an array of strings");
        values.push_back(e.get<std::string>());
    }
    out = std::move(values);
    return {};
}

// `j` must already be known to be an object, since key() throws on the elements of an array.
Status unknownKey(const json& j, const std::vector<std::string_view>& known) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found = found || it.key() == k;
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
    // Read as a double, which holds every 32-bit integer exactly, and cast after the range check,
    // because converting an out-of-range double to unsigned is undefined. A fraction is cut off:
    // 2.9 becomes 2.
    if (Status s = readNumber(j, "seed", seed, 0, 4294967295.0); !s) return s;
    out.seed = static_cast<unsigned>(seed);
    return {};
}

Status readPlacements(const json& j, NetworkSettings& out) {
    if (Status s = readString(j, "defaultPlacement", out.defaultPlacement); !s) return s;
    if (Status s = readStrings(j, "placements", out.placements); !s) return s;
    return readStrings(j, "skippablePlacements", out.skippablePlacements);
}

// The object of one network, when the file has it.
Status readNetworkOf(const json& doc, const SimulatedNetworkKind& kind, NetworkSettings& out) {
    const auto found = doc.find(std::string(kind.key));
    if (found == doc.end()) return {};
    const json& j = *found;
    if (Status s = readNetwork(j, out); !s) return s;
    std::vector<std::string_view> known{"fillRate", "loadSeconds", "failureMessage", "adSeconds", "seed"};
    // For a network that does not name placements, these keys are reported as unknown instead of
    // being ignored.
    if (kind.namesPlacements) known.insert(known.end(), {"defaultPlacement", "placements", "skippablePlacements"});
    if (Status s = unknownKey(j, known); !s) return s;
    return kind.namesPlacements ? readPlacements(j, out) : Status{};
}

}  // namespace

AdNetworkSettings::AdNetworkSettings() {
    for (const SimulatedNetworkKind& kind : simulatedNetworkKinds()) networks.emplace(kind.key, kind.defaults);
}

NetworkSettings& AdNetworkSettings::network(std::string_view key) {
    const auto found = networks.find(key);
    if (found == networks.end()) throw std::out_of_range("no ad network " + std::string(key));
    return found->second;
}

const NetworkSettings& AdNetworkSettings::network(std::string_view key) const {
    return const_cast<AdNetworkSettings&>(*this).network(key);
}

Result<AdNetworkSettings> AdNetworkSettings::parse(const std::string& text) {
    // The false turns exceptions off: malformed text gives a discarded value, tested on the next
    // line.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    AdNetworkSettings s;
    std::vector<std::string_view> known{"childDirected", "pixelsPerPoint"};
    for (const SimulatedNetworkKind& kind : simulatedNetworkKinds()) known.push_back(kind.key);
    if (Status read = unknownKey(doc, known); !read) return fail(read.error());
    if (doc.contains("childDirected")) {
        if (!doc["childDirected"].is_boolean()) return fail("childDirected must be true or false");
        s.childDirected = doc["childDirected"].get<bool>();
    }
    if (Status read = readNumber(doc, "pixelsPerPoint", s.pixelsPerPoint, 0.25, 16); !read) return fail(read.error());
    for (const SimulatedNetworkKind& kind : simulatedNetworkKinds())
        if (Status read = readNetworkOf(doc, kind, s.network(kind.key)); !read)
            return fail(std::string(kind.key) + ": " + read.error());
    return s;
}

Result<AdNetworkSettings> AdNetworkSettings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return fail(path + ": cannot read the file");
    std::stringstream text;
    // An empty file puts nothing in the stream; parse then gets an empty string and fails with
    // "not a JSON object".
    text << in.rdbuf();
    auto settings = parse(text.str());
    if (!settings) return fail(path + ": " + settings.error());
    return settings;
}

}  // namespace ads
