#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "tests/support/TempFolder.h"

namespace ink::test {

// A content root in a fresh temp folder, made the engine's for the life of the object.
class TempContent {
public:
    TempContent() : _previous(Resources::Root()) { Resources::SetRoot(_folder.Path()); }
    ~TempContent() { Resources::SetRoot(_previous); }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        _folder.Write(relative, text);
    }
    std::string Path(const std::string& relative) const { return _folder.File(relative); }

private:
    std::filesystem::path _previous;
    TempFolder _folder;
};

}  // namespace ink::test
