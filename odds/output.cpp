/*
 * Collects characters and hands them to write() when the buffer fills, on a flush and on
 * destruction. The first failure is kept, and later output is dropped and reported as failed.
 */
#include "output.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace odds {

FileOutput::FileOutput(int fd) : fd_(fd) {
    if (fcntl(fd, F_GETFD) == -1) {
        error_ = errno;
        // Held on /dev/null, so that no file the program opens later takes the number and
        // receives the output; it is never written to.
        const int held = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // With a lower descriptor closed too, open takes that number instead of fd.
        if (held >= 0 && held != fd)
            close(held);
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FileOutput::~FileOutput() {
    drain();
}

FileOutput::int_type FileOutput::overflow(int_type c) {
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        // There is room for c, as drain has just emptied the buffer.
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FileOutput::sync() {
    return drain() ? 0 : -1;
}

bool FileOutput::drain() {
    const char* from = pbase();
    const char* to = pptr();
    // Emptied before the error check, so text after a failure cannot pile up; from and to still
    // mark the old text.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (error_ != 0)
        return false;
    while (from < to) {
        const ssize_t n = write(fd_, from, static_cast<std::size_t>(to - from));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            return false;
        }
        from += n;
    }
    return true;
}

} // namespace odds
