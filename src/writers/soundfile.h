// A sound as a file: 16-bit PCM in WAV or FLAC, or Ogg Vorbis, encoded by libsndfile and written
// block by block as it is computed, so that an hour takes no more memory than a second.
//
// libsndfile writes into the descriptor through its virtual I/O. A regular file, written from its
// start, lets it go back and complete what it could not know at first: the lengths in the WAV
// header, FLAC's sample count and checksum. A stream (a pipe, a terminal, a socket) only takes
// more bytes, where libsndfile refuses WAV: there the WAV header goes out first with its final
// lengths, known from the length of the sound before its first sample, and what the library later
// writes over it is only checked to agree; FLAC's count and checksum stay "unknown", as any
// encoder writing to a pipe leaves them; Ogg never goes back.
#pragma once

#include "sound/signal.h"
#include "writers/result.h"

#include <cstdint>
#include <optional>

namespace writers {

enum class SoundFormat { Wav, Flac, Ogg };

// Loads libsndfile, which a run loads only when it writes a sound; nullopt once it is there, or
// why it cannot be loaded. Throws std::bad_alloc where memory runs out.
std::optional<Failure> loadSoundLibrary();

// The size of the WAV file of signal: its header and its samples.
std::uint64_t wavFileSize(const sound::Signal& signal);

// Writes the whole sound into fd from its position. seekable: fd is a regular file that stands at
// its start, and it is left at the sound's end. Throws std::bad_alloc where libsndfile or its
// codecs run out of memory.
std::optional<Failure> writeSound(
    const sound::Signal& signal, SoundFormat format, int fd, bool seekable);

} // namespace writers
