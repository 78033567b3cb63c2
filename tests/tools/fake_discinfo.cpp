// Stands in for vevizevi-discinfo in the tests of the disc reader: the
// source it is given names what it does, so that the tests can meet every way
// a helper fails without the real one having a way to be told to fail.
//
//   fake_discinfo valid             a well-formed disc, ends with 0
//   fake_discinfo valid-exit3       the same, ends with 3
//   fake_discinfo valid-then-hang   the same, then never ends
//   fake_discinfo hang:PIDFILE      writes its process id to PIDFILE, never ends
//   fake_discinfo mute-hang         closes its output, never ends
//   fake_discinfo crash             dies of SIGSEGV
//   fake_discinfo crash-after-half  half of a well-formed disc, then SIGSEGV
//   fake_discinfo flood             writes without end
//   fake_discinfo garbage           bytes that are no disc, ends with 0
//   fake_discinfo valid-in-2gib     maps 2 GiB of memory, then as valid; ends
//                                   with 1 when it cannot have them

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const char kValid[] =
    "vevizevi-discinfo 1\n"
    "id 42\n"
    "titlesets 1\n"
    "menus 00000000\n"
    "menus 00010000\n"
    "titles 1\n"
    "title 1 3 00:01:00:00 25 0 1 0\n"
    "audio de 48512\n"
    "end\n";

void Write(const char* text, size_t size) {
  std::fwrite(text, 1, size, stdout);
  std::fflush(stdout);
}

[[noreturn]] void Hang() {
  for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string mode = argv[1];
  if (mode == "valid") {
    Write(kValid, std::strlen(kValid));
    return 0;
  }
  if (mode == "valid-exit3") {
    Write(kValid, std::strlen(kValid));
    return 3;
  }
  if (mode == "valid-then-hang") {
    Write(kValid, std::strlen(kValid));
    Hang();
  }
  if (mode.rfind("hang:", 0) == 0) {
    if (FILE* file = std::fopen(mode.substr(5).c_str(), "w")) {
      std::fprintf(file, "%d\n", static_cast<int>(::getpid()));
      std::fclose(file);
    }
    Hang();
  }
  if (mode == "mute-hang") {
    std::fclose(stdout);
    Hang();
  }
  if (mode == "crash") std::raise(SIGSEGV);
  if (mode == "crash-after-half") {
    Write(kValid, std::strlen(kValid) / 2);
    std::raise(SIGSEGV);
  }
  if (mode == "flood") {
    static char line[4096];
    std::memset(line, 'x', sizeof line);
    for (;;) Write(line, sizeof line);
  }
  if (mode == "valid-in-2gib") {
    const size_t size = size_t{2} << 30;
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return 1;
    Write(kValid, std::strlen(kValid));
    ::munmap(memory, size);
    return 0;
  }
  if (mode == "garbage") {
    Write("\x7f" "ELF\0\1\2 id 99\n\xff\xfe", 16);
    return 0;
  }
  return 2;
}
