#pragma once

// The saving side as the editor sees it (ScreenShotTake, whose `checker` is the flag): every
// outfit or skin change marks the character unsaved, home asks first while it is, and a new game
// starts a character of its own. The editor reaches it through this, so the editor builds on no
// gallery class.
class UnsavedChanges {
public:
    virtual bool hasUnsavedChanges() const = 0;
    virtual void markUnsaved() = 0;
    // A new character: the next save asks for a new name, its box empty.
    virtual void startNewCharacter() = 0;

protected:
    ~UnsavedChanges() = default;
};
