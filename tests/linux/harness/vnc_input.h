// A VNC client that only gives input: the RFB handshake without security, then key events by X
// keysym and pointer events (a place and the buttons held).  The server presses the keys on its
// own keyboard and moves its own pointer, which the compositor's seat has.
#pragma once

#include <cstdint>

namespace linux_e2e {

// A port of the loopback address that nobody listens on now, for a VNC server to take.
int FreeLoopbackPort();

class VncInput {
 public:
  // Connects to a server on the loopback address; throws std::runtime_error if the handshake
  // fails.
  explicit VncInput(int port);
  ~VncInput();
  VncInput(const VncInput&) = delete;
  VncInput& operator=(const VncInput&) = delete;

  void Send(std::uint32_t keysym, bool down);
  // The pointer at a point of the output with these buttons held (bit 0 the left one).
  void Pointer(int x, int y, std::uint8_t buttons);

 private:
  int socket_ = -1;
};

}  // namespace linux_e2e
