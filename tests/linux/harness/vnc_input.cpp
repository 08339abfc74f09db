/*
 * Speaks just enough RFB to press keys and move a pointer on a VNC server of this machine.
 * FreeLoopbackPort finds a port for the server to be started on; a VncInput then connects to it
 * and goes through the whole handshake in its constructor, so Send and Pointer can write their
 * events straight to the socket. Handshake replies go through ReadExact and everything sent
 * through WriteAll, which turn a silent or closed server into std::runtime_error.
 */
#include "harness/vnc_input.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace linux_e2e {

namespace {

constexpr int kReplyMs = 10000;  // a busy machine's server answers the handshake late

// A stream may deliver a reply in pieces, so this loops until `size` bytes are in. The time limit
// holds for each wait, not for the whole reply.
void ReadExact(int fd, void* into, size_t size) {
  auto* bytes = static_cast<unsigned char*>(into);
  while (size > 0) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kReplyMs) != 1) throw std::runtime_error("the VNC server did not answer");
    const ssize_t got = read(fd, bytes, size);
    if (got <= 0) throw std::runtime_error("the VNC server closed the connection");
    bytes += got;
    size -= static_cast<size_t>(got);
  }
}

// MSG_NOSIGNAL makes a closed connection an error return here; without it SIGPIPE would end the
// test program.
void WriteAll(int fd, const void* from, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(from);
  while (size > 0) {
    const ssize_t put = send(fd, bytes, size, MSG_NOSIGNAL);
    if (put <= 0) throw std::runtime_error("the VNC server closed the connection");
    bytes += put;
    size -= static_cast<size_t>(put);
  }
}

// The bytes 0, 0, 4, 0 give 1024, whatever the byte order of the machine.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

// The port is left 0 in the bind, which has the kernel choose a free one; getsockname then tells
// which. The socket is closed before returning so that the server can bind the port itself.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof any;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&any), &size) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("no free port for the VNC server");
  }
  close(fd);
  return ntohs(any.sin_port);
}

VncInput::VncInput(int port) {
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) throw std::runtime_error("no socket for the VNC client");
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A constructor that throws gets no destructor call, so each failure from here on closes the
  // socket itself.
  if (connect(socket_, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
    close(socket_);
    throw std::runtime_error("the VNC server takes no connection on port " + std::to_string(port));
  }
  try {
    // The server's protocol version, answered with the same; then the security types, of which
    // "None" (1) is the one a server without a configuration offers.
    std::array<char, 12> version{};
    ReadExact(socket_, version.data(), version.size());
    WriteAll(socket_, version.data(), version.size());
    unsigned char count = 0;
    ReadExact(socket_, &count, 1);
    if (count == 0) throw std::runtime_error("the VNC server refused the connection");
    // The list is read to its end, or its remaining bytes would be taken for the result that
    // follows.
    std::vector<unsigned char> types(count);
    ReadExact(socket_, types.data(), types.size());
    const unsigned char none = 1;
    WriteAll(socket_, &none, 1);
    unsigned char result[4];
    ReadExact(socket_, result, sizeof result);
    if (BigEndian32(result) != 0) throw std::runtime_error("the VNC server wants a password");
    const unsigned char shared = 1;
    WriteAll(socket_, &shared, 1);
    // The server's size, pixel format and name, which a client that only gives input ignores.
    unsigned char init[24];
    ReadExact(socket_, init, sizeof init);
    // The fixed part is 2 bytes of width, 2 of height, 16 of pixel format and 4 of name length, so
    // the length starts at byte 20.
    std::vector<unsigned char> name(BigEndian32(init + 20));
    if (!name.empty()) ReadExact(socket_, name.data(), name.size());
  } catch (...) {
    close(socket_);
    throw;
  }
}

VncInput::~VncInput() {
  close(socket_);
}

void VncInput::Send(std::uint32_t keysym, bool down) {
  // KeyEvent: type 4, the down flag, two bytes of padding, then the keysym, high byte first.
  // Return (0xff0d) ends in 0, 0, 0xff, 0x0d.
  const unsigned char event[8] = {4,
                                  static_cast<unsigned char>(down ? 1 : 0),
                                  0,
                                  0,
                                  static_cast<unsigned char>(keysym >> 24),
                                  static_cast<unsigned char>(keysym >> 16),
                                  static_cast<unsigned char>(keysym >> 8),
                                  static_cast<unsigned char>(keysym)};
  WriteAll(socket_, event, sizeof event);
}

void VncInput::Pointer(int x, int y, std::uint8_t buttons) {
  // PointerEvent: type 5, the button mask, then x and y as 16 bits each, high byte first: x = 1000
  // goes out as 3, 232. The mask is the full state, so a button left out of it counts as released.
  const unsigned char event[6] = {5,
                                  buttons,
                                  static_cast<unsigned char>(x >> 8),
                                  static_cast<unsigned char>(x),
                                  static_cast<unsigned char>(y >> 8),
                                  static_cast<unsigned char>(y)};
  WriteAll(socket_, event, sizeof event);
}

}  // namespace linux_e2e
