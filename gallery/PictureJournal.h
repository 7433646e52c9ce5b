#pragma once

#include <string>
#include <vector>

#include "platform/engine/Result.h"

namespace engine {
class Log;
}
namespace platform {
class Prefs;
class PrefsBatch;
class Storage;
}  // namespace platform

// The file moves that a commit of saved characters stands for. A saved picture is staged before
// the commit that names it and takes its name after it; a deleted or renamed picture's file goes
// after the commit that stops naming it. The moves are written into that commit under the key
// "PictureMoves", so that when the game is killed between the commit and the moves, the next
// start finds them and finishes them: the store and the files never disagree for longer.
class PictureJournal {
public:
    static constexpr const char* kKey = "PictureMoves";

    // The staged file takes the name of a saved picture.
    void place(std::string staged, std::string name);
    // The file goes once nothing names it.
    void remove(std::string name);
    bool empty() const { return moves_.empty(); }

    // Into the commit: the moves, replacing those of the commit before (which are done).
    void writeTo(platform::PrefsBatch& batch) const;
    // After the commit: makes the moves. Safe to repeat: a staged file already placed is gone,
    // and a file is removed only when no path key names it (`named` lists the files they name).
    engine::Status settle(const platform::Storage& storage, const std::vector<std::string>& named) const;

    // At start: finishes the moves a killed run left, then forgets them. Leaves the store alone
    // when it cannot be written.
    static void settleLeftOver(platform::Prefs& prefs, const platform::Storage& storage, engine::Log& log);
    // The file names the path keys of both kinds hold.
    static std::vector<std::string> namedFiles(platform::Prefs& prefs);

private:
    struct Move {
        std::string staged;  // empty: a removal
        std::string name;
    };
    static PictureJournal parse(const std::string& text);

    std::vector<Move> moves_;
};
