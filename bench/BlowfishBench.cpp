// Blowfish ECB throughput against OpenSSL's BF_ecb_encrypt, in the same run,
// each direction at each size. Both directions run the same code with the
// P-array read the other way: one run of a few hundred milliseconds on a
// busy machine can show either at half its speed, so compare them over
// repetitions (--benchmark_repetitions with random interleaving).
#include <ReZididAzi/Blowfish.h>
#include <benchmark/benchmark.h>
// OpenSSL, the peer, deprecates its low-level cipher calls.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <cstring>
#include <vector>

namespace {

constexpr char kKey[] = "a benchmark password";

void BlowfishEncrypt(benchmark::State& state) {
  std::vector<unsigned char> data(static_cast<size_t>(state.range(0)), 0x5A);
  const Blowfish cipher(kKey);
  for (auto _ : state) {
    cipher.Encrypt(data.data(), static_cast<uint32_t>(data.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BlowfishEncrypt)->Arg(8)->Arg(4096)->Arg(65536);

void BlowfishDecrypt(benchmark::State& state) {
  std::vector<unsigned char> data(static_cast<size_t>(state.range(0)), 0x5A);
  const Blowfish cipher(kKey);
  for (auto _ : state) {
    cipher.Decrypt(data.data(), static_cast<uint32_t>(data.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BlowfishDecrypt)->Arg(8)->Arg(4096)->Arg(65536);

void OpenSslBfEcbEncrypt(benchmark::State& state) {
  std::vector<unsigned char> data(static_cast<size_t>(state.range(0)), 0x5A);
  BF_KEY key;
  BF_set_key(&key, static_cast<int>(std::strlen(kKey)),
             reinterpret_cast<const unsigned char*>(kKey));
  for (auto _ : state) {
    for (size_t at = 0; at < data.size(); at += 8) {
      BF_ecb_encrypt(data.data() + at, data.data() + at, &key, BF_ENCRYPT);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OpenSslBfEcbEncrypt)->Arg(8)->Arg(4096)->Arg(65536);

void OpenSslBfEcbDecrypt(benchmark::State& state) {
  std::vector<unsigned char> data(static_cast<size_t>(state.range(0)), 0x5A);
  BF_KEY key;
  BF_set_key(&key, static_cast<int>(std::strlen(kKey)),
             reinterpret_cast<const unsigned char*>(kKey));
  for (auto _ : state) {
    for (size_t at = 0; at < data.size(); at += 8) {
      BF_ecb_encrypt(data.data() + at, data.data() + at, &key, BF_DECRYPT);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OpenSslBfEcbDecrypt)->Arg(8)->Arg(4096)->Arg(65536);

// Keying: the 521 encipherments of the key schedule.
void BlowfishSetPasswd(benchmark::State& state) {
  Blowfish cipher;
  for (auto _ : state) cipher.Set_Passwd(kKey);
}
BENCHMARK(BlowfishSetPasswd);

void OpenSslBfSetKey(benchmark::State& state) {
  BF_KEY key;
  for (auto _ : state) {
    BF_set_key(&key, static_cast<int>(std::strlen(kKey)),
               reinterpret_cast<const unsigned char*>(kKey));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(OpenSslBfSetKey);

}  // namespace

BENCHMARK_MAIN();
