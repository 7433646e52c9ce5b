/*
 * Shows that a clothing category can be added through data alone, by giving the game capes and
 * then playing with them. CapesAdded prepares the longer table, a mirrored asset folder and newly
 * generated layouts once for the whole suite. Each test then starts its own engine over that
 * folder and works the screen by pressing buttons found by path. The layouts and the two
 * controllers must use the same table, because the category's number appears in object names and
 * also indexes the controllers' lists.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameRegistry.h"
#include "editor/ActiveSelectionImage.h"
#include "editor/ChoiceMark.h"
#include "editor/GameManager.h"
#include "editor/OutfitFields.h"
#include "model/CategoryTable.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/render/SpriteRenderer.h"
#include "screen/CanvasController.h"
#include "tests/support/AddedCategory.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Capes added to the game the way assets/tools/README.md says: a row of the category table
// (the next free number, a layer of the girl's over her others, the last of three tiles locked), their
// pictures, and the layouts regenerated from the table. The game itself is not touched: the
// engine here runs the game's components over the regenerated Main.json with the longer table.
//
// The pictures stand in for the drawing step: the scarf's, copied under the capes' names, and
// their number given to the generator as figure.py's drawings would.
class CapesAdded {
public:
    // The steps depend on each other: the generator reads the table file and writes into the
    // layouts folder, so both must exist before it runs.
    CapesAdded() {
        const std::string assets = DRESSUP_ASSETS_DIR;
        json document = testsupport::gameCategoryDocument();
        testsupport::addCapes(document);
        number_ = testsupport::capesNumber(document);
        text_ = document.dump();
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the generator opens it.
        std::ofstream(dir_ / "categories.json") << text_;

        mirrorAssets(assets);
        const std::string tools = assets + "/tools";
        // The variable is set for this one command only. The generator runs in the same Python
        // process that has just put 3 into figure.COUNTS, so it sees that count without the
        // drawing step having run.
        const std::string command = "DRESSUP_CATEGORIES='" + dir_ / "categories.json" + "' python3 -c \"" +
                                    "import runpy, sys; sys.path.insert(0, '" + tools + "'); import figure; " +
                                    "figure.COUNTS['capes'] = 3; " + "sys.argv = ['make_layouts.py', '--out', '" +
                                    assetsPath() + "/layouts']; runpy.run_path('" + tools +
                                    "/make_layouts.py', run_name='__main__')\"";
        // A non-zero status stops the suite's setup here, before tests could run over missing
        // layouts.
        if (std::system(command.c_str()) != 0) throw std::runtime_error("the generator failed: " + command);
    }

    std::string assetsPath() const { return dir_ / "assets"; }
    int number() const { return number_; }
    // Parses the text afresh on each call, so the caller owns its table. It is the same text the
    // generator was given.
    CategoryTable table() const {
        engine::Result<CategoryTable> read = CategoryTable::parse(text_);
        if (!read) throw std::runtime_error(read.error());
        return std::move(*read);
    }

private:
    // The game's assets, linked, with the capes' pictures beside them and a folder of their own
    // for the layouts.
    void mirrorAssets(const std::string& assets) {
        const fs::path out = assetsPath();
        fs::create_directories(out / "layouts");
        // Everything else is linked as a whole. Layouts are generated anew, and pictures need
        // extra files, so neither may be a link into the game's folder.
        for (const auto& entry : fs::directory_iterator(assets))
            if (entry.path().filename() != "layouts" && entry.path().filename() != "pictures")
                fs::create_directory_symlink(entry.path(), out / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(assets + "/pictures")) {
            const fs::path name = entry.path().filename();
            // Only these three folders receive capes' files; the others can stay links.
            if (name != "layers" && name != "tiles" && name != "ui") {
                fs::create_symlink(entry.path(), out / "pictures" / name);
                continue;
            }
            // A real folder with its files linked one by one, because a file added through a
            // linked folder would land in the game's own assets.
            fs::create_directories(out / "pictures" / name);
            for (const auto& file : fs::directory_iterator(entry.path()))
                fs::create_symlink(file.path(), out / "pictures" / name / file.path().filename());
        }
        // Copies scarf_0 to scarf_2 as capes_0 to capes_2 in both folders, six files in all,
        // matching the count of 3 given to the generator.
        for (int n = 0; n < 3; ++n)
            for (const char* folder : {"layers", "tiles"})
                fs::copy_file(assets + "/pictures/" + folder + "/scarf_" + std::to_string(n) + ".png",
                              out / "pictures" / folder / ("capes_" + std::to_string(n) + ".png"));
        fs::copy_file(assets + "/pictures/ui/cat_scarf.png", out / "pictures/ui/cat_capes.png");
    }

    testsupport::TempDir dir_;
    std::string text_;
    int number_ = 0;
};

// The prepared assets are shared by the suite, while the engine, log and controllers are new for
// each test.
class AddedCategoryInTheGame : public ::testing::Test {
protected:
    AddedCategoryInTheGame() { app::registerComponents(registry); }

    // GoogleTest calls this before it constructs the first fixture, whose members already read
    // from `capes`.
    static void SetUpTestSuite() { capes = new CapesAdded(); }
    static void TearDownTestSuite() {
        delete capes;
        capes = nullptr;
    }

    // Loads the regenerated Main with the longer table and starts it.
    void start() {
        ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
        gm = eng.findWithTag("GameManager")->getComponent<GameManager>();
        cc = eng.findWithTag("CanvasController")->getComponent<CanvasController>();
        // Both controllers get the table after the load that creates them and before the first
        // frame, in which they start.
        gm->useCategories(table);
        cc->useCategories(table);
        eng.frame(1.0 / 60);
    }

    // Presses the button component itself, without pointer input. The asserts leave this helper
    // before a null is used, and the path in the message tells which press failed.
    void press(const std::string& path) {
        engine::GameObject* o = eng.findPath(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->getComponent<input::Button>(), nullptr) << path;
        o->getComponent<input::Button>()->press();
    }

    static CapesAdded* capes;
    const CategoryTable table = capes->table();
    const int number = capes->number();
    // Built from `number`, so it has to be declared after it. If the number were 12, the paths
    // would end in "GirlBar12" and "Cat12".
    const std::string bar = "Canvas/ManuPanel/GirlBar" + std::to_string(number);
    const std::string button = "Canvas/ManuPanel/Cat" + std::to_string(number);
    engine::Log log{false};
    engine::ComponentRegistry registry;
    engine::Engine eng{log, registry, capes->assetsPath()};
    GameManager* gm = nullptr;
    CanvasController* cc = nullptr;
};

CapesAdded* AddedCategoryInTheGame::capes = nullptr;

TEST_F(AddedCategoryInTheGame, TheGirlWearsTheChosenCapeOverHerTopsAndAResetTakesItOff) {
    start();
    press("Canvas/MainPanel/NewGirl");
    EXPECT_TRUE(cc->UIButtons[number]->activeSelf()) << "a new girl has the capes' button";
    press(button);
    ASSERT_EQ(cc->SelectButon, number);
    EXPECT_TRUE(cc->ShowBar[number]->activeSelf());
    eng.frame(1.0 / 60);  // the bar's tiles start

    engine::GameObject* capesLayer = eng.findPath("World/Girl/Capes");
    ASSERT_NE(capesLayer, nullptr);
    EXPECT_FALSE(capesLayer->activeSelf()) << "a new girl wears no cape";
    // The order of the girl's layers is their drawing order, later ones on top.
    const auto& layers = capesLayer->parent()->children();
    // Gives the end position for an unknown name. The capes are known to be there, so a missing
    // "Tops" would fail the comparison below and not pass by accident.
    const auto at = [&](const char* name) {
        return std::find_if(layers.begin(), layers.end(), [&](const auto& l) { return l->name() == name; });
    };
    EXPECT_GT(at("Capes"), at("Tops")) << "the cape is drawn over her top";

    // Tiles count from 0, so this is the second cape: picture capes_1 and option 1.
    engine::GameObject* tile = eng.findPath(bar + "/Tile1");
    ASSERT_NE(tile, nullptr);
    tile->getComponent<ActiveSelectionImage>()->onPointerClick({});
    EXPECT_TRUE(capesLayer->activeSelf());
    EXPECT_EQ(capesLayer->getComponent<render::SpriteRenderer>()->sprite.picture, "layers/capes_1.png");
    EXPECT_EQ(optionIn(*table.find(number), *gm), 1);
    // The mark is read a frame after the choice, which gives it time to follow.
    eng.frame(1.0 / 60);
    const auto* mark = eng.findPath(bar + "/WornTile")->getComponent<ChoiceMark>();
    EXPECT_EQ(mark->worn(), 1) << "the bar rings the worn cape";

    gm->ResetValue();
    EXPECT_FALSE(capesLayer->activeSelf());
    // -1 stands for nothing worn, as 0 is already the first cape.
    EXPECT_EQ(optionIn(*table.find(number), *gm), -1);
}

TEST_F(AddedCategoryInTheGame, ALockedCapeOpensItsPanelAndARewardPutsItOn) {
    start();
    press("Canvas/MainPanel/NewGirl");
    press(button);
    // Only the last of the three tiles has a lock; an open tile has no such object at all, not
    // just a hidden one.
    ASSERT_EQ(eng.findPath(bar + "/Tile1/Lock"), nullptr);
    engine::GameObject* lock = eng.findPath(bar + "/Tile2/Lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->activeSelf()) << "a first game keeps the last cape locked";

    press(lock->path());
    engine::GameObject* panel = eng.findPath("Canvas/Unlock/InAppPanelCapes");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    // Numbered from 0 among the locked capes: the only one is 0 although its tile is 2.
    EXPECT_EQ(cc->numberUnlock, 0);
    press("Canvas/Unlock/InAppPanelCapes/Box/Close");
    EXPECT_FALSE(panel->activeSelf());

    // The panel was closed without a reward, so the lock must still be there to open it again.
    press(lock->path());
    cc->GiveReward();  // what the panel's UnlockOnReward calls once the video's reward comes
    // The reward does two things without another tap on the tile: it removes the lock and puts the
    // cape on, which makes option 2 the worn one.
    EXPECT_FALSE(lock->activeSelf());
    engine::GameObject* capesLayer = eng.findPath("World/Girl/Capes");
    EXPECT_TRUE(capesLayer->activeSelf());
    EXPECT_EQ(capesLayer->getComponent<render::SpriteRenderer>()->sprite.picture, "layers/capes_2.png");
    EXPECT_EQ(optionIn(*table.find(number), *gm), 2);
}

}  // namespace
