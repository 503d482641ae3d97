// SPDX-License-Identifier: MIT
// Talking to the CUPS scheduler without waiting on it for long.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

namespace platform::spool {

constexpr std::chrono::milliseconds kCupsTimeout{2000};

// A connection to the scheduler that libcups names (CUPS_SERVER, client.conf, the local
// socket) on which each wait for the scheduler ends after `patience` of silence (2 seconds
// unless a conversation that outlives its caller needs longer).
class CupsConnection {
public:
    explicit CupsConnection(std::chrono::milliseconds patience = kCupsTimeout);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    http_t* Get() const { return http_; }

private:
    http_t* http_ = nullptr;
};

// The result of `question`, asked on a thread of its own, when it comes within 2 seconds;
// nullopt otherwise. libcups waits a second here and there of its own, so a silent scheduler
// would hold a caller for several seconds; the question then finishes alone and its answer is
// dropped. `question` must own everything it touches.
template <typename Question>
auto AskWithin2Seconds(Question question) -> std::optional<std::invoke_result_t<Question>>
{
    using Answer = std::invoke_result_t<Question>;
    auto task = std::make_shared<std::packaged_task<Answer()>>(std::move(question));
    std::future<Answer> answer = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (answer.wait_for(kCupsTimeout) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

// The last libcups error as text.
std::string CupsLastError();

} // namespace platform::spool
