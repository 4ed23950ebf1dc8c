#pragma once
// A throwaway data folder per benchmark process, made empty on first use.
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path BenchFolderFor(const std::string& bench) {
  auto f =
      std::filesystem::temp_directory_path() / ("primeval-" + bench + "-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(f);
  std::filesystem::create_directories(f);
  return f;
}
