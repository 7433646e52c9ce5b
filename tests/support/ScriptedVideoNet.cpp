/*
 * Turns each fire method into a small callable that tell() runs on the listeners through the
 * notification thread. Arguments are captured by value, since delivery happens after the fire
 * method may have returned.
 */
#include "tests/support/ScriptedVideoNet.h"

#include "platform/engine/Engine.h"

namespace testsupport {

ScriptedVideoNet::ScriptedVideoNet(engine::Engine& engine) : engine_(engine), thread_(engine, "test-videonet", true) {
    engine_.provide<ads::VideoNetService>(this);
}

ScriptedVideoNet::~ScriptedVideoNet() {
    engine_.provide<ads::VideoNetService>(nullptr);
    thread_.stop();
}

template <class Call>
void ScriptedVideoNet::tell(Call call) {
    thread_.notify([this, call] {
        // The list is copied at delivery, not at firing. A callback may therefore add a listener
        // without upsetting the loop, and the newcomer misses this notification.
        const std::vector<ads::VideoNetListener> now = listeners;
        for (const ads::VideoNetListener& l : now) call(l);
    });
}

void ScriptedVideoNet::fireFinish(const std::string& placementId, ads::ShowResult result) {
    tell([placementId, result](const ads::VideoNetListener& l) {
        // A listener may leave callbacks unset; those are skipped.
        if (l.onFinish) l.onFinish(placementId, result);
    });
}

void ScriptedVideoNet::fireReady(const std::string& placementId) {
    tell([placementId](const ads::VideoNetListener& l) {
        if (l.onReady) l.onReady(placementId);
    });
}

void ScriptedVideoNet::fireStart(const std::string& placementId) {
    tell([placementId](const ads::VideoNetListener& l) {
        if (l.onStart) l.onStart(placementId);
    });
}

void ScriptedVideoNet::fireError(const std::string& message) {
    tell([message](const ads::VideoNetListener& l) {
        if (l.onError) l.onError(message);
    });
}

}  // namespace testsupport
