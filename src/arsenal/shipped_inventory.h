#pragma once
// The shipped inventories: content/arsenal/*.json, one file per inventory, holding each gun's and
// skin's inventory values (the WeaponsData fields, same names) and how it looks (the WeaponsTexture
// description). A mistake in a file is an error naming the file and the field.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "arsenal/weapons_data.h"
#include "arsenal/weapons_texture.h"

inline constexpr const char* kSniperRiflesFile = "sniper_rifles.json";
inline constexpr const char* kOtherGunsFile = "other_guns.json";

// A broken content file. what() is "<file>: <field>: <problem>".
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string field, const std::string& problem);
  const std::string& file() const { return file_; }
  const std::string& field() const { return field_; }

 private:
  std::string file_;
  std::string field_;
};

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
