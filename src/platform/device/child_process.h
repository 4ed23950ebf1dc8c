#pragma once
// Other runs of a program, started side by side, each with its standard output read back (the
// autoplay runs levels in processes of their own), and folders for their data.
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

struct ChildProcess {
  int pid = -1;
  int out = -1;        // read end of its standard output
  std::string output;  // what it wrote so far
  bool ended = false;  // its output is closed (it exited or is about to)
};

// Starts args[0] with `args`. Throws std::runtime_error when it cannot.
ChildProcess StartChild(const std::vector<std::string>& args);
// Waits until at least one running child of `children` writes or ends, and reads what came.
void ReadChildren(const std::vector<ChildProcess*>& children);
// Waits for an ended child and says how it ended: "" for exit 0, else "exited N" or
// "crashed (signal N)".
std::string WaitChild(ChildProcess& c);

// A new empty folder in the system's temporary folder, named from `prefix`.
std::filesystem::path MakeTempFolder(const std::string& prefix);

}  // namespace eng
