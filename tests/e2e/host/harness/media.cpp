/*
 * Produces the files a test needs, either by running sox and lame or by writing bytes directly. An
 * MP3 is made in two steps, a temporary WAV from MakeToneWav and then its encoding, and a failed
 * command, read or write is reported as a std::runtime_error. ScratchFolder owns its folder and
 * empties the path at both ends of its life.
 */
#include "harness/media.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "harness/process.h"

namespace e2e {

namespace {

// The tool's error output goes into the exception, since the caller gets no result to look at.
void RunChecked(const std::vector<std::string>& argv) {
  CommandResult result = Run(argv, 120s);
  if (!result.Succeeded()) {
    throw std::runtime_error(CommandLine(argv) + " failed (exit " +
                             std::to_string(result.exitCode) + "): " + result.err);
  }
}

std::string Number(double value) {
  return std::to_string(value);
}

}  // namespace

void MakeToneWav(const std::filesystem::path& file, double hertz, double seconds) {
  RunChecked({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", file.string(), "synth",
              Number(seconds), "sine", Number(hertz)});
}

void MakeToneMp3(const std::filesystem::path& file, double hertz, double seconds) {
  // Beside the result but not named after it: a name near the file system's limit must work.
  std::filesystem::path wav = file.parent_path() / "tone-source.wav";
  // The source name is fixed, so two MP3s must not be made in the same folder at the same time.
  MakeToneWav(wav, hertz, seconds);
  RunChecked({"lame", "--quiet", wav.string(), file.string()});
  std::filesystem::remove(wav);
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // This also catches a file that could not be opened, because writing to a failed stream leaves
  // it failed.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  // The standard fixes the output of mt19937, so a seed gives the same bytes with any library.
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

ScratchFolder::ScratchFolder(std::filesystem::path path) : path_(std::move(path)) {
  std::filesystem::remove_all(path_);  // a leftover of an interrupted run
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code reports a failed removal without throwing, which a destructor
  // must not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace e2e
