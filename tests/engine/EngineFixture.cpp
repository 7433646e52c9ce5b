/*
 * Defines the parts of the Probe test component that are not inline: its described fields and
 * methods, its update step and its journal writer. Entries reach the journal through note(), which
 * does nothing while the shared pointer is null.
 */
#include "tests/engine/EngineFixture.h"

namespace enginetest {

std::vector<std::string>* Probe::journal = nullptr;

void Probe::describe(engine::TypeBuilder<Probe>& t) {
    t.field("count", &Probe::count)
        .field("ratio", &Probe::ratio)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("numbers", &Probe::numbers)
        .method("Bump", &Probe::Bump)
        .method("Add", &Probe::Add)
        .method("Scale", &Probe::Scale)
        .method("SetFlag", &Probe::SetFlag)
        .method("Label", &Probe::Label);
}

void Probe::update() {
    note("update");
    // The update is noted first, and the pointer is cleared after the destroy so that it fires in
    // one frame only.
    if (destroyOnUpdate) {
        engine().destroy(*destroyOnUpdate);
        destroyOnUpdate = nullptr;
    }
}

void Probe::note(const char* what) const {
    if (journal) journal->push_back(gameObject().name() + "." + what);
}

}  // namespace enginetest
