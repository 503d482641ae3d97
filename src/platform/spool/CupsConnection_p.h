// SPDX-License-Identifier: MIT
// Talking to the CUPS scheduler without waiting on it for long.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <condition_variable>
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
// unless a conversation that outlives its caller needs longer, see TalkWhileAnswered).
class CupsConnection {
public:
    explicit CupsConnection(std::chrono::milliseconds patience = kCupsTimeout);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    http_t* get() const { return http_; }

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

// What a conversation on a thread of its own and the caller watching it share.
class Conversation {
public:
    // The scheduler answered a call: the caller waits another 2 seconds.
    void Answered()
    {
        std::lock_guard lock(mutex_);
        last_ = std::chrono::steady_clock::now();
        changed_.notify_all();
    }
    // The caller stopped waiting: the conversation winds up alone (cancels what it started).
    bool Abandoned() const
    {
        std::lock_guard lock(mutex_);
        return abandoned_;
    }

private:
    template <typename Talk>
    friend auto TalkWhileAnswered(Talk talk) -> std::optional<std::invoke_result_t<Talk&, Conversation&>>;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    bool done_ = false;
    bool abandoned_ = false;
};

// Runs `talk(conversation)` on a thread of its own and waits for it while the scheduler
// answers: as long as it takes, but no more than 2 seconds after the last call `talk`
// reported with Answered(). Then returns nullopt, marks the conversation abandoned and lets
// `talk` finish alone; `talk` must own everything it touches.
template <typename Talk>
auto TalkWhileAnswered(Talk talk) -> std::optional<std::invoke_result_t<Talk&, Conversation&>>
{
    using Answer = std::invoke_result_t<Talk&, Conversation&>;
    auto conversation = std::make_shared<Conversation>();
    auto answer = std::make_shared<std::optional<Answer>>();
    std::thread([talk = std::move(talk), conversation, answer]() mutable {
        std::optional<Answer> result(talk(*conversation));
        std::lock_guard lock(conversation->mutex_);
        *answer = std::move(result);
        conversation->done_ = true;
        conversation->changed_.notify_all();
    }).detach();
    std::unique_lock lock(conversation->mutex_);
    while (!conversation->done_) {
        if (conversation->changed_.wait_until(lock, conversation->last_ + kCupsTimeout) ==
                std::cv_status::timeout &&
            !conversation->done_ && std::chrono::steady_clock::now() >= conversation->last_ + kCupsTimeout) {
            conversation->abandoned_ = true;
            return std::nullopt;
        }
    }
    return std::move(*answer);
}

// The last libcups error as text.
std::string CupsLastError();

} // namespace platform::spool
