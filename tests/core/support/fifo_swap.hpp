#pragma once

// Catches a reader that waits in open() on a FIFO: the reader runs in a
// thread of its own; when it makes no progress for a while and a writer can
// open the FIFO (which only works while someone opens or holds it for
// reading), the reader is taken as blocked and released by that writer.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kt::test {

namespace fifo_detail {

// Runs `read` `tries` times in a thread while `swapping` (if set) runs in
// another; gives true when a read blocked on the FIFO `fifo`.
inline bool Watch(const QByteArray& fifo, const std::function<void()>& read, int tries,
                  const std::function<void(const std::atomic<bool>&)>& swapping) {
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> blocked{false};
    std::thread swapper;
    if (swapping) swapper = std::thread([&] { swapping(stop); });
    std::thread reader([&] {
        for (int i = 0; i < tries && !blocked.load(); ++i) {
            read();
            ++done;
        }
    });
    int seen = -1;
    auto last_progress = std::chrono::steady_clock::now();
    while (done.load() < tries && !blocked.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done.load() != seen) {
            seen = done.load();
            last_progress = std::chrono::steady_clock::now();
            continue;
        }
        if (std::chrono::steady_clock::now() - last_progress < std::chrono::seconds(3)) continue;
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            blocked = true;
            ::close(writer);  // the reader now sees the end of an empty file
        }
    }
    stop = true;
    reader.join();
    if (swapper.joinable()) swapper.join();
    return blocked.load();
}

}  // namespace fifo_detail

// True when `read`, run once, blocks in opening the FIFO `fifo`.
inline bool Blocks_On_Fifo(const QString& fifo, const std::function<void()>& read) {
    return fifo_detail::Watch(QFile::encodeName(fifo), read, 1, {});
}

// Runs `read` (which reads `path`) `tries` times while another thread keeps
// replacing `path` by a regular file holding `content` and by a FIFO, each
// through one rename, so a reader that checks the name and then opens it
// meets the FIFO now and then (with tens of thousands of tries, nearly
// always). True when a read blocked on the FIFO.
inline bool Blocks_On_Swapped_Fifo(const QString& path, const QByteArray& content,
                                   const std::function<void()>& read, int tries) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray regular = target + ".regular";
    const QByteArray fifo = target + ".fifo";
    const QByteArray staging = target + ".staging";
    if (FILE* f = std::fopen(regular.constData(), "wb")) {
        std::fwrite(content.constData(), 1, static_cast<std::size_t>(content.size()), f);
        std::fclose(f);
    }
    ::mkfifo(fifo.constData(), 0600);
    ::link(regular.constData(), target.constData());
    const auto swapping = [&](const std::atomic<bool>& stop) {
        for (bool use_fifo = true; !stop.load(); use_fifo = !use_fifo) {
            ::unlink(staging.constData());
            if (::link(use_fifo ? fifo.constData() : regular.constData(), staging.constData()) == 0) {
                ::rename(staging.constData(), target.constData());
            }
        }
    };
    return fifo_detail::Watch(fifo, read, tries, swapping);
}

}  // namespace kt::test
