/*
 * Turns the ID3 data that libmpg123 has parsed into a TrackTags that owns copies of everything.
 * ReadTags is the way in: it fills the fields from ID3v2 first, then lets ID3v1 supply those still
 * empty, so the order of the two steps decides which tag wins. Genres given as numbers are looked
 * up in a fixed table on the way. At the end the text fields, but not the picture, are made valid
 * UTF-8. Nothing is kept between calls.
 */
#include "engine/id3_tags.h"

#include <mpg123.h>

#include <cstring>

namespace elamp {
namespace {

// The genres ID3v1 numbers, in their order; ID3v2.3 refers to them as "(n)".
constexpr const char* kGenres[] = {"Blues",
                                   "Classic Rock",
                                   "Country",
                                   "Dance",
                                   "Disco",
                                   "Funk",
                                   "Grunge",
                                   "Hip-Hop",
                                   "Jazz",
                                   "Metal",
                                   "New Age",
                                   "Oldies",
                                   "Other",
                                   "Pop",
                                   "R&B",
                                   "Rap",
                                   "Reggae",
                                   "Rock",
                                   "Techno",
                                   "Industrial",
                                   "Alternative",
                                   "Ska",
                                   "Death Metal",
                                   "Pranks",
                                   "Soundtrack",
                                   "Euro-Techno",
                                   "Ambient",
                                   "Trip-Hop",
                                   "Vocal",
                                   "Jazz+Funk",
                                   "Fusion",
                                   "Trance",
                                   "Classical",
                                   "Instrumental",
                                   "Acid",
                                   "House",
                                   "Game",
                                   "Sound Clip",
                                   "Gospel",
                                   "Noise",
                                   "AlternRock",
                                   "Bass",
                                   "Soul",
                                   "Punk",
                                   "Space",
                                   "Meditative",
                                   "Instrumental Pop",
                                   "Instrumental Rock",
                                   "Ethnic",
                                   "Gothic",
                                   "Darkwave",
                                   "Techno-Industrial",
                                   "Electronic",
                                   "Pop-Folk",
                                   "Eurodance",
                                   "Dream",
                                   "Southern Rock",
                                   "Comedy",
                                   "Cult",
                                   "Gangsta",
                                   "Top 40",
                                   "Christian Rap",
                                   "Pop/Funk",
                                   "Jungle",
                                   "Native American",
                                   "Cabaret",
                                   "New Wave",
                                   "Psychedelic",
                                   "Rave",
                                   "Showtunes",
                                   "Trailer",
                                   "Lo-Fi",
                                   "Tribal",
                                   "Acid Punk",
                                   "Acid Jazz",
                                   "Polka",
                                   "Retro",
                                   "Musical",
                                   "Rock & Roll",
                                   "Hard Rock"};
// The table has 80 names, so 79 is the highest number that has one. A name's place is its number:
// inserting or reordering entries would rename genres.
constexpr size_t kGenreCount = sizeof kGenres / sizeof kGenres[0];

constexpr unsigned char kFrontCover = 3;  // the APIC picture type of a front cover

// The limit of three digits keeps std::stoi in NumberedGenre from overflowing, and the check for
// an empty text keeps it from throwing. A longer number such as "1984" is taken as a name.
bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Call it only with text that passed AllDigits. "17" gives "Rock"; "200" is past the table and
// gives an empty text, which leaves the genre open for ID3v1 to fill.
std::string NumberedGenre(const std::string& number) {
  const size_t index = static_cast<size_t>(std::stoi(number));
  return index < kGenreCount ? kGenres[index] : std::string();
}

// An ID3v2 text frame may hold several values, each ending in a zero byte (ID3v2.4): they are
// given as one text, " / " between them, so that a second artist is not lost.
std::string Values(const mpg123_string* text) {
  if (!text || !text->p || text->fill == 0) return {};
  std::string joined;
  size_t at = 0;
  while (at < text->fill) {
    // The search stops at fill, so a last value without its zero byte is not overrun. The four
    // bytes "A", zero, "B", zero give "A / B"; empty values add neither text nor separator.
    const size_t length = strnlen(text->p + at, text->fill - at);
    if (length > 0) {
      if (!joined.empty()) joined += " / ";
      joined.append(text->p + at, length);
    }
    // One more than the length steps over the zero byte. After an unterminated value this lands
    // just past fill, which ends the loop as well.
    at += length + 1;
  }
  return joined;
}

// The id is a four-letter literal with its terminator, hence the 5. Only four bytes are compared
// because libmpg123 stores frame ids without a terminator.
std::string FrameText(const mpg123_id3v2& v2, const char (&id)[5]) {
  std::string found;
  for (size_t i = 0; i < v2.texts; ++i) {
    if (std::memcmp(v2.text[i].id, id, 4) == 0) found = Values(&v2.text[i].text);
  }
  return found;  // the last one, as libmpg123's own title and artist are
}

void FillFromV2(const mpg123_id3v2& v2, TrackTags& tags) {
  tags.title = Values(v2.title);
  tags.artist = Values(v2.artist);
  tags.album = Values(v2.album);
  tags.year = Values(v2.year);
  // ID3v2.4 replaced the year frame with a recording time, which is taken whole, so the year may
  // read "2004-05-01".
  if (tags.year.empty()) tags.year = FrameText(v2, "TDRC");
  tags.genre = GenreName(Values(v2.genre));
  tags.track = FrameText(v2, "TRCK");
  // The first picture with data is kept as a fallback, while a front cover ends the search
  // wherever it stands.
  const mpg123_picture* chosen = nullptr;
  for (size_t i = 0; i < v2.pictures; ++i) {
    const mpg123_picture& picture = v2.picture[i];
    if (!picture.data || picture.size == 0) continue;
    if (static_cast<unsigned char>(picture.type) == kFrontCover) {
      chosen = &picture;
      break;
    }
    if (!chosen) chosen = &picture;
  }
  // The bytes belong to the libmpg123 handle, so they are copied with their size; a picture may
  // contain zero bytes.
  if (chosen) tags.picture.assign(reinterpret_cast<const char*>(chosen->data), chosen->size);
}

void FillFromV1(const mpg123_id3v1& v1, TrackTags& tags) {
  // Without the "TAG" mark the block is no ID3v1 tag, and its fields are not read.
  if (std::memcmp(v1.tag, "TAG", 3) != 0) return;
  // The fields have a fixed width and need no terminator when full, so each is passed with its
  // size.
  if (tags.title.empty()) tags.title = Id3v1Text(v1.title, sizeof v1.title);
  if (tags.artist.empty()) tags.artist = Id3v1Text(v1.artist, sizeof v1.artist);
  if (tags.album.empty()) tags.album = Id3v1Text(v1.album, sizeof v1.album);
  if (tags.year.empty()) tags.year = Id3v1Text(v1.year, sizeof v1.year);
  // ID3v1.1: a zero before the comment's last byte makes that byte the track number.
  if (tags.track.empty() && v1.comment[28] == 0 && v1.comment[29] != 0)
    tags.track = std::to_string(static_cast<unsigned char>(v1.comment[29]));
  // A number past the table, such as 255, leaves the genre empty.
  if (tags.genre.empty() && v1.genre < kGenreCount) tags.genre = kGenres[v1.genre];
}

// The length of the UTF-8 sequence at text[at], or 0 when it is none (cut short, overlong, a
// surrogate, beyond U+10FFFF).
size_t Utf8SequenceAt(const std::string& text, size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) return 1;
  // C0 and C1 could only begin overlong forms and F5 upwards only points beyond U+10FFFF, so these
  // fall to 0, as do continuation bytes standing alone.
  const size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. The bytes
  // E2 82 AC go from 0x02 through 0x82 to 0x20AC.
  uint32_t point = c & (0xFF >> (length + 1));
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3F);
  }
  // The smallest point that needs each length, indexed by that length. E0 80 80 decodes to 0,
  // below 0x800, and is refused as overlong.
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
    return 0;
  return length;
}

// libmpg123 hands on what a broken UTF-16 or a mislabelled text decodes to, which need not be
// UTF-8: each byte that begins no sequence becomes U+FFFD, so that every text handed out is.
std::string ValidUtf8(const std::string& text) {
  std::string valid;
  valid.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8SequenceAt(text, at);
    if (length == 0) {
      valid += "\xEF\xBF\xBD";
      // Only the one bad byte is passed over, so a good character right after it survives: C3 41
      // becomes U+FFFD and "A".
      ++at;
    } else {
      valid.append(text, at, length);
      at += length;
    }
  }
  return valid;
}

}  // namespace

std::string Id3v1Text(const char* field, size_t size) {
  // A field that is full has no zero byte, so the search is bounded by its size.
  size_t length = strnlen(field, size);
  while (length > 0 && field[length - 1] == ' ') --length;
  std::string utf8;
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // Latin-1 bytes equal their code points, so two bytes are enough from 0x80 up: E9 becomes C3
      // A9.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

std::string GenreName(const std::string& genre) {
  if (AllDigits(genre)) return NumberedGenre(genre);
  if (genre.size() > 2 && genre[0] == '(') {
    const size_t close = genre.find(')');
    // A closing bracket at 1 would mean empty brackets; such a text is returned unchanged.
    if (close != std::string::npos && close > 1) {
      const std::string inside = genre.substr(1, close - 1);
      const std::string after = genre.substr(close + 1);
      if (!after.empty()) return after;  // "(17)Rock": the name given
      // "(17)" becomes "Rock", while brackets around anything but a short number, as in "(RX)",
      // fall through and stay as they are.
      if (AllDigits(inside)) return NumberedGenre(inside);
    }
  }
  return genre;
}

TrackTags ReadTags(mpg123_handle* handle) {
  TrackTags tags;
  mpg123_id3v1* v1 = nullptr;
  mpg123_id3v2* v2 = nullptr;
  // With no ID3 data the result is simply empty, the same as for tags that cannot be fetched.
  if ((mpg123_meta_check(handle) & MPG123_ID3) == 0) return tags;
  if (mpg123_id3(handle, &v1, &v2) != MPG123_OK) return tags;
  // This must come before FillFromV1, which writes only to fields that are still empty.
  if (v2) FillFromV2(*v2, tags);
  if (v1) FillFromV1(*v1, tags);
  // The picture is left out on purpose: replacing bytes that are not UTF-8 would ruin the image.
  for (std::string* text :
       {&tags.title, &tags.artist, &tags.album, &tags.track, &tags.year, &tags.genre}) {
    *text = ValidUtf8(*text);
  }
  return tags;
}

}  // namespace elamp
