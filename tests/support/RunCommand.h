#pragma once
// Runs a shell command line of a test's own making and collects what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tarvex::testing {

struct CommandResult {
  int exitCode;
  std::string output;
};

// `stderr` joins the output unless `dropStderr`; the exit code is -1 when the command did not end
// normally.
inline CommandResult RunCommand(const std::string& command, bool dropStderr = false) {
  std::string output;
  FILE* pipe = popen((command + (dropStderr ? " 2>/dev/null" : " 2>&1")).c_str(), "r");
  if (!pipe) return {-1, ""};
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace tarvex::testing
