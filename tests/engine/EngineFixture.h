/*
 * Gives the engine tests a component whose life-cycle calls can be read back, plus a registry that
 * knows it. A test points the static journal at its own vector, runs the engine, then compares the
 * recorded entries.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeBuilder.h"

namespace enginetest {

// Records its life-cycle calls into a shared journal: "<object>.<event>".
class Probe : public engine::ComponentOf<Probe> {
public:
    static constexpr const char* kTypeName = "Probe";
    static void describe(engine::TypeBuilder<Probe>& t);
    // Not owned and shared by every Probe: set it back to null before the vector goes away.
    static std::vector<std::string>* journal;

    int count = 0;
    float ratio = 0;
    bool flag = false;
    std::string label;
    engine::ObjectRef other;
    engine::Ref<Probe> peer;
    std::vector<int> numbers;
    // Not listed in describe(), so tests set it from code.
    engine::ObjectRef destroyOnUpdate;

    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Scale(float f) { ratio = f; }
    void SetFlag(bool b) { flag = b; }
    void Label(const std::string& s) { label = s; }

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override;
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) const;
};

inline engine::ComponentRegistry& testRegistry() {
    // Built on the first call and shared by later callers.
    static engine::ComponentRegistry reg = [] {
        engine::ComponentRegistry r;
        r.add<Probe>();
        return r;
    }();
    return reg;
}

}  // namespace enginetest
