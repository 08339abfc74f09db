/*
 * Runs grim as a child process, collects the picture it writes to a pipe, and returns the pixels
 * once exit status, header and size have been checked.
 */
#include "grim_shot.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

namespace bench {

namespace {

// A binary PPM ("P6", maxval 255) of the size asked for: its pixels; else nothing.
std::optional<std::vector<std::uint8_t>> PpmPixels(const std::string& file, int width, int height) {
  size_t at = 0;
  // Moves the shared position on, so each call reads the next field; || keeps the calls in order:
  // P6, width, height, 255.
  auto field = [&]() -> std::string {
    while (at < file.size() && std::isspace(static_cast<unsigned char>(file[at]))) ++at;
    const size_t from = at;
    while (at < file.size() && !std::isspace(static_cast<unsigned char>(file[at]))) ++at;
    return file.substr(from, at - from);
  };
  if (field() != "P6" || field() != std::to_string(width) || field() != std::to_string(height) ||
      field() != "255")
    return std::nullopt;
  ++at;  // the one white-space character before the pixels
  const size_t size = static_cast<size_t>(width) * height * 3;
  // A file that ends right after 255 leaves at one past its end; the difference then wraps to the
  // largest size_t and does not match.
  if (file.size() - at != size) return std::nullopt;
  return std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
}

}  // namespace

std::optional<std::vector<std::uint8_t>> GrimShot(int left, int top, int width, int height) {
  const std::string geometry = std::to_string(left) + "," + std::to_string(top) + " " +
                               std::to_string(width) + "x" + std::to_string(height);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    // The copy dup2 makes lacks the close-on-exec flag, so it stays open in grim.
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execlp("grim", "grim", "-g", geometry.c_str(), "-t", "ppm", "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  // As long as this end is open here, read cannot report the end of the file.
  close(out[1]);
  std::string file;
  char chunk[65536];
  // Reads to the end before waitpid: with a full pipe grim would block and never exit.
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    file.append(chunk, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return PpmPixels(file, width, height);
}

}  // namespace bench
