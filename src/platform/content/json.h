#pragma once
// JSON for the files the game writes and reads back itself (run records, report lines). Content
// files go through ContentDoc, which names the file, level and field of a mistake.
#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::ordered_json;

}  // namespace eng
