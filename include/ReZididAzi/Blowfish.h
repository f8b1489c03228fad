// Blowfish: the published 64-bit block cipher, keyed from a text password,
// working in place on caller buffers block by block; and a plain handle
// interface for callers that cannot use classes.
#ifndef REZIDIDAZI_BLOWFISH_H
#define REZIDIDAZI_BLOWFISH_H

#include <ReZididAzi/Export.h>

#include <cstdint>

// One half of a block, as a 32-bit word.
union Word {
  // The half, in the machine's byte order.
  uint32_t word;
};

// A Blowfish key schedule: the P-array and the four S-boxes, nothing else, so
// a copy carries the whole key. An object that was never keyed, or was reset,
// holds the published initial tables.
//
// Blocks are 8 bytes: bytes 0 to 3 are the left half and bytes 4 to 7 the
// right half, each a little-endian 32-bit word. No chaining: equal plaintext
// blocks give equal ciphertext blocks.
//
// Encrypt and Decrypt only read the key schedule and may run at once on one
// object; Reset, Set_Passwd and assignment must not overlap any other use.
class REZIDIDAZI_API Blowfish {
 public:
  // Unkeyed: the initial tables.
  Blowfish();
  // Keyed by Set_Passwd(password); null asks on the console.
  explicit Blowfish(const char* password);
  Blowfish(const Blowfish& other) = default;
  // Resets, so that the key does not outlive the object.
  ~Blowfish();
  Blowfish& operator=(const Blowfish& other);

  // Enciphers `length` bytes in place. Unless `length` is a non-zero
  // multiple of 8, nothing at all is touched.
  void Encrypt(void* data, uint32_t length) const;
  // Deciphers as Encrypt enciphers; `flag` has no effect.
  void Decrypt(void* data, uint32_t length, bool flag = false) const;

  // Back to the published initial tables.
  void Reset();
  // Rekeys from the initial tables with the characters of `password` (all of
  // them; only the first 72 can matter). An empty password leaves the cipher
  // unkeyed. Null prompts on the console: BEL and "Enter your password: " on
  // standard output, one line from standard input, of which at most 255
  // characters are kept, asked again while longer than 56. End of input
  // gives the empty password. On a terminal (a Windows console) the typed
  // line is not echoed; what was typed ahead of the prompt is kept; Ctrl-C,
  // Ctrl-\, SIGTERM or SIGHUP at the prompt (Ctrl-C, Ctrl-Break or closing
  // the console) give the echo back before the process ends, while a signal
  // the program ignores stays ignored. Prompts on a terminal run one at a
  // time.
  //
  // Wiped when the call returns: the library's own 256-character buffer of
  // the typed line. Not wiped, since the library does not own them: the C
  // runtime's buffer of standard input, which keeps the line until later
  // input overwrites it; the terminal's or console's own buffers; and a
  // password that the caller passes in. The key schedule is wiped when the
  // cipher is reset or destroyed.
  void Set_Passwd(const char* password);

 private:
  // Enciphers one block held as two halves.
  void BF_En(Word* left, Word* right) const;
  // The key schedule over the current tables; `key` is not empty.
  void Gen_Subkeys(const char* key);

  uint32_t P[18];
  uint32_t S[4][256];
};

// Ciphers kept under integer handles in a process-wide table, guarded by a
// lock. Handles count 0, 1, 2, ... in order of creation and are not reused
// until the count passes the largest int, after which it starts again at 0,
// skipping handles in use.
extern "C" {
// A cipher keyed as Blowfish(password) (null prompts); returns its handle.
REZIDIDAZI_API int CreateBF(const char* password);
// Encrypt / Decrypt with the cipher of `handle`; an unknown handle does nothing.
REZIDIDAZI_API void Encode(int handle, void* data, uint32_t length);
REZIDIDAZI_API void Decode(int handle, void* data, uint32_t length);
// Removes and destroys the cipher of `handle`; an unknown handle does nothing.
REZIDIDAZI_API void DeleteBF(int handle);
}

#endif
