#pragma once

#include "platform/engine/TypeBuilder.h"

class ScreenShotTake;
class SoundController;

// A sample character's tile in the gallery: tapping it starts the built-in girl or boy sample
// (a fixed list of replay steps); its delete button asks, then removes the sample tile for good
// (a flag in the store keeps it removed at every later start).
class ClickDefault : public engine::ComponentOf<ClickDefault> {
public:
    static constexpr const char* kTypeName = "ClickDefault";
    static void describe(engine::TypeBuilder<ClickDefault>& t);

    engine::ObjectRef panelDelete;
    engine::ObjectRef picGirl;
    engine::ObjectRef picBoy;
    engine::ObjectRef panel;
    engine::ObjectRef Gallery;
    engine::ObjectRef DeletePanel;
    engine::ObjectRef GameManager;
    engine::ObjectRef CanvasControler;
    engine::Ref<SoundController> sc;
    engine::Ref<ScreenShotTake> SST;

    void defaltPic(int num);
    void deleteDefault(int num);
    void panelActive();
    void panelDeactive();

protected:
    void start() override;

private:
    void closeGallery();
};
