// The engine module as the tests meet it: loaded from its file like any host loads it, with all
// 34 entries and the optional ones bound by name (this engine has every one).
#pragma once

#include <string>

#include "elamp.h"

namespace enginetest {

struct EngineApi {
#define ENGINE_API_MEMBER(result, name, params) name##Proc name = nullptr;
  ELAMP_ENTRIES(ENGINE_API_MEMBER)
  ELAMP_OPTIONAL_ENTRIES(ENGINE_API_MEMBER)
#undef ENGINE_API_MEMBER
  int bound = 0;  // how many of the entries were found
};

// The 34 and the optional ones.
#define ENGINE_API_ONE(result, name, params) +1
inline constexpr int kEveryEntry = ELAMP_ENTRY_COUNT ELAMP_OPTIONAL_ENTRIES(ENGINE_API_ONE);
#undef ENGINE_API_ONE

// ESLastErrorReason through the two-call query; "<query failed>" when either call fails.
std::string ReasonOf(const EngineApi& engine, ESHandle h);

// ESInitStream, then ESPlay: false once the start has failed. A device still opening when
// ESInitStream has waited its time (a busy machine) fails later, as the end of the track it could
// not begin, with the failure as the last error; that is waited for, up to 30 s.
bool Starts(const EngineApi& engine, ESHandle h);

// Loads the module once per process (it stays loaded); the path is the built elamp.esp.
// Returns nullptr and fills `error` when the module or an entry is missing.
const EngineApi* LoadEngine(const std::string& path, std::string* error);

}  // namespace enginetest
