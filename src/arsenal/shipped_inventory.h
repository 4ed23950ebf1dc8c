#pragma once
// The shipped inventories: content/arsenal/*.json, one file per inventory, holding each gun's and
// skin's inventory values (the WeaponsData fields, same names) and how it looks (the WeaponsTexture
// description). A mistake in a file is an error naming the file and the field.
#include <filesystem>
#include <string>
#include <string_view>

#include "arsenal/weapons_data.h"
#include "arsenal/weapons_texture.h"
#include "platform/content/content_reader.h"

inline constexpr const char* kSniperRiflesFile = "sniper_rifles.json";
inline constexpr const char* kOtherGunsFile = "other_guns.json";

using eng::ContentError;

struct ShippedInventory {
  WeaponsData data;
  WeaponsTexture textures;
};

// The arsenal's folder inside a content folder.
std::filesystem::path ArsenalContentFolder(const std::filesystem::path& contentFolder);

// Reads one inventory file. Throws ContentError.
ShippedInventory LoadShippedInventory(const std::filesystem::path& path);
// The same from text; `file` only names the source in errors.
ShippedInventory ParseShippedInventory(std::string_view text, const std::string& file);
