#pragma once

// The editor as the screen controller's reward delivery sees it (GameManager): the option of a
// rewarded tile goes through the same replacement step that a tap on the tile uses.
class OptionEditor {
public:
    // Writes the option into OptionNum and runs Replacement().
    virtual void applyOption(int option) = 0;

protected:
    ~OptionEditor() = default;
};
