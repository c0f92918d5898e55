#pragma once
// A file a benchmark writes in the temporary folder, removed when the object
// goes: held as a function's static, it is removed at the program's end
// whatever the benchmarks that used it did. The name carries the process
// number, so runs side by side do not meet.

#include <unistd.h>

#include <cstdio>
#include <string>

namespace tv::bench {

class ScratchFile {
  public:
    // /tmp/tarnoval-bench-<pid>-<tag>
    explicit ScratchFile(const std::string& tag) : path_("/tmp/tarnoval-bench-") {
        path_.append(std::to_string(::getpid())).append(1, '-').append(tag);
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace tv::bench
