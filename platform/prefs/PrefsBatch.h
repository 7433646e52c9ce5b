#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// A stored value: a 32-bit integer or a string.
using PrefsValue = std::variant<int, std::string>;

// The changes of one frame in the order they were made, packed into one buffer.
//
// The main thread appends to it and the I/O thread reads it back. One buffer instead of a
// node per change matters for the frame loop: each line of memory that the other thread
// touched costs a transfer between cores, and a cleared buffer keeps its capacity, so once
// batches are recycled a frame's writes allocate nothing.
class PrefsBatch {
public:
    void setInt(std::string_view key, int value) {
        appendHeader(Kind::Int, key);
        append(&value, sizeof value);
    }
    void setString(std::string_view key, std::string_view value) {
        appendHeader(Kind::String, key);
        appendSize(value.size());
        bytes_.append(value);
    }
    void erase(std::string_view key) { appendHeader(Kind::Erase, key); }

    bool empty() const { return bytes_.empty(); }
    void clear() { bytes_.clear(); }
    std::size_t capacity() const { return bytes_.capacity(); }

    // Calls visit(key, value) for every change in order; a deleted key comes as nullopt.
    template <class Visit>
    void forEach(Visit&& visit) const {
        std::size_t at = 0;
        while (at < bytes_.size()) {
            const auto kind = static_cast<Kind>(bytes_[at++]);
            const std::string_view key = readBytes(at);
            if (kind == Kind::Erase) {
                visit(key, std::optional<PrefsValue>());
            } else if (kind == Kind::Int) {
                int value = 0;
                std::memcpy(&value, bytes_.data() + at, sizeof value);
                at += sizeof value;
                visit(key, std::optional<PrefsValue>(value));
            } else {
                visit(key, std::optional<PrefsValue>(std::string(readBytes(at))));
            }
        }
    }

private:
    enum class Kind : char { Int, String, Erase };

    void append(const void* data, std::size_t size) {
        bytes_.append(static_cast<const char*>(data), size);
    }
    void appendSize(std::size_t size) {
        const auto stored = static_cast<std::uint64_t>(size);
        append(&stored, sizeof stored);
    }
    void appendHeader(Kind kind, std::string_view key) {
        bytes_.push_back(static_cast<char>(kind));
        appendSize(key.size());
        bytes_.append(key);
    }
    std::string_view readBytes(std::size_t& at) const {
        std::uint64_t size = 0;
        std::memcpy(&size, bytes_.data() + at, sizeof size);
        at += sizeof size;
        const std::string_view bytes(bytes_.data() + at, static_cast<std::size_t>(size));
        at += bytes.size();
        return bytes;
    }

    std::string bytes_;
};

}  // namespace platform
