#include "platform/bounded_pipe_read.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace quillmint {
namespace {

// Another program writing `size` bytes into a pipe, blocking while it is full, until the reader closes it.
struct Writer {
    explicit Writer(std::size_t size) {
        std::signal(SIGPIPE, SIG_IGN); // a closed reader ends the write with EPIPE instead
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        readEnd = fds[0];
        ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
        thread = std::thread([this, size, fd = fds[1]] {
            const std::string chunk(64 * 1024, 'x');
            while (written < size) {
                const ssize_t n = ::write(fd, chunk.data(), std::min(chunk.size(), size - written));
                if (n <= 0)
                    break;
                written += static_cast<std::size_t>(n);
            }
            ::close(fd);
        });
    }
    ~Writer() {
        if (thread.joinable())
            thread.join();
    }

    int readEnd = -1;
    std::atomic<std::size_t> written{0};
    std::thread thread;
};

TEST(BoundedPipeRead, ReadsTheDataUpToTheBoundAndNoMore) {
    const struct {
        const char *name;
        std::size_t written;
        std::size_t bound;
    } cases[] = {
        {"shorter than the bound", 8, 9},
        {"nothing", 0, 9},
        {"exactly the bound", 9, 9},
        // Another program's large copy: the bound's bytes, and the rest never leaves the pipe.
        {"64 MiB", 64u << 20, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Writer writer(c.written);
        std::optional<std::size_t> got;
        bool allX = true;
        {
            BoundedPipeRead read(writer.readEnd, c.bound, [&](std::optional<std::span<const char>> bytes) {
                ASSERT_TRUE(bytes.has_value());
                got = bytes->size();
                for (char b : *bytes)
                    allX = allX && b == 'x';
            });
            ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
        }
        EXPECT_EQ(*got, std::min(c.written, c.bound));
        EXPECT_TRUE(allX);
        // What the pipe held beyond the bound at most, then the writer met the closed end.
        writer.thread.join();
        EXPECT_LE(writer.written, c.bound + (1u << 20));
    }
}

// Given up before any data, the read answers nothing and closes the pipe.
TEST(BoundedPipeRead, GivenUpItAnswersNothing) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    bool answered = false;
    {
        BoundedPipeRead read(fds[0], 9, [&](std::optional<std::span<const char>>) { answered = true; });
    }
    EXPECT_FALSE(answered);
    std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(::write(fds[1], "x", 1), -1) << "the read end is closed";
    ::close(fds[1]);
}

} // namespace
} // namespace quillmint
