#pragma once
// Standard output written straight to its file descriptor, keeping why a write failed (a full
// disk, a closed descriptor), so that the program can say so rather than end as if all went
// well.
#include <array>
#include <streambuf>

namespace odds {

class FileOutput final : public std::streambuf {
  public:
    explicit FileOutput(int fd);
    ~FileOutput() override;
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    /// The errno of the first write that failed, 0 while none has.
    int error() const { return error_; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool drain();

    int fd_;
    int error_ = 0;
    std::array<char, 8192> buffer_{};
};

} // namespace odds
