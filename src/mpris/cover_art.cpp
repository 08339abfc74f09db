#include "mpris/cover_art.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace mpris {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& bytes, const char* prefix, size_t length, size_t at = 0) {
  return bytes.size() >= at + length && std::memcmp(bytes.data() + at, prefix, length) == 0;
}

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string UriOf(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return "";
  std::string text = uri;
  g_free(uri);
  return text;
}

// The folder the written covers go in: $XDG_RUNTIME_DIR, when it is a folder of this user's
// that no one else may write to or read. Without one no picture is written: /tmp would let
// another user's program see, or take first, the name.
std::string PrivateFolder() {
  const char* folder = getenv("XDG_RUNTIME_DIR");
  if (!folder || folder[0] != '/') return "";
  struct stat info {};
  if (lstat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return "";
  }
  return folder;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The start of a file, enough to tell an image by.
std::string HeadOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(16, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

}  // namespace

const char* ImageExtension(const std::string& bytes) {
  if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return ".jpg";
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n", 8)) return ".png";
  if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) return ".gif";
  if (StartsWith(bytes, "RIFF", 4) && StartsWith(bytes, "WEBP", 4, 8)) return ".webp";
  return nullptr;
}

std::string CoverBeside(const std::string& trackPath) {
  static const char* const kNames[] = {"cover", "folder", "front", "album"};
  static const char* const kExtensions[] = {".jpg", ".jpeg", ".png"};
  std::error_code ec;
  const fs::path folder = fs::path(trackPath).parent_path();
  // The folder is read once; each name is then looked up in what it holds, in any case.
  std::vector<std::pair<std::string, fs::path>> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    found.emplace_back(Lowercase(it->path().filename().string()), it->path());
  }
  for (const char* name : kNames) {
    for (const char* extension : kExtensions) {
      const std::string wanted = std::string(name) + extension;
      for (const auto& [lowercase, path] : found) {
        if (lowercase != wanted) continue;
        std::error_code statError;
        if (!fs::is_regular_file(path, statError)) continue;
        const std::uintmax_t size = fs::file_size(path, statError);
        if (statError || size == 0 || size > kMaxCoverBytes) continue;
        if (!ImageExtension(HeadOf(path))) continue;
        return UriOf(fs::absolute(path, statError).string());
      }
    }
  }
  return "";
}

CoverArt::~CoverArt() {
  Forget();
}

void CoverArt::Forget() {
  if (!written_.empty()) unlink(written_.c_str());
  written_.clear();
}

std::string CoverArt::ForTrack(const std::string& trackPath, const std::string& embedded) {
  Forget();
  if (!embedded.empty() && embedded.size() <= kMaxCoverBytes) {
    if (const char* extension = ImageExtension(embedded)) {
      const std::string uri = Write(embedded, extension);
      if (!uri.empty()) return uri;
    }
  }
  return CoverBeside(trackPath);
}

// mkstemps makes the name from random letters and creates the file with O_EXCL and mode 0600:
// a file or link someone placed there first is never written through.
std::string CoverArt::Write(const std::string& picture, const char* extension) {
  const std::string folder = PrivateFolder();
  if (folder.empty()) return "";
  std::string name = folder + "/pinewink-cover-XXXXXX" + extension;
  const int fd = mkstemps(name.data(), static_cast<int>(std::strlen(extension)));
  if (fd < 0) return "";
  const bool written = WriteAll(fd, picture);
  if (close(fd) != 0 || !written) {
    unlink(name.c_str());
    return "";
  }
  written_ = name;
  return UriOf(name);
}

}  // namespace mpris
