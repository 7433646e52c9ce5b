#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/TypeBuilder.h"

class GameManager;

// Keeps a mark (a selection ring) on the tile of a bar that shows what the character wears now,
// for as long as the bar is shown. What is worn is read, never remembered: the option number in a
// field of the editor (`field`, "OptionNumHairs"), the code in a colour field matched against the
// bar's swatch codes (`field` "BaseColor" with `choices`), the option of a category that the
// editor's category table has and no field holds (`category`, one added to the table), or the
// shown picture of a layer group that the layout draws (`layer`). So the worn tile is ringed however it was chosen: a tap, a
// reward, a reopened picture or a sample. The tiles are the children of `bar` named
// `tilePrefix` + number ("Tile3", "Swatch0"); with nothing worn the mark is hidden.
class ChoiceMark : public engine::ComponentOf<ChoiceMark> {
public:
    static constexpr const char* kTypeName = "ChoiceMark";
    static void describe(engine::TypeBuilder<ChoiceMark>& t);

    engine::ObjectRef mark;
    engine::ObjectRef bar;
    std::string tilePrefix = "Tile";
    std::string field;
    std::vector<std::string> choices;
    engine::ObjectRef layer;
    int category = -1;
    float markScale = 0.6f;

    // The number of the worn tile, if any.
    std::optional<int> worn() const;
    // Puts the mark on the worn tile now.
    void follow();

protected:
    void update() override { follow(); }

private:
    std::optional<int> wornByField() const;
    std::optional<int> wornByLayer() const;
    std::optional<int> wornByCategory() const;
    const GameManager* editor() const;
};
