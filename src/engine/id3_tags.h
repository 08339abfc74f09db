// What a file's ID3 tags say of the track (ID3v2.2/2.3/2.4 at its start, ID3v1 at its end), as
// ESGetTag hands it out: texts in UTF-8, the cover as the picture's own bytes.
#pragma once

#include <cstdint>
#include <string>

struct mpg123_handle_struct;

namespace elamp {

struct TrackTags {
  std::string title, artist, album, track, year, genre;
  std::string picture;  // the front cover's bytes, else the first picture's; empty for none
};

// The tags libmpg123 found on a handle that has read the stream (ID3v2 is parsed when the first
// frame is read, ID3v1 when a seekable stream is opened). ID3v2 wins field by field; what it
// lacks comes from ID3v1. A tag libmpg123 could not make sense of gives nothing, never a failure.
TrackTags ReadTags(mpg123_handle_struct* handle);

// ID3v1 text (Latin-1, padded with spaces or zeros) as UTF-8.
std::string Id3v1Text(const char* field, size_t size);
// A genre as ID3v1's number or ID3v2.3's "(17)" / "(17)Rock" names it, as a name: "Rock".
std::string GenreName(const std::string& genre);

}  // namespace elamp
