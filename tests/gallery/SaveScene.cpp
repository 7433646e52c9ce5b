/*
 * Builds an editing screen for tests with a real store and folder, wires the save, gallery, sample
 * and boy parts together, and then drives saves and loads as a player would. Construction runs
 * through a callback: the constructor hands mainSetup's result to the mini main, which calls build
 * back with its engine. The build steps share the scene's members, so their order matters. The
 * driving helpers alternate frames with waits on background work, because results reach the
 * components only in a frame. The free functions at the end check what the store and folder hold
 * afterwards.
 */
#include "tests/gallery/SaveScene.h"

#include <gtest/gtest.h>

#include "gallery/CharacterRecord.h"
#include "gallery/PictureNaming.h"
#include "platform/input/Controls.h"
#include "platform/render/Image.h"
#include "platform/render/Png.h"
#include "platform/render/SpriteRenderer.h"

namespace gallerytest {

namespace {

engine::GameObject& object(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                           bool active = true) {
    engine::GameObject& o = e.createObject(name, parent);
    o.setActive(active);
    return o;
}

engine::GameObject& uiObject(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                             bool active = true) {
    engine::GameObject& o = object(e, name, parent, active);
    o.addComponent<render::Image>();
    return o;
}

// The binding names its component and method by text, so renaming either one in the gallery code
// needs the same change in the strings passed here.
input::ButtonBinding call(engine::GameObject& target, const std::string& component, const std::string& method,
                          engine::Arg arg = {}) {
    input::ButtonBinding b;
    b.target = &target;
    // The path is read at this moment, so the target must already hang under its parent when the
    // binding is made.
    b.targetPath = target.path();
    b.component = component;
    b.method = method;
    b.arg = std::move(arg);
    return b;
}

engine::GameObject& button(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                           std::vector<input::ButtonBinding> onClick) {
    engine::GameObject& o = uiObject(e, name, parent);
    o.addComponent<input::Button>().onClick = std::move(onClick);
    return o;
}

}  // namespace

// Runs in the constructor's initializer list, before m exists, so it may touch only members
// declared ahead of m. It must settle dir here, since both the store's path and the Storage made
// in build come from it.
gametest::MiniMainSetup SaveScene::mainSetup(const SaveSceneSetup& setup) {
    if (setup.dir.empty()) {
        // A fresh folder belongs to the scene. With a folder given, ownDir stays null and the
        // folder remains the caller's, so a second scene can open what a first one saved.
        ownDir = std::make_unique<testsupport::TempDir>();
        dir = ownDir->path();
    } else {
        dir = setup.dir;
    }
    gametest::MiniMainSetup s;
    s.prefs = setup.prefs;
    s.prefsFile = dir + "/prefs.sqlite3";
    // withScreen is copied because setup may be a temporary that is gone by the time the callback
    // is used; the raw this is fine as the scene can be neither copied nor moved.
    s.beforeStart = [this, withScreen = setup.withScreen](gametest::MiniMain& mm) { build(mm, withScreen); };
    return s;
}

SaveScene::SaveScene(const SaveSceneSetup& setup) : m(mainSetup(setup)) {}

// Members would otherwise go only after m, and these four were built on its engine, so they are
// dropped here while it still lives. The order is the reverse of build: pending writes end first,
// then capture goes before the renderer it uses, and the renderer before its display. Storage
// stays until after m.
SaveScene::~SaveScene() {
    if (capture) capture->waitForWrites();
    capture.reset();
    pictures.reset();
    renderer.reset();
    display.reset();
}

// Storage, share sheet and clock are provided first. buildSamples must follow buildGallery,
// because it puts its tiles in container and hands on deletePanel, both made there.
void SaveScene::build(gametest::MiniMain& mm, bool withScreen) {
    engine::Engine& e = *mm.engine;
    storage = std::make_unique<platform::Storage>(dir);
    e.provide<platform::Storage>(storage.get());
    e.provide<platform::ShareSheet>(&shareSheet);
    e.provide<engine::WallClock>(&wallClock);
    pictures = std::make_unique<render::PictureLoader>(e, *storage);
    if (withScreen) {
        // A failed open or create marks the test as failed but does not stop the build. Each of
        // display, renderer and capture needs the one before it and otherwise stays null, which is
        // why later code checks capture before using it.
        auto opened = render::Display::open({kScreenWidth, kScreenHeight, true, "test"});
        EXPECT_TRUE(opened) << opened.error();
        if (opened) display = std::move(*opened);
        if (display) {
            auto created = render::Renderer::create(e, *display, {});
            EXPECT_TRUE(created) << created.error();
            if (created) renderer = std::move(*created);
        }
        if (renderer) capture = std::make_unique<render::ScreenCapture>(e, *renderer, *storage);
    }
    buildSaving(mm);
    buildGallery(mm);
    buildSamples(mm);
    buildBoy(mm);
}

void SaveScene::buildSaving(gametest::MiniMain& mm) {
    engine::Engine& e = *mm.engine;
    engine::GameObject& root = *mm.engine->findPath("Canvas");
    namePanel = &uiObject(e, "NamePanel", &root, false);
    engine::GameObject& input = uiObject(e, "Input", namePanel);
    // The same label serves the input field and ScreenShotTake's name, so confirm can set its text
    // in place of typing.
    nameLabel = &object(e, "Label", &input).addComponent<render::Text>();
    auto& field = input.addComponent<input::InputField>();
    field.textComponent = nameLabel;
    warning = &uiObject(e, "Warning", namePanel, false);
    flash = &uiObject(e, "Flash", &root, false);
    saved = &uiObject(e, "Saved", &root, false);
    noSave = &uiObject(e, "NoSavePanel", &root, false);
    cam = &uiObject(e, "CameraMark", &root, false);
    notSaved = &uiObject(e, "NotSaved", &root, false);
    // The save button's parent is the panel that a save hides while the picture is taken.
    controls = mm.saveButton->parent();
    engine::GameObject& paper = object(e, "Backdrop", &root);
    paper.setSiblingIndex(0);
    // On the 90 by 160 screen this is (45, 80), the middle, and the size below is the full screen,
    // so one colour reaches the corner pixels that tests read.
    paper.localPosition = {kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0};
    paper.size = {kScreenWidth, kScreenHeight};
    backdrop = &paper.addComponent<render::Image>();

    // Enough pictures for the sample characters' options.
    mm.gm->shirtSprite = gametest::pictures("tops", 10);
    mm.gm->pentSprite = gametest::pictures("bottoms", 8);
    mm.gm->shoesSprite = gametest::pictures("shoes", 8);
    mm.gm->glassesSprite = gametest::pictures("glasses", 10);

    ScreenShotTake& shot = *mm.shot;
    shot.ShowText = warning;
    shot.flash = flash;
    shot.panel = controls;
    shot.cam = cam;
    shot.saved = saved;
    shot.NoSavePanel = noSave;
    shot.name = nameLabel;
    shot.NamePanel = namePanel;
    shot.notSaved = notSaved;

    // Made without a parent, so hiding the controls panel leaves the object carrying this
    // component active.
    share = &object(e, "Share", nullptr).addComponent<ShareCapture>();
    share->panel = controls;
    share->cam = cam;
}

void SaveScene::buildGallery(gametest::MiniMain& mm) {
    engine::Engine& e = *mm.engine;
    engine::GameObject* gallery = mm.galleryPanel;
    gallery->setActive(true);  // as in the layout, where it starts under the main menu
    engine::GameObject& view = uiObject(e, "Scroll", gallery);
    container = &object(e, "Container", &view);
    engine::GameObject& bar = uiObject(e, "Bar", gallery);
    scrollbar = &bar.addComponent<render::Scrollbar>();
    showLoad = &uiObject(e, "Loading", gallery, false);
    fileLabel = &object(e, "FileIs", gallery).addComponent<render::Text>();

    // The template hangs under the gallery panel and not under container, so tiles() does not
    // count it.
    tileTemplate = &uiObject(e, "TileTemplate", gallery, false);
    tileTemplate->addComponent<input::Button>();
    auto& click = tileTemplate->addComponent<ClickPicture>();
    engine::GameObject& frame = uiObject(e, "Frame", tileTemplate);
    engine::GameObject& window = object(e, "Window", &frame);
    engine::GameObject& picture = uiObject(e, "Picture", &window);
    picture.size = {kTileWidth, kTileHeight};
    object(e, "Name", tileTemplate).addComponent<render::Text>();
    button(e, "Delete", tileTemplate, {call(*tileTemplate, "ClickPicture", "ShowDeletePanel")});

    deletePanel = &uiObject(e, "DeletePanel", gallery, false);
    // Both answers go to the template's component and carry no argument, so the binding itself
    // does not tell which tile was asked about.
    button(e, "Yes", deletePanel, {call(*tileTemplate, "ClickPicture", "YesDelete")});
    button(e, "No", deletePanel, {call(*tileTemplate, "ClickPicture", "NoDelete")});
    click.panel = mm.mainPanel;
    click.Gallery = gallery;
    click.DeletePanel = deletePanel;

    LoadGallery& loader = *mm.gallery;
    loader.bar = scrollbar;
    loader.tileTemplate = tileTemplate;
    loader.parent = container;
    loader.showLoad = showLoad;
    loader.Gallery = gallery;
    loader.Main = mm.mainPanel;
    loader.fileIS = fileLabel;
}

void SaveScene::buildSamples(gametest::MiniMain& mm) {
    engine::Engine& e = *mm.engine;
    engine::GameObject& root = *mm.engine->findPath("Canvas");
    sampleGirl = &uiObject(e, "SampleGirl", container);
    sampleBoy = &uiObject(e, "SampleBoy", container);
    deletePanelGirl = &uiObject(e, "DeletePanelGirl", &root, false);
    deletePanelBoy = &uiObject(e, "DeletePanelBoy", &root, false);
    int num = 1;
    // Both tiles exist before the loop because each sample refers to the pair. The number passed
    // to defaltPic is 1 for the girl and 2 for the boy.
    for (auto [tile, panel] : {std::pair{sampleGirl, deletePanelGirl}, std::pair{sampleBoy, deletePanelBoy}}) {
        auto& sample = tile->addComponent<ClickDefault>();
        sample.panelDelete = panel;
        sample.picGirl = sampleGirl;
        sample.picBoy = sampleBoy;
        sample.panel = mm.mainPanel;
        sample.Gallery = mm.galleryPanel;
        sample.DeletePanel = deletePanel;
        tile->addComponent<input::Button>().onClick = {call(*tile, "ClickDefault", "defaltPic", num)};
        ++num;
    }
}

void SaveScene::buildBoy(gametest::MiniMain& mm) {
    engine::Engine& e = *mm.engine;
    engine::GameObject* boy = mm.figures[1];
    auto picture = [&](const std::string& name, engine::GameObject* parent, bool shown) -> engine::GameObject& {
        engine::GameObject& o = object(e, name, parent, shown);
        o.addComponent<render::SpriteRenderer>().sprite.picture = "boy/" + name;
        return o;
    };
    boyHair = &object(e, "Hair", boy);
    // Just the first of the three hairs starts shown, as does the first of the two tops below,
    // while the cap starts hidden. A test that picks another hair has to hide child 0 itself.
    for (int i = 0; i < 3; ++i) picture("hair_" + std::to_string(i), boyHair, i == 0);
    boyTops = &object(e, "Tops", boy);
    for (int i = 0; i < 2; ++i) picture("tops_" + std::to_string(i), boyTops, i == 0);
    boyCap = &picture("cap", boy, false);
    look = &object(e, "BoyLook", nullptr).addComponent<BoyLook>();
    look->figure = boy;
    // The parent of the first background is given, not the background itself, so that its siblings
    // are within reach too.
    look->background = mm.backgrounds[0]->parent();
}

void SaveScene::paint(engine::Color colour) { backdrop->color = colour; }

void SaveScene::finishWrites() {
    frame();  // a capture asked for between frames is taken at the end of this one
    if (capture) capture->waitForWrites();
    pictures->waitIdle();
    prefs().flush();  // commits finished too: their outcomes reach the next frame
    // Delivers what the waits above completed. A commit handed over during this frame is not
    // flushed by this call.
    frame();
}

// Two rounds are needed: the first ends with the picture's result arriving and the commit being
// handed over, the second flushes that commit and delivers its outcome in its last frame.
void SaveScene::finishSave() {
    finishWrites();  // the picture: the commit is handed over when its result arrives
    finishWrites();
}

void SaveScene::confirm(const std::string& name) {
    nameLabel->text = name;
    m.shot->TakeScreenShotWithName();
}

// Nothing is asserted here, so tests also use it for names that are refused: the same steps run
// and no record is added.
void SaveScene::save(const std::string& name) {
    // Without this mark of a change, TakeScreenShot opens the nothing-to-save panel instead of the
    // name panel.
    m.shot->checker = true;
    m.shot->TakeScreenShot();
    confirm(name);
    // One frame more than the delay, so that the time lands past it and not just on it.
    step(ScreenShotTake::kRecordDelay + 1.0 / 60);
    finishSave();
}

void SaveScene::reopen(const std::string& tileName) {
    ClickPicture* t = tile(tileName);
    // A failed ASSERT leaves this helper only; the calling test runs on with the failure recorded.
    ASSERT_NE(t, nullptr) << tileName;
    t->ButtonClickReadString();
}

void SaveScene::loadWholeGallery() {
    // These are the highest numbers given out, not the pictures left: five girls with one deleted
    // and two boys still make seven steps, as deleted numbers are tried too.
    const int numbers = prefs().getInt("GirlNum") + prefs().getInt("BoyNum");
    m.gallery->MainCalling();
    // The extra 0.1 s is six frames of margin after the last step.
    step(numbers * LoadGallery::kStepWait + 0.1);
    showAwaitedPictures();
}

// The limit of 1000 rounds keeps a picture that never arrives from hanging the test. The loop then
// ends without a report, so the test's own checks have to notice it.
void SaveScene::showAwaitedPictures() {
    // Each round hands over at least one load: the loop ends with the loads asked for.
    for (std::size_t round = 0; m.gallery->picturesAwaited() > 0 && round < 1000; ++round) {
        pictures->waitIdle();
        frame();
    }
}

// Uses the game's own naming, so the tests follow it: product DressUp, kind Girl, number 4 and
// typed Anna give "DressUpGirl4?Anna".
std::string SaveScene::fileOf(const std::string& kind, int number, const std::string& typed) const {
    return PictureNaming::fileName(m.engine->settings().productName, kind, number, typed);
}

void SaveScene::deleteRecord(const std::string& kind, int number) {
    platform::PrefsBatch changes;
    CharacterRecord::writeDeleted(changes, kind, number);
    const auto done = prefs().commit(std::move(changes));
    // The commit finishes in the background; its outcome can be read below only after this wait.
    // The kind's counter is not in the batch, so the deleted number is not given out again.
    prefs().flush();
    EXPECT_TRUE(done->succeeded()) << done->error();
}

void SaveScene::storePicture(const std::string& kind, int number, const std::string& typed) {
    engine::Texture pixels;
    pixels.width = kScreenWidth;
    pixels.height = kScreenHeight;
    // One byte value fills all four channels, 90 * 160 * 4 = 57600 bytes. The cast comes first so
    // that the product is computed as size_t.
    pixels.rgba.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 200);
    const auto png = render::encodePng(pixels);
    ASSERT_TRUE(png);
    const std::string file = fileOf(kind, number, typed);
    // The file is written before its path key, so a failed write leaves no key naming a missing
    // file.
    ASSERT_TRUE(storage->write(file, *png));
    prefs().setString(kind + "Path" + std::to_string(number), file);
    // The counter is only ever raised: storing number 2 takes it from 1 to 2, but leaves a counter
    // of 4 alone. The next save then takes a number not yet used.
    if (prefs().getInt(kind + "Num") < number) prefs().setInt(kind + "Num", number);
}

// Sample tiles share the container but carry ClickDefault, so they are passed over. The pointers
// belong to the tile objects and should be fetched again after tiles are made or removed.
std::vector<ClickPicture*> SaveScene::tiles() const {
    std::vector<ClickPicture*> out;
    for (const auto& child : container->children())
        if (auto* click = child->getComponent<ClickPicture>()) out.push_back(click);
    return out;
}

ClickPicture* SaveScene::tile(const std::string& name) const {
    for (ClickPicture* t : tiles())
        if (t->name == name) return t;
    return nullptr;
}

std::vector<std::string> SaveScene::tileNames() const {
    std::vector<std::string> out;
    for (ClickPicture* t : tiles()) out.push_back(t->name);
    return out;
}

::testing::AssertionResult recordHolds(platform::Prefs& prefs, const std::string& kind, int number,
                                       const GameManager& outfit) {
    for (const CharacterRecord::Field& field : CharacterRecord::fields()) {
        const std::string key = CharacterRecord::key(kind, number, field.code);
        // The type counts as well as the value. An option must not read back as text, and -999
        // stands for a missing key, which a plain -1 could not show because -1 means nothing
        // chosen.
        if (!field.holdsColour) {
            if (prefs.getString(key, "<text>") != "<text>" || prefs.getInt(key, -999) != field.optionIn(outfit))
                return ::testing::AssertionFailure() << key << " holds " << prefs.getInt(key, -999) << " / '"
                                                     << prefs.getString(key) << "', want " << field.optionIn(outfit);
        } else if (prefs.getInt(key, -999) != -999 || prefs.getString(key, "<none>") != field.colourIn(outfit)) {
            return ::testing::AssertionFailure() << key << " holds '" << prefs.getString(key, "<none>") << "', want '"
                                                 << field.colourIn(outfit) << "'";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult deletedForm(platform::Prefs& prefs, const std::string& kind, int number,
                                       const std::string& skin, const std::string& background) {
    const auto& fields = CharacterRecord::fields();
    // Relies on the layer fields coming first in fields(). Those that hold a colour in a live
    // record must also be the integer -1 here.
    for (std::size_t i = 0; i < CharacterRecord::layerFieldCount(); ++i) {
        const std::string key = CharacterRecord::key(kind, number, fields[i].code);
        if (prefs.getInt(key, -999) != -1) return ::testing::AssertionFailure() << key << " is not the integer -1";
    }
    if (prefs.getString(CharacterRecord::key(kind, number, "BaseColor")) != skin)
        return ::testing::AssertionFailure() << "BaseColor changed";
    if (prefs.getString(CharacterRecord::key(kind, number, "BackGColor")) != background)
        return ::testing::AssertionFailure() << "BackGColor changed";
    // The key has to be gone altogether; an empty path would still count as kept.
    if (prefs.hasKey(CharacterRecord::pathKey(kind, number))) return ::testing::AssertionFailure() << "path key kept";
    return ::testing::AssertionSuccess();
}

engine::Texture pictureIn(const platform::Storage& storage, const std::string& file) {
    engine::Texture pixels;
    // A file that does not decode gives an empty picture, which the callers' checks refuse.
    if (const auto bytes = storage.read(file)) static_cast<void>(render::decodePng(*bytes, pixels));
    return pixels;
}

}  // namespace gallerytest
