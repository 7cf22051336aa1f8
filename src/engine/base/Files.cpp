#include "engine/base/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"

namespace tarvex::engine {

std::optional<std::string> Files::ReadText(const std::filesystem::path& file) {
  std::error_code ec;
  // A directory opens as a stream on Linux and reads as empty; a pipe (a shell's `<(...)`) is
  // a file to read like any other.
  if (std::filesystem::is_directory(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool Files::WriteText(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  auto temp = file;
  // Unique per process and call, so two writers never share a temporary file.
  static std::atomic<unsigned> counter{0};
  temp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  // Written and synced before the rename, so neither a killed process nor a lost machine can
  // leave the target half written.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool written = fd >= 0;
  for (std::size_t done = 0; written && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  if (written) written = ::fsync(fd) == 0;
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) {
    Log::Error("Could not write {}", temp.string());
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::Error("Could not replace {}: {}", file.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  // The rename itself lasts once the folder is synced.
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::vector<std::filesystem::path> Files::List(const std::filesystem::path& dir,
                                               const std::string& extension) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (!extension.empty() &&
        (name.size() < extension.size() ||
         name.compare(name.size() - extension.size(), extension.size(), extension) != 0)) {
      continue;
    }
    files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tarvex::engine
