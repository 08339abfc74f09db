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
 *    A module may also say why (the optional ESLastErrorReason, after the list of entries).
 *  - One engine handle is one player: one open input, one output, one playback thread.  Every
 *    entry may be called from any one controlling thread (typically the GUI thread) while the
 *    handle plays; callbacks run on the playback thread.
 *  - No entry waits on the audio system: the playback thread alone opens, feeds and closes the
 *    device, and an entry waits for it at most about 400 ms (ESStop, ESClose, ESInitStream and
 *    ESDeInitModule return within half a second whatever the device does; the others at once).
 *    A device that does not let go in that time (a hung sound server) is left to the playback
 *    thread, which closes it when it can, or is abandoned when the process ends; the handle goes
 *    on at once, and its next ESInitStream opens a device of its own.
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

/* Player modes, read with ESGetPlayerMode (low 8 bits).  0 and 3 are fixed by the contract; the
 * others are this engine's choice. */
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
/* Output modes (ESSetOutputMode).  MMSYSTEM is waveOut on Windows, DIRECTSOUND is DirectSound
 * there; elsewhere both are the sound server (PulseAudio).  FILE writes a WAV file to the output
 * name; the names "/dev/null" and "NUL" select an unpaced null output instead. */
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
 * Every entry that takes a handle fails with ES_ERR_HANDLE for a handle that is 0, unknown or
 * already de-initialised.  ES_ERR_MEMORY / ES_ERR_RESOURCES may follow any call that allocates
 * (a buffer, a thread).  "Open modes" below are every mode but ES_MODE_CLOSED.
 *
 * Life of a handle
 *  ESInitModule()                 -> a new handle (never 0), mode CLOSED; 0 when out of memory.
 *  ESDeInitModule(h)              -> ends playback and closes everything in any mode, freeing
 *                                    the handle's thread, buffers and device.
 *  ESGetPlayerMode(h)             -> ES_MODE_* in the low 8 bits; CLOSED for an invalid handle.
 *                                    PLAYING turns into ENDED only once the last sample has left
 *                                    the output (drained), so a restart cuts nothing.
 *  ESLastError(h)                 -> code of the last failure on h (ES_ERR_HANDLE for a bad h);
 *                                    a success leaves it as it was.  A failure that happens on
 *                                    the playback thread is reported here too: ES_ERR_INTERNAL
 *                                    when decoding failed mid-stream (the mode still becomes
 *                                    ENDED after what could be decoded), ES_ERR_OUTPUT when the
 *                                    device failed.
 *                                    A device that fails mid-track (its sound server restarted,
 *                                    or its position standing still for 2 s while it holds data:
 *                                    waveOut blocks not done, DirectSound's play cursor) does not
 *                                    end the track: the engine keeps trying to reach a device,
 *                                    at once and then with pauses growing to 4 s, and goes on
 *                                    from the place last heard once one plays.  Meanwhile the
 *                                    mode stays PLAYING (or PAUSED), the position stands at that
 *                                    place, and every entry answers as at any other time (ESStop
 *                                    ends the wait).  A PulseAudio server that hangs but keeps
 *                                    its connection keeps the stream too, which plays on when the
 *                                    server does.  Only a device that stays away for 2 minutes
 *                                    ends the track (mode ENDED) as ES_ERR_OUTPUT, and the failure
 *                                    is reported once more, as the failure of the next
 *                                    ESInitStream or ESPlay (whatever was closed or opened in
 *                                    between; an ESStop forgets it).
 *
 * Settings: any mode; used by the next ESOpen (input), ESInitStream (output) or ESPlay (limits,
 * priority).  A value the engine does not support fails with ES_ERR_NOT_IMPLEMENTED and keeps
 * the old value.
 *  ESSetInputName(h, utf8)        -> the file ESOpen reads (NULL is the empty name).
 *  ESSetInputMode(h, ES_INPUT_*), ESSetOutputMode(h, ES_OUTPUT_*).
 *  ESSetOutputName(h, utf8)       -> the WAV file of ES_OUTPUT_FILE; "/dev/null" or "NUL" (any
 *                                    case) is the null output, which takes PCM as fast as it is
 *                                    decoded.
 *  ESSetDevNum(h, n)              -> 0: the system's default device; n >= 1: the n-th waveOut
 *                                    device (Windows).  Negative: ES_ERR_NOT_IMPLEMENTED.
 *  ESSetOutputDev(h, name)        -> a device by name: a waveOut device's product name on
 *                                    Windows, a PulseAudio sink elsewhere; "" the default.
 *  ESSetBuffers(h, count, bytes)  -> the output queue: count 2..64 buffers of 1024..1048576
 *                                    bytes (default 8 x 16384).  waveOut uses them as given;
 *                                    DirectSound makes one looping buffer of their total;
 *                                    PulseAudio takes their total, within 0.1..1 s, as its queue.
 *  ESSetLimits(h, startMs, endMs) -> ESPlay plays from startMs to endMs; endMs 0 = to the end.
 *                                    Negative values: ES_ERR_NOT_IMPLEMENTED.
 *  ESSetPriority(h, level)        -> Windows thread-priority level of the playback thread:
 *                                    -15, -2..2 or 15 (else ES_ERR_NOT_IMPLEMENTED).  On Linux a
 *                                    nice value of the thread; a refused raise is ignored.
 *  ESSetOutCB(h, data, action, user), ESSetInCB(h, open, close, size, seek, read, user)
 *                                 -> the callbacks of ES_OUTPUT_CALLBACK / ES_INPUT_CALLBACK.
 *                                    Output: action(INIT, rate, channels, 16) at ESInitStream
 *                                    (FALSE fails it with ES_ERR_OUTPUT), data(pcm, bytes) on the
 *                                    playback thread (FALSE stops with ES_ERR_OUTPUT),
 *                                    action(DONE) when the output is released.  Input: open,
 *                                    close and read are needed (else ES_ERR_CALLBACK at ESOpen);
 *                                    size and seek (absolute offsets) are optional, without them
 *                                    the length is unknown and a replay or seek fails.  Input
 *                                    callbacks run on the thread that calls ESOpen and on the
 *                                    playback thread.  A callback must not call the engine for
 *                                    its own handle.
 *
 * Playing
 *  ESOpen(h)                      -> CLOSED -> OPEN: opens the input and finds the first MPEG
 *                                    audio frame.  ES_ERR_MODE in any other mode; ES_ERR_INPUT
 *                                    for a file that is missing, empty, a folder, unreadable or
 *                                    holds no MPEG audio (the mode stays CLOSED); ES_ERR_CALLBACK
 *                                    for missing input callbacks.
 *  ESInitStream(h)                -> OPEN, READY, ENDED or STOPPED -> READY: opens a new output
 *                                    in the stream's format.  ES_ERR_MODE when CLOSED, PLAYING or
 *                                    PAUSED; ES_ERR_OUTPUT when the output cannot be opened (the
 *                                    mode becomes OPEN); ES_ERR_CALLBACK for missing callbacks.
 *                                    A device that takes longer than the entry waits goes on
 *                                    opening on the playback thread: ESPlay's music starts once
 *                                    it is open.  A sound server's stream that the last track
 *                                    played to its end on is taken over instead, when the output
 *                                    settings and the format are the same and it is at most 2.5 s
 *                                    since the end (also across ESClose and ESOpen): the next
 *                                    track is heard at once.  ESStop and ESDeInitModule close it.
 *  ESPlay(h)                      -> READY -> PLAYING, from the start limit (or the position
 *                                    set with ESSetPos since); else ES_ERR_MODE.  After ENDED,
 *                                    ESInitStream + ESPlay plays the file again from its start.
 *  ESStop(h)                      -> PLAYING, PAUSED or READY -> STOPPED, silent at once (what
 *                                    the device still queued is dropped); in other modes it does
 *                                    nothing and succeeds.  The input stays open; no device stays
 *                                    open.
 *  ESPause(h) / ESResume(h)       -> PLAYING -> PAUSED / PAUSED -> PLAYING, position kept; else
 *                                    ES_ERR_MODE.
 *  ESClose(h)                     -> stops and closes: any mode -> CLOSED; always succeeds.
 *
 * Facts (open modes; ES_ERR_MODE when CLOSED; ES_ERR_NOT_IMPLEMENTED for a NULL result address)
 *  ESGetPos(h, &ms)               -> the position heard (not merely decoded), in milliseconds.
 *  ESSetPos(h, ms)                -> seeks (sample-exact) while PLAYING or PAUSED; otherwise sets
 *                                    where the next ESPlay starts.  Beyond the end: the end.
 *  ESGetSize(h, &ms)              -> the length that decodes, in milliseconds (ES_ERR_NOT_-
 *                                    IMPLEMENTED when an unseekable input hides it).
 *  ESGetInfo1(h, &rate, &channels, &bitrateKbps)   (VBR: the average bit rate)
 *  ESGetInfo2(h, &mpegVersion (1, 2, 25 for 2.5), &layer (1..3),
 *                &channelMode (0 stereo, 1 joint, 2 dual, 3 mono)).
 *  ESGetVolume / ESSetVolume(h, 0..ES_VOLUME_FULL applied to both channels; larger values are
 *                                    taken as ES_VOLUME_FULL, negative as 0), any mode, heard
 *                                    within the output's queue.  ESCanSetVolume(h) succeeds:
 *                                    every output has it.
 *
 * Texts (no handle): ESGetName, ESGetExts (';'-separated patterns such as "*.mp3;*.mp2"),
 *  ESGetAbout, ESGetVersion(buffer, &length) through the two-call query above; a NULL length
 *  fails.
 */
/* Full volume for ESGetVolume / ESSetVolume: the samples as decoded, untouched. */
#define ES_VOLUME_FULL 65535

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

/*
 * Optional entries, beside the 34: a module may lack them and is still a module of this
 * contract; a player binds each one it finds and does without the others.
 *
 *  ESLastErrorReason(h, buffer, &length)
 *                                 -> why the last failure on h happened, in the words of the
 *                                    system, the sound server or the decoder that it came from,
 *                                    after what was being done: "connecting to the sound server:
 *                                    Connection refused", "opening the file: No such file or
 *                                    directory".  English, for a person to read (a message, a
 *                                    log), never to be parsed.  It belongs to the failure that
 *                                    ESLastError reports and changes with it: "" when nothing
 *                                    said why, or before the first failure.  Read through the
 *                                    two-call query; the second call fails (and writes nothing)
 *                                    if a failure in between has made the reason longer than the
 *                                    capacity.  Fails for a bad h.  Reading it changes neither
 *                                    the last error nor its reason.
 *
 *  ESGetTag(h, field, buffer, &length)
 *                                 -> what the open file's tags (ID3v1, ID3v2.2, 2.3 and 2.4 in
 *                                    Latin-1, UTF-16 or UTF-8) say of one field, ES_TAG_* below:
 *                                    texts in UTF-8 as the tag has them (several values of one
 *                                    field joined by " / ", the track number as "3" or "3/12",
 *                                    a numbered genre by its name); where ID3v2 lacks a field,
 *                                    ID3v1's.  ES_TAG_PICTURE is the bytes of the front cover
 *                                    (else of the first picture) as the tag holds them, not
 *                                    checked to be an image, its length counted in bytes; the
 *                                    buffer's extra byte gets a zero as for a text.  A field
 *                                    the file lacks is "" (length 0), as is every field of an
 *                                    input whose size is unknown.  The tags are read by ESOpen
 *                                    and stay until ESClose; a tag that cannot be read gives
 *                                    "" and never keeps the file from playing.  Read through
 *                                    the two-call query; fails for a bad h, in mode CLOSED, for
 *                                    an unknown field and for a capacity too small.  Reading it
 *                                    changes neither the last error nor its reason.
 */
#define ELAMP_OPTIONAL_ENTRIES(X)                                              \
  X(ESBool, ESLastErrorReason, (ESHandle h, char* buffer, int32_t* length)) \
  X(ESBool, ESGetTag, (ESHandle h, int32_t field, char* buffer, int32_t* length))

/* Fields of ESGetTag. */
enum {
  ES_TAG_TITLE = 0,
  ES_TAG_ARTIST = 1,
  ES_TAG_ALBUM = 2,
  ES_TAG_TRACK = 3,   /* "3" or "3/12" */
  ES_TAG_YEAR = 4,
  ES_TAG_GENRE = 5,
  ES_TAG_PICTURE = 6  /* bytes, not text */
};

/* Pointer types for binding: ESOpenProc, ESPlayProc, ... */
#define ELAMP_DECLARE_PROC_TYPE(result, name, params) typedef result(ES_CALL* name##Proc) params;
ELAMP_ENTRIES(ELAMP_DECLARE_PROC_TYPE)
ELAMP_OPTIONAL_ENTRIES(ELAMP_DECLARE_PROC_TYPE)
#undef ELAMP_DECLARE_PROC_TYPE

/* Declarations, for the module that implements them. */
#define ELAMP_DECLARE_ENTRY(result, name, params) ES_EXPORT result ES_CALL name params;
ELAMP_ENTRIES(ELAMP_DECLARE_ENTRY)
ELAMP_OPTIONAL_ENTRIES(ELAMP_DECLARE_ENTRY)
#undef ELAMP_DECLARE_ENTRY

#define ELAMP_ENTRY_COUNT 34

#ifdef __cplusplus
}
#endif

#endif /* PINEWINK_ELAMP_H */
