// MD5 throughput against OpenSSL's EVP MD5, in the same run: the difference
// is the cost of the library's call layer.
#include <ReZididAzi/MD5.h>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<unsigned char> Data(size_t size) {
  std::vector<unsigned char> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 131 + 7);
  return data;
}

void Md5Digest(benchmark::State& state) {
  const std::vector<unsigned char> data = Data(static_cast<size_t>(state.range(0)));
  ReZididAzi::MD5 md5;
  for (auto _ : state) {
    md5.Init();
    md5.Update(data.data(), static_cast<uint32_t>(data.size()));
    md5.Final();
    benchmark::DoNotOptimize(md5.GetDigest()[0]);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Md5Digest)->Arg(64)->Arg(1024)->Arg(65536);

// The digest is fetched from OpenSSL's provider once, as a program that
// hashes often would: EVP_md5() would fetch it again at every Init (some
// 200 ns), which is no part of hashing.
void OpenSslEvpMd5Digest(benchmark::State& state) {
  const std::vector<unsigned char> data = Data(static_cast<size_t>(state.range(0)));
  EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  EVP_MD_CTX* const context = EVP_MD_CTX_new();
  if (md5 == nullptr || context == nullptr) state.SkipWithError("OpenSSL has no MD5 here");
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_DigestInit_ex(context, md5, nullptr);
    EVP_DigestUpdate(context, data.data(), data.size());
    EVP_DigestFinal_ex(context, digest, &length);
    benchmark::DoNotOptimize(digest[0]);
  }
  EVP_MD_CTX_free(context);
  EVP_MD_free(md5);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OpenSslEvpMd5Digest)->Arg(64)->Arg(1024)->Arg(65536);

// Many small updates into one digest: the call layer's cost per call.
void Md5SmallUpdates(benchmark::State& state) {
  const std::vector<unsigned char> data = Data(16);
  ReZididAzi::MD5 md5;
  md5.Init();
  for (auto _ : state) md5.Update(data.data(), 16);
  state.SetBytesProcessed(state.iterations() * 16);
}
BENCHMARK(Md5SmallUpdates);

void OpenSslEvpMd5SmallUpdates(benchmark::State& state) {
  const std::vector<unsigned char> data = Data(16);
  EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  EVP_MD_CTX* const context = EVP_MD_CTX_new();
  if (md5 == nullptr || context == nullptr) state.SkipWithError("OpenSSL has no MD5 here");
  EVP_DigestInit_ex(context, md5, nullptr);
  for (auto _ : state) EVP_DigestUpdate(context, data.data(), 16);
  EVP_MD_CTX_free(context);
  EVP_MD_free(md5);
  state.SetBytesProcessed(state.iterations() * 16);
}
BENCHMARK(OpenSslEvpMd5SmallUpdates);

}  // namespace

BENCHMARK_MAIN();
