#include "platform/storage/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

// The content folder relative to the installed binary's folder, from the install layout.
#ifndef PRIMEVAL_CONTENT_FROM_BIN
#define PRIMEVAL_CONTENT_FROM_BIN "../share/primeval/content"
#endif

namespace eng {
namespace fs = std::filesystem;
namespace {

fs::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "primeval";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "primeval";
  return fs::current_path() / "primeval-data";
}

// Where the binary itself lives, or nothing when the system will not say.
fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path DefaultContentFolder() {
  if (const char* env = std::getenv("PRIMEVAL_CONTENT"); env && *env) return env;
  auto places = ContentSearchPath();
  std::error_code ec;
  for (auto& p : places)
    if (fs::is_directory(p, ec)) return p;
  return places.empty() ? fs::path("content") : places.front();
}

fs::path& Content() {
  static fs::path folder = DefaultContentFolder();
  return folder;
}

fs::path& Folder() {
  static fs::path folder = DefaultDataFolder();
  return folder;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  return true;
}

}  // namespace

const fs::path& DataFolder() {
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  return Folder();
}

void SetDataFolder(const fs::path& folder) { Folder() = folder; }

std::vector<fs::path> ContentSearchPath() {
  fs::path bin = ExecutableFolder();
  if (bin.empty()) return {};
  // Installed, the content sits in the data folder beside bin/. The build tree links the
  // source tree's content/ into share/primeval/content at its root, so the game there and the
  // test binaries one folder down find it the same way.
  std::vector<fs::path> places;
  for (const char* rel : {PRIMEVAL_CONTENT_FROM_BIN, "share/primeval/content", "../share/primeval/content"}) {
    fs::path p = (bin / rel).lexically_normal();
    if (std::find(places.begin(), places.end(), p) == places.end()) places.push_back(p);
  }
  return places;
}

const fs::path& ContentFolder() { return Content(); }
void SetContentFolder(const fs::path& folder) { Content() = folder; }

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("cannot write " + tmp.string() + ": " + std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error("cannot replace " + path.string() + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  if (int dir = ::open(path.has_parent_path() ? path.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY);
      dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> ReadFileBytes(const fs::path& path, std::uintmax_t maxBytes) {
  std::error_code ec;
  // A folder opens as a stream that reads nothing: it would pass for an empty file.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string bytes = buf.str();
  if (bytes.size() > maxBytes) return std::nullopt;  // it grew while we read it
  return bytes;
}

fs::path MoveAside(const fs::path& path) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = path;
    aside += ".corrupt-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) return {};
    return aside;
  }
  return {};
}

}  // namespace eng
