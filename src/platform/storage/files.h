#pragma once
// The app's persistent data folder and crash-safe file writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The folder every persistent file lives in. Defaults to $XDG_DATA_HOME/primeval
// (~/.local/share/primeval); --data DIR overrides it. Created on first use.
const std::filesystem::path& DataFolder();
void SetDataFolder(const std::filesystem::path& folder);

// The folder the game's data files (levels, templates, inventories) are read from:
// SetContentFolder's (--content DIR), else $PRIMEVAL_CONTENT, else the first folder of
// ContentSearchPath() that exists.
const std::filesystem::path& ContentFolder();
void SetContentFolder(const std::filesystem::path& folder);

// Where content is looked for, beside the running binary: the installed layout
// (<bin>/../share/primeval/content) first, then the build tree's link to the source content.
std::vector<std::filesystem::path> ContentSearchPath();

// Replace path's content so that a crash at any point leaves the old or the new bytes:
// write a temporary file beside it, flush it to disk, rename it over the original.
// Returns false (and logs the reason) when any step fails; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Whole file as bytes, or nothing when it cannot be read, is not a regular file, or is larger
// than `maxBytes` (checked before anything is read).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes = UINTMAX_MAX);

// Move a damaged file out of the way, keeping it under a new name (path.corrupt-<n>).
// Returns the new name, or an empty path when nothing could be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path);

}  // namespace eng
