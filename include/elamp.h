/*
 * elamp.h - the contract of a Pinewink sound-engine module ("elamp.esp").
 *
 * An engine module is a dynamic library that exports the 34 entries below by their plain names.
 * The player component loads it and binds every entry with GetProcAddress / dlsym; a module that
 * lacks any one of them is refused.  Anyone may write another engine against this header.
 *
 * Conventions
 *  - Windows: __stdcall, undecorated export names (the module's .def file).  Elsewhere: plain C.
 *  - Numbers are 32-bit.  Texts are zero-terminated UTF-8; file names are opened as Unicode on
 *    Windows, so a name in any script plays.
 *  - ESBool results: non-zero (in the low 8 bits) means success.  After a failure,
 *    ESLastError(handle) returns the code of that failure (ES_ERR_*); a success does not reset it.
 *  - One engine handle is one player: one open input, one output, one playback thread.  Every
 *    entry may be called from any one controlling thread (typically the GUI thread) while the
 *    handle plays; callbacks run on the playback thread.
 *  - Texts are read with the two-call query: call once with buffer NULL and the address of a
 *    length, which receives the text's length in bytes without the terminator; then call with a
 *    buffer of at least length + 1 bytes and *length set to that capacity.  The second call
 *    fails (and writes nothing) if the capacity is too small.
 */
#ifndef PINEWINK_ELAMP_H
#define PINEWINK_ELAMP_H

#include <stdint.h>

#ifdef _WIN32
#define ES_CALL __stdcall
#else
#define ES_CALL
#endif

#ifdef ELAMP_BUILDING_ENGINE
#ifdef _WIN32
#define ES_EXPORT /* exported through the .def file, undecorated */
#else
#define ES_EXPORT __attribute__((visibility("default")))
#endif
#else
#define ES_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An engine handle; 0 is never a valid handle. */
typedef uint32_t ESHandle;
/* Success flag: non-zero in the low 8 bits is success. */
typedef int32_t ESBool;

/* Player modes, read with ESGetPlayerMode (low 8 bits). */
enum {
  ES_MODE_CLOSED = 0,  /* no input open: nothing needs closing */
  ES_MODE_OPEN = 1,    /* ESOpen succeeded; the output is not prepared yet */
  ES_MODE_READY = 2,   /* ESInitStream succeeded; ESPlay starts from the beginning */
  ES_MODE_ENDED = 3,   /* played to its end and drained; still open; ESInitStream + ESPlay replays */
  ES_MODE_PLAYING = 4, /* the playback thread is producing sound */
  ES_MODE_PAUSED = 5,  /* ESPause: position kept, output held */
  ES_MODE_STOPPED = 6  /* ESStop: silent at once; still open; ESInitStream + ESPlay restarts */
};

/* Error codes returned by ESLastError.  10 and 11 are raised by the player itself, never here. */
enum {
  ES_ERR_NONE = 0,           /* No error */
  ES_ERR_NOT_IMPLEMENTED = 1, /* Requested operation is not implemented in the decoder */
  ES_ERR_MODE = 2,           /* Incorrect decoder mode (the call does not fit the player mode) */
  ES_ERR_INTERNAL = 3,       /* Internal decoder error (decoding failed mid-stream) */
  ES_ERR_HANDLE = 4,         /* Invalid object handle passed to decoder */
  ES_ERR_INPUT = 5,          /* Input stream failure (missing, unreadable, empty, no MPEG audio) */
  ES_ERR_OUTPUT = 6,         /* Output device failure (the output cannot be opened or written) */
  ES_ERR_MEMORY = 7,         /* Not enough memory to perform an operation */
  ES_ERR_RESOURCES = 8,      /* Decoder failed to allocate resources (threads, handles) */
  ES_ERR_CALLBACK = 9,       /* A callback needed by the selected mode is not defined */
  ES_ERR_LOAD = 10,          /* player only: module cannot be loaded or lacks an entry */
  ES_ERR_NOT_INITIALIZED = 11 /* player only: no engine handle */
};

/* Input modes (ESSetInputMode). */
enum { ES_INPUT_FILE = 0, ES_INPUT_CALLBACK = 1 };
/* Output modes (ESSetOutputMode).  FILE writes a WAV file to the output name; the names
 * "/dev/null" and "NUL" select an unpaced null output instead. */
enum { ES_OUTPUT_MMSYSTEM = 0, ES_OUTPUT_FILE = 1, ES_OUTPUT_DIRECTSOUND = 2, ES_OUTPUT_CALLBACK = 3 };
/* Actions passed to the output-action callback. */
enum { ES_OUTPUT_ACTION_INIT = 0, ES_OUTPUT_ACTION_DONE = 1 };

/* Output callbacks (omCallback).  user is the reference given to ESSetOutCB. */
typedef ESBool(ES_CALL* ESOutputDataProc)(void* user, const void* pcm, int32_t bytes);
typedef ESBool(ES_CALL* ESOutputActionProc)(void* user, int32_t action, int32_t rate,
                                            int32_t channels, int32_t bitsPerSample);
/* Input callbacks (imCallback).  user is the reference given to ESSetInCB. */
typedef ESBool(ES_CALL* ESInputOpenProc)(void* user);
typedef ESBool(ES_CALL* ESInputCloseProc)(void* user);
typedef ESBool(ES_CALL* ESInputGetSizeProc)(void* user, int32_t* bytes);
typedef ESBool(ES_CALL* ESInputSeekProc)(void* user, int32_t offset);
typedef ESBool(ES_CALL* ESInputReadProc)(void* user, void* buffer, int32_t bytes, int32_t* bytesRead);

/*
 * The 34 entries, as X(result, name, parameters).  The player, the engine and test modules all
 * expand this one list, so a name or a signature cannot drift between them.
 *
 *  ESInitModule()                 -> a new handle, 0 on failure.
 *  ESDeInitModule(h)              -> ends playback (within 100 ms), closes, frees the handle.
 *  ESSetOutCB(h, data, action, user), ESSetInCB(h, open, close, size, seek, read, user)
 *                                 -> register the callbacks for the callback modes.
 *  ESSetPriority(h, level)        -> Windows thread-priority level (-15, -2..2, 15) of playback.
 *  ESGetName / ESGetExts / ESGetAbout / ESGetVersion(buffer, &length)
 *                                 -> the two-call text query; no handle.  Exts is a
 *                                    ';'-separated pattern list such as "*.mp3;*.mp2".
 *  ESGetPlayerMode(h)             -> ES_MODE_* in the low 8 bits (0 for an invalid handle).
 *  ESSetInputName / ESSetInputMode / ESSetOutputMode / ESSetOutputName / ESSetDevNum /
 *  ESSetOutputDev(h, sinkOrDeviceName) / ESSetBuffers(h, count, bytes) / ESSetLimits(h, startMs,
 *  endMs; 0 and 0 = the whole track) -> store a setting; used by the next ESOpen / ESInitStream.
 *  ESOpen(h)                      -> opens the input: CLOSED -> OPEN (else ES_ERR_MODE).
 *  ESInitStream(h)                -> opens the output: OPEN/ENDED/STOPPED/READY -> READY.
 *  ESPlay(h)                      -> READY -> PLAYING, from the start limit.
 *  ESStop(h)                      -> silent at once; -> STOPPED.
 *  ESPause / ESResume(h)          -> PLAYING <-> PAUSED.
 *  ESClose(h)                     -> stops and closes: any mode -> CLOSED.
 *  ESGetPos / ESSetPos(h, ms)     -> position in milliseconds; ESGetSize(h, &ms) the length.
 *  ESGetInfo1(h, &rate, &channels, &bitrateKbps), ESGetInfo2(h, &mpegVersion (1, 2, 25 for 2.5),
 *                                 &layer (1..3), &channelMode (0 stereo, 1 joint, 2 dual, 3 mono)).
 *  ESGetVolume / ESSetVolume(h, 0..65535 applied to both channels), ESCanSetVolume(h).
 *  ESLastError(h)                 -> code of the last failure on h (ES_ERR_HANDLE for a bad h).
 */
#define ELAMP_ENTRIES(X)                                                                       \
  X(ESHandle, ESInitModule, (void))                                                            \
  X(ESBool, ESDeInitModule, (ESHandle h))                                                      \
  X(ESBool, ESSetOutCB, (ESHandle h, ESOutputDataProc data, ESOutputActionProc action,         \
                         void* user))                                                          \
  X(ESBool, ESSetInCB, (ESHandle h, ESInputOpenProc open, ESInputCloseProc close,              \
                        ESInputGetSizeProc getSize, ESInputSeekProc seek, ESInputReadProc read, \
                        void* user))                                                           \
  X(ESBool, ESSetPriority, (ESHandle h, int32_t level))                                        \
  X(ESBool, ESGetName, (char* buffer, int32_t* length))                                        \
  X(ESBool, ESGetExts, (char* buffer, int32_t* length))                                        \
  X(ESBool, ESGetAbout, (char* buffer, int32_t* length))                                       \
  X(ESBool, ESGetVersion, (char* buffer, int32_t* length))                                     \
  X(int32_t, ESGetPlayerMode, (ESHandle h))                                                    \
  X(ESBool, ESSetInputName, (ESHandle h, const char* name))                                    \
  X(ESBool, ESSetInputMode, (ESHandle h, int32_t mode))                                        \
  X(ESBool, ESSetOutputMode, (ESHandle h, int32_t mode))                                       \
  X(ESBool, ESSetOutputName, (ESHandle h, const char* name))                                   \
  X(ESBool, ESSetDevNum, (ESHandle h, int32_t device))                                         \
  X(ESBool, ESSetOutputDev, (ESHandle h, const char* device))                                  \
  X(ESBool, ESSetBuffers, (ESHandle h, int32_t count, int32_t bytes))                          \
  X(ESBool, ESSetLimits, (ESHandle h, int32_t startMs, int32_t endMs))                         \
  X(ESBool, ESOpen, (ESHandle h))                                                              \
  X(ESBool, ESInitStream, (ESHandle h))                                                        \
  X(ESBool, ESPlay, (ESHandle h))                                                              \
  X(ESBool, ESStop, (ESHandle h))                                                              \
  X(ESBool, ESPause, (ESHandle h))                                                             \
  X(ESBool, ESResume, (ESHandle h))                                                            \
  X(ESBool, ESClose, (ESHandle h))                                                             \
  X(ESBool, ESGetPos, (ESHandle h, int32_t * ms))                                              \
  X(ESBool, ESSetPos, (ESHandle h, int32_t ms))                                                \
  X(ESBool, ESGetSize, (ESHandle h, int32_t * ms))                                             \
  X(ESBool, ESGetInfo1, (ESHandle h, int32_t * rate, int32_t * channels, int32_t * bitrate))   \
  X(ESBool, ESGetInfo2, (ESHandle h, int32_t * version, int32_t * layer, int32_t * mode))      \
  X(ESBool, ESGetVolume, (ESHandle h, int32_t * volume))                                       \
  X(ESBool, ESSetVolume, (ESHandle h, int32_t volume))                                         \
  X(ESBool, ESCanSetVolume, (ESHandle h))                                                      \
  X(int32_t, ESLastError, (ESHandle h))

/* Pointer types for binding: ESOpenProc, ESPlayProc, ... */
#define ELAMP_DECLARE_PROC_TYPE(result, name, params) typedef result(ES_CALL* name##Proc) params;
ELAMP_ENTRIES(ELAMP_DECLARE_PROC_TYPE)
#undef ELAMP_DECLARE_PROC_TYPE

/* Declarations, for the module that implements them. */
#define ELAMP_DECLARE_ENTRY(result, name, params) ES_EXPORT result ES_CALL name params;
ELAMP_ENTRIES(ELAMP_DECLARE_ENTRY)
#undef ELAMP_DECLARE_ENTRY

#define ELAMP_ENTRY_COUNT 34

#ifdef __cplusplus
}
#endif

#endif /* PINEWINK_ELAMP_H */
