#pragma once
// Checks every content file before play: the level files, the countdown presets, the creature,
// jeep and roaming numbers, the gun files, the shipped inventories, the level presentations and
// the services configuration. Every mistake is listed, not only the first, each naming its file,
// level (if any), field and reason.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/content_reader.h"

namespace content {

// Every mistake in the content folder `folder`; empty when all of it is good.
std::vector<eng::ContentError> CheckContent(const std::filesystem::path& folder);

// The check of the content folder in use, made once per folder: the start of the game makes it,
// the menu shows it.
const std::vector<eng::ContentError>& StartupContentErrors();
// The files those mistakes are in, each once, in the order first found.
std::vector<std::string> BrokenFiles(const std::vector<eng::ContentError>& errors);

}  // namespace content
