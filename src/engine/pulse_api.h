// libpulse is loaded at the first device output, not with the module: PulseAudio's client
// library brings two dozen libraries with it, which a module that decodes to files or to the
// null output (tests, benchmarks, a machine without a sound server) has no use for. It is loaded
// once per process and stays loaded, like any library it pulls in.
#pragma once

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <string>

namespace elamp {

// The entries the output uses, each once: the member that holds it and the library's name.
#define ELAMP_PULSE_ENTRIES(X)                           \
  X(mainloopNew, pa_threaded_mainloop_new)               \
  X(mainloopFree, pa_threaded_mainloop_free)             \
  X(mainloopStart, pa_threaded_mainloop_start)           \
  X(mainloopStop, pa_threaded_mainloop_stop)             \
  X(lock, pa_threaded_mainloop_lock)                     \
  X(unlock, pa_threaded_mainloop_unlock)                 \
  X(mainloopApi, pa_threaded_mainloop_get_api)           \
  X(contextNew, pa_context_new)                          \
  X(contextConnect, pa_context_connect)                  \
  X(contextState, pa_context_get_state)                  \
  X(contextStateCallback, pa_context_set_state_callback) \
  X(contextDisconnect, pa_context_disconnect)            \
  X(contextErrno, pa_context_errno)                      \
  X(errorText, pa_strerror)                              \
  X(contextUnref, pa_context_unref)                      \
  X(streamNew, pa_stream_new)                            \
  X(connectPlayback, pa_stream_connect_playback)         \
  X(streamState, pa_stream_get_state)                    \
  X(streamStateCallback, pa_stream_set_state_callback)   \
  X(writeCallback, pa_stream_set_write_callback)         \
  X(bufferAttr, pa_stream_get_buffer_attr)               \
  X(writableSize, pa_stream_writable_size)               \
  X(write, pa_stream_write)                              \
  X(drain, pa_stream_drain)                              \
  X(flush, pa_stream_flush)                              \
  X(latency, pa_stream_get_latency)                      \
  X(timingInfo, pa_stream_get_timing_info)               \
  X(updateTimingInfo, pa_stream_update_timing_info)      \
  X(streamDisconnect, pa_stream_disconnect)              \
  X(streamUnref, pa_stream_unref)                        \
  X(operationState, pa_operation_get_state)              \
  X(operationCancel, pa_operation_cancel)                \
  X(operationUnref, pa_operation_unref)

struct PulseApi {
#define ELAMP_PULSE_MEMBER(member, entry) decltype(&entry) member = nullptr;
  ELAMP_PULSE_ENTRIES(ELAMP_PULSE_MEMBER)
#undef ELAMP_PULSE_MEMBER
};

// The library once loaded and bound, or nullptr and why not.
struct LoadedPulse {
  const PulseApi* api = nullptr;
  std::string failure;
};

const LoadedPulse& LoadPulse();

}  // namespace elamp
