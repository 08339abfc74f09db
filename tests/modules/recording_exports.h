/*
 * The control surface that a recording module exports beside the 34 engine entries.  Plain C,
 * so that a test built with another runtime (a separate MinGW libstdc++ on Windows) can drive it.
 * Tests use it through recording.h; the module implements it in recording_control_exports.cpp.
 */
#ifndef PINEWINK_RECORDING_EXPORTS_H
#define PINEWINK_RECORDING_EXPORTS_H

#include "elamp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The names under which the control functions are exported, and their types. */
#define RECORDING_CONTROL_ENTRIES(X)                                       \
  X(void, RecReset, (void))                                                \
  X(void, RecClearCalls, (void))                                           \
  X(int32_t, RecCallCount, (void))                                         \
  X(int32_t, RecCallText, (int32_t index, char* buffer, int32_t capacity)) \
  X(void, RecSetResult, (const char* entry, int32_t result, int32_t code)) \
  X(void, RecSetMode, (int32_t mode))                                      \
  X(void, RecSetText, (const char* entry, const char* text))               \
  X(void, RecSetTextFault, (const char* entry, int32_t fault))             \
  X(int32_t, RecInvokeOutputData, (const void* pcm, int32_t bytes))        \
  X(int32_t, RecInvokeOutputAction,                                        \
    (int32_t action, int32_t rate, int32_t channels, int32_t bits))        \
  X(int32_t, RecInvokeInputOpen, (void))                                   \
  X(int32_t, RecInvokeInputClose, (void))                                  \
  X(int32_t, RecInvokeInputGetSize, (int32_t * bytes))                     \
  X(int32_t, RecInvokeInputSeek, (int32_t offset))                         \
  X(int32_t, RecInvokeInputRead, (void* buffer, int32_t bytes, int32_t* bytesRead))

#define RECORDING_DECLARE_CONTROL(result, name, params) \
  typedef result(*name##Fn) params;                     \
  result name params;
RECORDING_CONTROL_ENTRIES(RECORDING_DECLARE_CONTROL)
#undef RECORDING_DECLARE_CONTROL

/* The handle that ESInitModule hands out (unless the module is the variant that returns 0). */
#define RECORDING_HANDLE 42u

/* What the out-parameter entries report. */
#define RECORDING_POSITION_MS 1234
#define RECORDING_SIZE_MS 5678
#define RECORDING_VOLUME 40000
#define RECORDING_RATE 44100
#define RECORDING_CHANNELS 2
#define RECORDING_BITRATE 128
#define RECORDING_MPEG_VERSION 1
#define RECORDING_LAYER 3
#define RECORDING_CHANNEL_MODE 1

/* The texts of the four text entries until RecSetText changes them. */
#define RECORDING_NAME "Recording engine"
#define RECORDING_EXTS "*.mp3;*.mp2"
#define RECORDING_ABOUT "Records every call"
#define RECORDING_VERSION "1.0"

/* Misbehaviours of a text entry (RecSetTextFault). */
enum {
  RECORDING_TEXT_OK = 0,
  RECORDING_TEXT_FIRST_CALL_FAILS = 1,  /* reports the length, but returns failure */
  RECORDING_TEXT_SECOND_CALL_FAILS = 2, /* the call with the buffer returns failure */
  RECORDING_TEXT_LENGTH_TOO_BIG = 3,    /* reports 64 KiB + 1 */
  RECORDING_TEXT_LENGTH_NEGATIVE = 4,   /* reports -1 */
  RECORDING_TEXT_NO_TERMINATOR = 5,     /* fills the whole capacity, no terminator */
  RECORDING_TEXT_LENGTH_UNTOUCHED = 6   /* first call succeeds without writing the length */
};

#ifdef __cplusplus
}
#endif

#endif /* PINEWINK_RECORDING_EXPORTS_H */
