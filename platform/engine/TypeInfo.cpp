/*
 * Names the argument kinds for messages and turns text into the Arg alternative that a method's
 * wrapper expects.
 */
#include "platform/engine/TypeInfo.h"

#include "platform/engine/FieldTraits.h"

namespace engine {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// Numbers and bools are parsed into a local first, so out keeps its old value when the text does
// not fit. None ignores the text and String accepts any, so neither can fail.
bool parseArg(ArgKind kind, std::string_view text, Arg& out) {
    switch (kind) {
        case ArgKind::None: out = std::monostate{}; return true;
        case ArgKind::Int: {
            int v;
            if (!detail::parseInt(text, v)) return false;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            float v;
            if (!detail::parseFloat(text, v)) return false;
            out = v;
            return true;
        }
        case ArgKind::Bool: {
            bool v;
            if (!FieldTraits<bool>::fromText(v, text)) return false;
            out = v;
            return true;
        }
        case ArgKind::String: out = std::string(text); return true;
    }
    return false;
}

}  // namespace engine
