/*
 * The number is static and advanced by each counter's own update, so two active counters raise it
 * by two a frame.
 */
#include "ui/scoremanager.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/render/Text.h"

int scoremanager::score = 0;

namespace {
constexpr int kStartScore = 989959;
}

void scoremanager::describe(engine::TypeBuilder<scoremanager>& t) {
    t.staticField("score", &scoremanager::score).field("text", &scoremanager::text);
}

void scoremanager::awake() {
    text = getComponent<render::Text>();
    score = kStartScore;
}

void scoremanager::update() {
    // Shown before the increment: a lone counter starts with 989959 and leaves 989960.
    if (text) text->text = std::to_string(score);
    ++score;
}
