// MD5 of a file, printed as md5sum prints it.
#include <ReZididAzi/MD5.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: md5 FILE\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  ReZididAzi::MD5 digest;
  // INSTALLATION_ERROR when the system's digest library is missing.
  const ReZididAzi::Result started = digest.Init();
  if (!started.IsOK()) {
    std::fprintf(stderr, "no digest library: %s\n", started.GetCodeString());
    std::fclose(file);
    return 1;
  }
  unsigned char buffer[65536];
  std::size_t length;
  // A short read is still hashed; only a count of zero ends the loop, and fread returns that both
  // at the end of the file and on an error.
  while ((length = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    digest.Update(buffer, static_cast<uint32_t>(length));
  }
  // Tells the two apart, and must be asked before fclose ends the stream. A file read only in part
  // prints no digest.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return 1;
  digest.Final();
  for (std::size_t i = 0; i < ReZididAzi::MD5::kDigestSize; ++i) {
    std::printf("%02x", digest.GetDigest()[i]);
  }
  std::printf("  %s\n", argv[1]);
  return 0;
}
