#include "gallery/ScreenShotTake.h"

void ScreenShotTake::describe(engine::TypeBuilder<ScreenShotTake>& t) {
    t.field("checker", &ScreenShotTake::checker);
}
